/*
 * Shows one meter's serial and a pair of radio buttons for its automatic valve setting. The
 * caller's fields fill the controls on the first show, and OK posts the choice with
 * set_device_type. The dialog is accepted only after the server reports success. On failure it
 * shows the server's message and stays open with the choice intact.
 */
#include "untDeviceType.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "RegisterDeviceTexts.h"
#include "untDm.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace T = DeviceTypeText;

TfrmDeviceType::TfrmDeviceType(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmDeviceType"), T::Caption);

    m_lblSerial = new QLabel(this);
    m_lblSerial->setObjectName(QStringLiteral("lblSerial"));
    // The serial is shown as plain text, so no part of it is read as markup.
    m_lblSerial->setTextFormat(Qt::PlainText);
    NemoraStyle::SetKind(m_lblSerial, NemoraStyle::Kind::Value);
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(NemoraStyle::Caption(this, T::SerialLabel));
    serialRow->addWidget(m_lblSerial);
    serialRow->addStretch(1);

    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlType"));
    m_rdoAutoValve = new QRadioButton(T::AutoValve, card);
    m_rdoAutoValve->setObjectName(QStringLiteral("rdoAutoValve"));
    m_rdoNoAutoValve = new QRadioButton(T::NoAutoValve, card);
    m_rdoNoAutoValve->setObjectName(QStringLiteral("rdoNoAutoValve"));
    // The group makes the two choices exclusive. "No automatic valve" is checked until FormShow
    // applies the caller's value.
    auto* group = new QButtonGroup(this);
    group->addButton(m_rdoAutoValve);
    group->addButton(m_rdoNoAutoValve);
    m_rdoNoAutoValve->setChecked(true);
    auto* choices = new QVBoxLayout(card);
    choices->setContentsMargins(14, 10, 14, 10);
    choices->addWidget(m_rdoAutoValve);
    choices->addWidget(m_rdoNoAutoValve);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), RegisterDeviceText::Ok,
                                                    QStringLiteral("btnCancel"), RegisterDeviceText::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(serialRow);
    layout->addWidget(card);
    layout->addLayout(buttons.row);

    connect(buttons.ok, &QPushButton::clicked, this, &TfrmDeviceType::btnOKClick);
}

// The caller sets the fields after construction, so they are read on the first show rather than in
// the constructor. m_shown keeps a later show from resetting the user's choice.
void TfrmDeviceType::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmDeviceType::FormShow()
{
    m_lblSerial->setText(fSerialNumber);
    // Both buttons are set explicitly, so the result does not depend on the group unchecking the
    // other one.
    m_rdoAutoValve->setChecked(fIsAutoValveSetting);
    m_rdoNoAutoValve->setChecked(!fIsAutoValveSetting);
}

void TfrmDeviceType::btnOKClick()
{
    bool aResult = false;
    QString aMessage;
    // The value sent is whether the automatic valve button is checked: checking the other button
    // sends false.
    Dm->CallPostMethodWithOutResult(Method::set_device_type, aResult, aMessage,
                                    JsonBody()
                                        .add("serial", fSerialNumber)
                                        .add("is_auto_valve_setting", m_rdoAutoValve->isChecked()));
    if (!aResult) {
        ShowErrorBox(aMessage);
        return;
    }
    ShowInfoBox(RegisterDeviceText::Done);
    accept();
}
