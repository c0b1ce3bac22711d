/*
 * Edits one new manual setting for a meter and posts it to the server. The constructor builds the
 * serial row, a valve card with two radio choices beside the picture of the chosen state, the
 * send-interval combo, the percent box with its spin button, and the send-at-once check, and then
 * wires them. The caller fills the public f-fields, and the first showEvent copies them into the
 * controls through FormShow. From then on fSolenoid is the single valve state: every valve action
 * sets it and redraws through showValve. OK checks the serial, reads the interval and percent back
 * into fDataTime and fOpenPercent, posts the setting, and accepts only when the server reports
 * success.
 */
#include "untNewContorSetting.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "SettingsLogic.h"
#include "SettingsTexts.h"
#include "SpinButton.h"
#include "untDm.h"
#include "untGlobals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = NewContorSettingText;
namespace S = SettingsText;

namespace {
constexpr int PictureWidth = 160;

// A box named for lookup that takes at most `length` digits, with typed or pasted non-Latin digits
// converted by AcceptDigitsOnly. The serial box and the percent box both come from here.
QLineEdit* DigitsBox(QWidget* parent, const char* name, int length)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(length);
    AcceptDigitsOnly(box);
    return box;
}
}  // namespace

TfrmNewContorSetting::TfrmNewContorSetting(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmNewContorSetting"), T::Caption);

    // The meter.
    m_edtSerial = DigitsBox(this, "edtSerial", Settings::SerialLength);
    m_edtSerial->setMinimumWidth(190);
    QToolButton* barcode = NemoraStyle::GlyphButton(this, QStringLiteral("btnSerialBarCode"), NemoraGlyph::Filter, T::BarcodeHint);
    QToolButton* select = NemoraStyle::GlyphButton(this, QStringLiteral("btnSerialSelect"), NemoraGlyph::Pick, T::PickHint);
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(NemoraStyle::Caption(this, T::SerialLabel));
    serialRow->addWidget(m_edtSerial, 1);
    serialRow->addWidget(barcode);
    serialRow->addWidget(select);

    // The valve: the two choices beside the picture of the one chosen.
    QFrame* valveCard = NemoraStyle::Card(this, QStringLiteral("pnlValve"));
    m_rbOpen = new QRadioButton(T::Open, valveCard);
    m_rbOpen->setObjectName(QStringLiteral("rbOpen"));
    m_rbClose = new QRadioButton(T::Close, valveCard);
    m_rbClose->setObjectName(QStringLiteral("rbClose"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_rbOpen);
    group->addButton(m_rbClose);
    m_imgOpen = new QLabel(valveCard);
    m_imgOpen->setObjectName(QStringLiteral("imgOpen"));
    m_imgOpen->setPixmap(NemoraValvePixmap(true, PictureWidth));
    m_imgOpen->setToolTip(T::OpenPictureHint);
    m_imgClose = new QLabel(valveCard);
    m_imgClose->setObjectName(QStringLiteral("imgClose"));
    m_imgClose->setPixmap(NemoraValvePixmap(false, PictureWidth));
    m_imgClose->setToolTip(T::ClosePictureHint);
    // Both pictures get the same fixed 160 × 80 box, so switching which one is visible does not
    // move the rest of the layout. The dialog filters their events to catch double clicks.
    for (QLabel* picture : {m_imgOpen, m_imgClose}) {
        picture->setFixedSize(PictureWidth, PictureWidth / 2);
        picture->installEventFilter(this);
    }
    auto* choices = new QVBoxLayout;
    choices->addStretch(1);
    choices->addWidget(m_rbOpen);
    choices->addWidget(m_rbClose);
    choices->addStretch(1);
    auto* valve = new QHBoxLayout(valveCard);
    valve->setContentsMargins(14, 10, 14, 10);
    valve->addLayout(choices, 1);
    // Both pictures sit in the layout, but showValve keeps exactly one of them visible at a time.
    valve->addWidget(m_imgOpen);
    valve->addWidget(m_imgClose);

    // Interval, percentage and the send flag.
    m_cmbSendData = new QComboBox(this);
    m_cmbSendData->setObjectName(QStringLiteral("cmbSendData"));
    // The combo holds the intervals in the order of Settings::SendIntervals(), so a combo index is
    // an index into that list. FormShow and btnOKClick both rely on this match.
    for (const Settings::SendInterval& interval : Settings::SendIntervals())
        m_cmbSendData->addItem(interval.text);
    m_edtPercent = DigitsBox(this, "edtPercent", 3);
    m_edtPercent->setFixedWidth(60);
    m_spin = new TSpinButton(this, QStringLiteral("SpinButton1"));
    m_chkSended = new QCheckBox(T::SendAtOnce, this);
    m_chkSended->setObjectName(QStringLiteral("chkSended"));

    auto* values = new QGridLayout;
    values->setHorizontalSpacing(8);
    values->addWidget(NemoraStyle::Caption(this, T::SendEvery), 0, 0);
    values->addWidget(m_cmbSendData, 0, 1);
    values->addWidget(NemoraStyle::Caption(this, T::Once), 0, 2);
    values->addWidget(NemoraStyle::Caption(this, S::PercentLabel), 1, 0);
    auto* percent = new QHBoxLayout;
    percent->setSpacing(2);
    percent->addWidget(m_edtPercent);
    percent->addWidget(m_spin);
    percent->addStretch(1);
    values->addLayout(percent, 1, 1);
    values->addWidget(NemoraStyle::Caption(this, S::PercentUnit), 1, 2);
    values->setColumnStretch(3, 1);

    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("btnOK"), T::Ok, QStringLiteral("AdvSmoothButton7"), T::Cancel);
    m_btnOK = buttons.ok;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(serialRow);
    layout->addWidget(valveCard);
    layout->addLayout(values);
    layout->addWidget(m_chkSended);
    layout->addLayout(buttons.row);

    connect(m_rbOpen, &QRadioButton::clicked, this, &TfrmNewContorSetting::rbOpenClick);
    connect(m_rbClose, &QRadioButton::clicked, this, &TfrmNewContorSetting::rbCloseClick);
    connect(m_edtPercent, &QLineEdit::editingFinished, this, &TfrmNewContorSetting::edtPercentExit);
    connect(m_spin, &TSpinButton::upClick, this, &TfrmNewContorSetting::SpinButton1UpClick);
    connect(m_spin, &TSpinButton::downClick, this, &TfrmNewContorSetting::SpinButton1DownClick);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmNewContorSetting::btnOKClick);

    // Until the first show, the controls reflect fSolenoid as it stands at construction, which is
    // false (closed).
    showValve();
}

void TfrmNewContorSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so values the operator changed are not overwritten by
    // the caller's fields on a later show.
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps the operator's choices
        FormShow();
    }
}

bool TfrmNewContorSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Only double clicks on the two valve pictures are consumed. Every other event, and any event
    // on other objects, goes on to QDialog.
    if ((watched == m_imgOpen || watched == m_imgClose) && event->type() == QEvent::MouseButtonDblClick) {
        imgDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmNewContorSetting::FormShow()
{
    showValve();
    m_edtSerial->setText(fSerialNumber);
    // fOpened can only switch the valve to open. When fOpened is false, the choice stays as
    // fSolenoid already was, as shown by showValve just above.
    if (fOpened)
        rbOpenClick();
    m_edtPercent->setText(QString::number(fOpenPercent));
    // Picks the combo row for the caller's fDataTime, using the same interval list the combo was
    // filled from.
    m_cmbSendData->setCurrentIndex(Settings::SendIntervalIndex(fDataTime));
    m_chkSended->setChecked(fSended);
    // Others see the meter's interval but may not change it.
    m_cmbSendData->setEnabled(CurrentUser.IsAdmin);
}

void TfrmNewContorSetting::showValve()
{
    // Keeps the radios and pictures in step with fSolenoid: exactly one radio checked and exactly
    // one picture visible.
    m_rbOpen->setChecked(fSolenoid);
    m_rbClose->setChecked(!fSolenoid);
    m_imgOpen->setVisible(fSolenoid);
    m_imgClose->setVisible(!fSolenoid);
}

void TfrmNewContorSetting::rbOpenClick()
{
    fSolenoid = true;
    showValve();
}

void TfrmNewContorSetting::rbCloseClick()
{
    fSolenoid = false;
    showValve();
}

void TfrmNewContorSetting::imgDblClick()
{
    // Only the picture of the current state is visible, so a double click always lands on that
    // picture and turns the state over.
    fSolenoid = !fSolenoid;
    showValve();
}

void TfrmNewContorSetting::edtPercentExit()
{
    // Replaces the typed text with what Settings::PercentOnExit makes of it. btnOKClick also calls
    // this before reading the box.
    m_edtPercent->setText(Settings::PercentOnExit(m_edtPercent->text()));
}

void TfrmNewContorSetting::spin(bool up)
{
    // When SpinStep returns no value, the box is left unchanged. Settings::MaxPercent is the upper
    // limit passed to each step.
    if (const std::optional<QString> next = Settings::SpinStep(m_edtPercent->text(), up, Settings::MaxPercent))
        m_edtPercent->setText(*next);
}

void TfrmNewContorSetting::SpinButton1UpClick()
{
    spin(true);
}

void TfrmNewContorSetting::SpinButton1DownClick()
{
    spin(false);
}

void TfrmNewContorSetting::btnOKClick()
{
    const QString serial = m_edtSerial->text();
    // With an invalid serial nothing is sent, and the dialog stays open with every choice intact.
    if (!Settings::IsSerial(serial)) {
        ShowErrorBox(S::SerialInvalid);
        return;
    }
    // qMax(0, …) turns a current index of -1 (no item selected) into the first interval. fDataTime
    // then holds that interval's seconds.
    fDataTime = Settings::SendIntervals().at(qMax(0, m_cmbSendData->currentIndex())).seconds;
    // The box's own rule first, so that what is sent is what the box shows (Enter sends
    // without the box ever losing the focus).
    edtPercentExit();
    // 100 is the fallback handed to WholeNumberOr when the box does not hold a whole number. The
    // fields are updated before the call, so they keep these values even if the server refuses.
    fOpenPercent = int(Settings::WholeNumberOr(m_edtPercent->text(), 100));
    bool aResult = false;
    QString aMessage;
    // The body uses the serial as typed in the box, not fSerialNumber. If the operator edits the
    // serial, the setting goes to the typed meter.
    Dm->CallPostMethodWithOutResult(
        Method::set_new_device_setting, aResult, aMessage,
        Settings::NewSettingBody(serial, fSolenoid, fOpenPercent, fDataTime, m_chkSended->isChecked()));
    if (!aResult) {
        ShowErrorBox(aMessage);   // every choice stays for another try
        return;
    }
    ShowInfoBox(S::SettingSaved);
    // The information box is shown first; accept() then closes the dialog with the OK result.
    accept();
}
