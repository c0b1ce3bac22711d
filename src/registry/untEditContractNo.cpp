/*
 * Edits a meter's contract and owner details in eight line edits built from one table. Each edit
 * is bound to a string field of the dialog through a member pointer. The caller fills the fields
 * before showing the dialog, and the first show copies them into the boxes. OK posts the boxes'
 * texts with edit_contractno and closes only when the server accepts them.
 */
#include "untEditContractNo.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "MyDevicesTexts.h"
#include "NemoraStyle.h"
#include "untDm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace T = EditContractNoText;

TfrmEditContractNo::TfrmEditContractNo(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmEditContractNo"), T::Caption);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    m_lblSerial = new QLabel(this);
    m_lblSerial->setObjectName(QStringLiteral("lblSerial"));
    m_lblSerial->setTextFormat(Qt::PlainText);
    m_lblSerial->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NemoraStyle::SetKind(m_lblSerial, NemoraStyle::Kind::Value);
    form->addRow(NemoraStyle::Caption(this, T::SerialLabel), m_lblSerial);

    // Each entry gives a box's object name, caption, bound field, maximum length and whether it
    // takes only digits. The table's order is the order of the form's rows.
    const struct {
        const char* name;
        const QString& label;
        QString TfrmEditContractNo::*field;
        int limit;
        bool digitsOnly;
    } boxes[] = {
        {"edtContractNo", T::ContractNoLabel, &TfrmEditContractNo::fContractNo, 20, false},
        {"edtCompany", T::CompanyLabel, &TfrmEditContractNo::fCompany, 50, false},
        {"edtPartNo", T::PartNoLabel, &TfrmEditContractNo::fPartNo, 10, false},
        {"edtNationalNo", T::NationalNoLabel, &TfrmEditContractNo::fNationalNo, 12, true},
        {"edtPrivateCode", T::PrivateCodeLabel, &TfrmEditContractNo::fPrivateCode, 10, false},
        {"edtMobile", T::MobileLabel, &TfrmEditContractNo::fMobile, 12, true},
        {"edtTell", T::TellLabel, &TfrmEditContractNo::fTell, 12, true},
        {"edtAddress", T::AddressLabel, &TfrmEditContractNo::fAddress, 50, false},
    };
    for (const auto& b : boxes)
        form->addRow(NemoraStyle::Caption(this, b.label), addBox(b.name, b.field, b.limit, b.digitsOnly));
    // The first box, edtContractNo, gets a minimum width, which widens the whole form column.
    m_boxes.first().edit->setMinimumWidth(300);

    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("btnOK"), T::Save, QStringLiteral("btnCancel"), T::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 14);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    connect(buttons.ok, &QPushButton::clicked, this, &TfrmEditContractNo::btnOKClick);
}

// The box is recorded in m_boxes together with its field and limit, so FormShow can fill each box
// from its own field.
QLineEdit* TfrmEditContractNo::addBox(const char* name, QString TfrmEditContractNo::*field, int limit,
                                      bool digitsOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    // setMaxLength limits what can be typed. For example, the national number box takes at most 12
    // characters, and only digits.
    edit->setMaxLength(limit);
    if (digitsOnly)
        AcceptDigitsOnly(edit);
    m_boxes.append({edit, field, limit});
    return edit;
}

void TfrmEditContractNo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps what the user typed
        FormShow();
    }
}

void TfrmEditContractNo::FormShow()
{
    m_lblSerial->setText(fSerialNumber);
    for (const Box& box : m_boxes) {
        // The deployment allows longer texts than these boxes: a stored value is shown whole.
        ShowStoredText(box.edit, this->*box.field);
    }
}

void TfrmEditContractNo::btnOKClick()
{
    // Boxes are looked up by object name, so each name used below must match an entry in the
    // table, since findChild's result is used without a check.
    auto text = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name))->text(); };
    // The serial comes from the field set by the caller, not from a box. Every other key takes one
    // box's current text.
    const JsonBody body = JsonBody()
                              .add("serial", fSerialNumber)
                              .add("contract_no", text("edtContractNo"))
                              .add("company", text("edtCompany"))
                              .add("part_no", text("edtPartNo"))
                              .add("national_no", text("edtNationalNo"))
                              .add("mobile", text("edtMobile"))
                              .add("private_code", text("edtPrivateCode"))
                              .add("tell", text("edtTell"))
                              .add("address", text("edtAddress"));
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(Method::edit_contractno, aResult, aMessage, body);
    if (!aResult) {
        ShowErrorBox(aMessage);   // the input stays for another try
        return;
    }
    // Success shows this dialog's own saved message, not the shared one, before accepting.
    ShowInfoBox(T::Saved);
    accept();
}
