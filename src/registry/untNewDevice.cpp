/*
 * Registers new meters, either one serial or a run from a first to a last serial, with a
 * production date and two options. OK checks the input through RegisterDevice::ValidateNewDevice
 * and converts the date once into m_dateEng. A single serial is then sent at once. A run is driven
 * by a single-shot timer: runStep sends one serial and starts the timer, and afterPace counts it,
 * sends the default setting and chooses whether to stop, finish or go on. While a run is going,
 * endRun and reject share the m_running, m_stopAsked and m_closeAfterStop flags with btnStopClick.
 */
#include "untNewDevice.h"

#include "DateProc.h"
#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "RegisterDeviceTexts.h"
#include "SolarDateEdit.h"
#include "untDm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = NewDeviceText;
using RegisterDevice::NewDeviceFocus;

namespace {

// The progress bar's range is 0 to 1000, so it moves in steps of a tenth of a percent even for
// long runs.
constexpr int ProgressSteps = 1000;

// Every serial box is limited to RegisterDevice::SerialLength characters. Only the two range boxes
// are made digits-only, since the run computes serials from their numbers.
QLineEdit* SerialBox(QWidget* parent, const char* name, bool digitsOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(RegisterDevice::SerialLength);
    box->setMinimumWidth(190);
    if (digitsOnly)
        AcceptDigitsOnly(box);
    return box;
}

QLabel* Counter(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(60);
    NemoraStyle::SetKind(label, NemoraStyle::Kind::Value);
    return label;
}

}  // namespace

// Both options start checked. Each new dialog therefore sends the auto valve flag and the default
// setting unless the operator clears them.
TfrmNewDevice::TfrmNewDevice(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmNewDevice"), T::Caption);

    m_chkIsAutoValveSetting = new QCheckBox(T::IsAutoValveSetting, this);
    m_chkIsAutoValveSetting->setObjectName(QStringLiteral("chkIsAutoValveSetting"));
    m_chkIsAutoValveSetting->setChecked(true);
    m_chkSetDefultSetting = new QCheckBox(T::SetDefultSetting, this);
    m_chkSetDefultSetting->setObjectName(QStringLiteral("chkSetDefultSetting"));
    m_chkSetDefultSetting->setChecked(true);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), RegisterDeviceText::Ok,
                                                    QStringLiteral("btnCancel"), RegisterDeviceText::Cancel);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;

    m_tmrRun = new QTimer(this);
    m_tmrRun->setObjectName(QStringLiteral("tmrRun"));
    // Single-shot: each runStep starts the timer again, so the next serial is sent only after
    // afterPace has handled the previous one.
    m_tmrRun->setSingleShot(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(buildDate());
    layout->addWidget(buildOne());
    layout->addWidget(buildSerri());
    layout->addWidget(buildStatus());
    layout->addWidget(m_chkIsAutoValveSetting);
    layout->addWidget(m_chkSetDefultSetting);
    layout->addLayout(buttons.row);

    connect(m_btnOK, &QPushButton::clicked, this, &TfrmNewDevice::btnOKClick);
    connect(m_tmrRun, &QTimer::timeout, this, &TfrmNewDevice::afterPace);
}

QWidget* TfrmNewDevice::buildDate()
{
    auto* row = new QWidget(this);
    m_edtFromDate = new TSolarDateEdit(row);
    m_edtFromDate->setObjectName(QStringLiteral("edtFromDate"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(NemoraStyle::Caption(row, T::ProductionDate, QStringLiteral("lblFromDate")));
    line->addWidget(m_edtFromDate);
    line->addStretch(1);
    return row;
}

QWidget* TfrmNewDevice::buildOne()
{
    auto* row = new QWidget(this);
    m_rbOne = new QRadioButton(T::One, row);
    m_rbOne->setObjectName(QStringLiteral("rbOne"));
    m_rbOne->setMinimumWidth(110);
    m_pnlOne = NemoraStyle::Card(row, QStringLiteral("pnlOne"));
    m_edtSerial = SerialBox(m_pnlOne, "edtSerial", false);
    m_btnBarcode = NemoraStyle::GlyphButton(m_pnlOne, QStringLiteral("btnBarcode"), NemoraGlyph::Barcode, T::BarcodeHint);
    auto* panel = new QHBoxLayout(m_pnlOne);
    panel->setContentsMargins(10, 6, 10, 6);
    panel->addWidget(NemoraStyle::Caption(m_pnlOne, T::SerialLabel));
    panel->addWidget(m_edtSerial, 1);
    panel->addWidget(m_btnBarcode);

    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_rbOne);
    line->addWidget(m_pnlOne, 1);

    connect(m_rbOne, &QRadioButton::clicked, this, &TfrmNewDevice::rbOneClick);
    // A hand scanner types like a keyboard: the button readies the box for it.
    connect(m_btnBarcode, &QToolButton::clicked, m_edtSerial, [this] { m_edtSerial->setFocus(); });
    return row;
}

QWidget* TfrmNewDevice::buildSerri()
{
    auto* row = new QWidget(this);
    m_rbSerri = new QRadioButton(T::Serri, row);
    m_rbSerri->setObjectName(QStringLiteral("rbSerri"));
    m_rbSerri->setMinimumWidth(110);
    // The two radio buttons sit in different row widgets, so the group is what makes them
    // exclusive; without it, both could be checked.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_rbOne);
    modes->addButton(m_rbSerri);
    m_rbOne->setChecked(true);

    m_pnlSerri = NemoraStyle::Card(row, QStringLiteral("pnlSerri"));
    m_edtFromSerial = SerialBox(m_pnlSerri, "edtFromSerial", true);
    m_edtToSerial = SerialBox(m_pnlSerri, "edtToSerial", true);
    m_btnFromBarcode = NemoraStyle::GlyphButton(m_pnlSerri, QStringLiteral("btnFromBarcode"), NemoraGlyph::Barcode, T::BarcodeHint);
    m_btnToBarcode = NemoraStyle::GlyphButton(m_pnlSerri, QStringLiteral("btnToBarcode"), NemoraGlyph::Barcode, T::BarcodeHint);
    auto* grid = new QGridLayout(m_pnlSerri);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->addWidget(NemoraStyle::Caption(m_pnlSerri, T::FromSerial), 0, 0);
    grid->addWidget(m_edtFromSerial, 0, 1);
    grid->addWidget(m_btnFromBarcode, 0, 2);
    grid->addWidget(NemoraStyle::Caption(m_pnlSerri, T::ToSerial), 1, 0);
    grid->addWidget(m_edtToSerial, 1, 1);
    grid->addWidget(m_btnToBarcode, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_rbSerri, 0, Qt::AlignTop);
    line->addWidget(m_pnlSerri, 1);

    connect(m_rbSerri, &QRadioButton::clicked, this, &TfrmNewDevice::rbSerriClick);
    connect(m_btnFromBarcode, &QToolButton::clicked, m_edtFromSerial, [this] { m_edtFromSerial->setFocus(); });
    connect(m_btnToBarcode, &QToolButton::clicked, m_edtToSerial, [this] { m_edtToSerial->setFocus(); });
    return row;
}

QWidget* TfrmNewDevice::buildStatus()
{
    m_pnlSerriStatus = NemoraStyle::Card(this, QStringLiteral("pnlSerriStatus"));
    m_lblAll = Counter(m_pnlSerriStatus, "lblAll");
    m_lblSaved = Counter(m_pnlSerriStatus, "lblSaved");
    m_lblRemaned = Counter(m_pnlSerriStatus, "lblRemaned");
    m_prgRun = new QProgressBar(m_pnlSerriStatus);
    m_prgRun->setObjectName(QStringLiteral("prgRun"));
    m_prgRun->setRange(0, ProgressSteps);
    m_prgRun->setValue(0);
    m_btnStop = NemoraStyle::Button(m_pnlSerriStatus, QStringLiteral("btnStop"), T::Stop);
    m_btnStop->setToolTip(T::StopHint);
    // Stop stays off until a run starts and is turned off again when the run ends.
    m_btnStop->setEnabled(false);

    auto* counters = new QHBoxLayout;
    counters->setSpacing(6);
    counters->addWidget(NemoraStyle::Caption(m_pnlSerriStatus, T::AllLabel));
    counters->addWidget(m_lblAll);
    counters->addSpacing(12);
    counters->addWidget(NemoraStyle::Caption(m_pnlSerriStatus, T::SavedLabel));
    counters->addWidget(m_lblSaved);
    counters->addSpacing(12);
    counters->addWidget(NemoraStyle::Caption(m_pnlSerriStatus, T::RemanedLabel));
    counters->addWidget(m_lblRemaned);
    counters->addStretch(1);
    auto* progress = new QHBoxLayout;
    progress->addWidget(m_prgRun, 1);
    progress->addWidget(m_btnStop);
    auto* panel = new QVBoxLayout(m_pnlSerriStatus);
    panel->setContentsMargins(10, 6, 10, 6);
    panel->addLayout(counters);
    panel->addLayout(progress);

    connect(m_btnStop, &QPushButton::clicked, this, &TfrmNewDevice::btnStopClick);
    return m_pnlSerriStatus;
}

void TfrmNewDevice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps what was typed
        FormShow();
    }
}

// rbOneClick is called directly because setChecked does not emit clicked, and the panels would
// otherwise keep their constructor state.
void TfrmNewDevice::FormShow()
{
    m_edtFromDate->setText(DateProc::TodaySolar());
    m_rbOne->setChecked(true);
    rbOneClick();
}

void TfrmNewDevice::paintPanel(QWidget* panel, bool enabled)
{
    // The style paints a switched-off panel, its boxes and buttons light grey.
    panel->setEnabled(enabled);
}

// The range boxes are cleared as well as disabled, because ValidateNewDevice reads all three
// serial boxes whatever the mode.
void TfrmNewDevice::rbOneClick()
{
    paintPanel(m_pnlSerri, false);
    paintPanel(m_pnlSerriStatus, false);
    m_edtFromSerial->clear();
    m_edtToSerial->clear();
    paintPanel(m_pnlOne, true);
    m_edtSerial->setFocus();
}

void TfrmNewDevice::rbSerriClick()
{
    paintPanel(m_pnlSerri, true);
    paintPanel(m_pnlSerriStatus, true);
    paintPanel(m_pnlOne, false);
    m_edtSerial->clear();
    m_edtFromSerial->setFocus();
}

// All the rules live in RegisterDevice::ValidateNewDevice. This method only gathers the boxes,
// shows the first failure's message and focuses the box that failure names. The mode is passed as
// input.run, so the same three serial texts are judged according to the mode.
bool TfrmNewDevice::ValidateNewDevice()
{
    RegisterDevice::NewDeviceInput input;
    input.date = TidySolarDateText(m_edtFromDate->text());
    input.today = DateProc::TodaySolar();
    input.run = m_rbSerri->isChecked();
    input.serial = m_edtSerial->text();
    input.fromSerial = m_edtFromSerial->text();
    input.toSerial = m_edtToSerial->text();
    const RegisterDevice::NewDeviceCheck check = RegisterDevice::ValidateNewDevice(input);
    if (check.passed())
        return true;
    ShowErrorBox(check.message);
    switch (check.focus) {
    case NewDeviceFocus::FromDate: m_edtFromDate->setFocus(); break;
    case NewDeviceFocus::Serial: m_edtSerial->setFocus(); break;
    case NewDeviceFocus::FromSerial: m_edtFromSerial->setFocus(); break;
    case NewDeviceFocus::ToSerial: m_edtToSerial->setFocus(); break;
    case NewDeviceFocus::None: break;
    }
    return false;
}

// A single POST to set_new_device. The server's message is shown only when the result is false, so
// the caller gets a plain true or false and does not show the refusal again.
bool TfrmNewDevice::RegisterNewDevice(const QString& serial, const QString& createDateEng, bool isAutoValveSetting)
{
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(Method::set_new_device, aResult, aMessage,
                                    JsonBody()
                                        .add("serial", serial)
                                        .add("create_date_eng", createDateEng)
                                        .add("is_auto_valve_setting", isAutoValveSetting));
    if (!aResult)
        ShowErrorBox(aMessage);
    return aResult;
}

void TfrmNewDevice::SendDefaultDeviceSetting(const QString& serial)
{
    bool aResult = false;
    QString aMessage;
    // The result and message are filled in but not read, so a failure here stops neither a single
    // registration nor a run.
    Dm->CallPostMethodWithOutResult(Method::set_defult_device_setting, aResult, aMessage, JsonBody().add("serial", serial));
}

void TfrmNewDevice::btnOKClick()
{
    // OK is disabled during a run, but the m_running check also covers any other call made while a
    // run is going.
    if (m_running || !ValidateNewDevice())
        return;
    // The Gregorian date is computed once and kept in m_dateEng, so every serial of a run is sent
    // with the same date even though the date box is re-enabled only at the end.
    m_dateEng = DateProc::SolarTextToGregorianText(TidySolarDateText(m_edtFromDate->text()));
    if (m_rbSerri->isChecked()) {
        startRun();
        return;
    }
    const QString serial = m_edtSerial->text();
    // The default setting belongs to a meter just registered: after a refusal (typically a serial
    // registered already) it would overwrite the setting of a meter in service.
    const bool registered = RegisterNewDevice(serial, m_dateEng, m_chkIsAutoValveSetting->isChecked());
    if (registered && m_chkSetDefultSetting->isChecked())
        SendDefaultDeviceSetting(serial);
    if (registered)
        ShowInfoBox(T::Registered);
    // Closes with the OK result after either outcome. A refusal has already been shown by
    // RegisterNewDevice, and no default setting was sent for it.
    accept();
}

void TfrmNewDevice::startRun()
{
    // The count includes both ends. For example, from 1000 to 1004 gives 1004 − 1000 + 1 = 5
    // serials.
    m_first = RegisterDevice::RunNumber(m_edtFromSerial->text());
    m_count = RegisterDevice::RunNumber(m_edtToSerial->text()) - m_first + 1;
    m_lblAll->setText(QString::number(m_count));
    // For a count above LargeRun (100), declining the confirmation returns before any state
    // changes. Only the "all" counter keeps the count it was just given.
    if (m_count > LargeRun
        && !ShowConfirmBox(T::ConfirmLargeRunStart + QString::number(m_count) + T::ConfirmLargeRunEnd))
        return;
    m_next = m_first;
    m_done = 0;
    m_stopAsked = false;
    m_running = true;
    showCounters();
    // Every input that could change the run while it is going is disabled, including OK, the mode
    // buttons and the range panel; endRun turns the same list back on.
    for (QWidget* input : std::initializer_list<QWidget*>{m_edtFromDate, m_rbOne, m_rbSerri, m_pnlSerri,
                                                          m_chkIsAutoValveSetting, m_chkSetDefultSetting, m_btnOK})
        input->setEnabled(false);
    m_btnStop->setEnabled(true);
    runStep();
}

void TfrmNewDevice::runStep()
{
    // The serial is registered at once. The timer then only sets the pause before afterPace
    // handles the result, and the event loop keeps running during that pause.
    m_lastSerial = RegisterDevice::RunSerial(m_next);
    m_lastAccepted = RegisterNewDevice(m_lastSerial, m_dateEng, m_chkIsAutoValveSetting->isChecked());
    // The pace between serials, while the window goes on painting and the stop button answers.
    m_tmrRun->start(RunPaceMs);
}

void TfrmNewDevice::afterPace()
{
    // A timeout that arrives after endRun has run is ignored.
    if (!m_running)
        return;
    ++m_done;
    showCounters();
    // The default setting for the serial in hand is sent before any decision to stop. So a serial
    // accepted just before Stop was pressed still gets its setting.
    if (m_lastAccepted && m_chkSetDefultSetting->isChecked())
        SendDefaultDeviceSetting(m_lastSerial);
    if (!m_lastAccepted) {
        endRun();   // the refused serial counts as processed; those after it are not sent
        return;
    }
    // A refusal has already ended the run above, so reaching this point means every serial was
    // accepted. For example, with m_count 5, the fifth afterPace closes the dialog with the OK
    // result.
    if (m_done >= m_count) {
        m_closeAfterStop = false;   // the run is complete: it closes with the OK result
        endRun();
        accept();
        return;
    }
    // A stop request takes effect only here, after the serial in hand is counted and has its
    // setting; the next serial is never sent. If a close was asked, endRun then rejects the
    // dialog.
    if (m_stopAsked) {
        endRun();
        return;
    }
    ++m_next;
    runStep();
}

void TfrmNewDevice::showCounters()
{
    m_lblSaved->setText(QString::number(m_done));
    m_lblRemaned->setText(QString::number(m_count - m_done));
    // The multiplication is done in qint64 before the cast. For example, 1 of 3 done gives 1 ×
    // 1000 / 3 = 333. A count of zero shows 0 instead of dividing.
    m_prgRun->setValue(m_count > 0 ? int(m_done * ProgressSteps / m_count) : 0);
}

void TfrmNewDevice::btnStopClick()
{
    if (!m_running)
        return;
    // Only a flag is set here; afterPace acts on it. The button is disabled so a second click
    // changes nothing.
    m_stopAsked = true;
    m_btnStop->setEnabled(false);
}

void TfrmNewDevice::endRun()
{
    // The close request is read before the flags are cleared. It then calls QDialog::reject
    // directly, so the dialog closes without going through this class's reject.
    const bool closeAfter = m_closeAfterStop;
    m_running = false;
    m_stopAsked = false;
    m_closeAfterStop = false;
    for (QWidget* input : std::initializer_list<QWidget*>{m_edtFromDate, m_rbOne, m_rbSerri, m_pnlSerri,
                                                          m_chkIsAutoValveSetting, m_chkSetDefultSetting, m_btnOK})
        input->setEnabled(true);
    m_btnStop->setEnabled(false);
    if (closeAfter)
        QDialog::reject();
}

// A close during a run does not close the dialog at once. It asks for a stop and marks the close,
// and endRun closes the dialog after the serial in hand is finished.
void TfrmNewDevice::reject()
{
    if (m_running) {
        m_closeAfterStop = true;
        btnStopClick();
        return;
    }
    QDialog::reject();
}
