/*
 * Builds and runs the automatic-valve dialog for the meter in fSerialNumber. One radio pair
 * switches between a schedule panel and an order-now panel through setMode, which enables one side
 * and tints both. Below them sit a send-interval card and a table of earlier schedules. On the
 * first show, FormShow fills in the caption, history, date, time and interval. m_solenoidAuto and
 * m_solenoidManual hold the open or close choice, and showValves copies them onto the radios. Each
 * save runs a Settings check first, and refuse reports any failure and focuses the named box.
 * sendValveSetting posts to the server and accepts the dialog on success.
 */
#include "untAutoValveSetting.h"

#include "DateProc.h"
#include "DialogParts.h"
#include "ListWindow.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "SettingsLogic.h"
#include "SettingsTexts.h"
#include "SolarDateEdit.h"
#include "SpinButton.h"
#include "untDm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QVBoxLayout>

namespace T = AutoValveText;
namespace S = SettingsText;

namespace {

// Boxes longer than 3 characters get 100 pixels: the litre box has length 8, so it gets 100, while
// days and percent (length 3) get 56. The litre box gets no digit filter here, and its text goes
// through CountOnExit when editing finishes.
QLineEdit* NumberBox(QWidget* parent, const char* name, int length, bool digitsOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(length);
    box->setFixedWidth(length > 3 ? 100 : 56);
    if (digitsOnly)
        AcceptDigitsOnly(box);
    return box;
}

// Auto-fill makes the frame paint its Window palette colour, which is what lets Tint recolour it.
QFrame* TintedPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

// Only the Window role is replaced, so the panel's other palette colours stay as they were.
void Tint(QFrame* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

// The group makes the buttons added to it exclusive, so checking one unchecks the others.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& caption, QButtonGroup* group)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    group->addButton(button);
    return button;
}

// Sets up the table-only history list. Fields given a column() are placed at that index: 0 is
// Activated, 3 is the send time and 7 is the sent time. The created date and the serial are read
// without a column. body is called for each request.
ListScreenConfig HistoryConfig(const std::function<JsonBody()>& body)
{
    // Converts the raw SolenoidValve text into its display text.
    auto valve = [](const RowView& row) { return Settings::ValveSettingText(row.text(QStringLiteral("SolenoidValve"))); };
    ListScreenConfig config;
    config.mode = ListMode::TableOnly;
    config.fields = ListFields{{
        ListField::Text("CreatedDate_fa", 25).key("Created_fa"),
        ListField::Text("DeviceSerial", 15).key("DeviceSerial"),
        ListField::Boolean("Activated").title(T::ActivatedTitle).column(0).key("Activated"),
        ListField::Text("SendDataTime_fa", 25).title(T::SendTimeTitle).column(3).key("SendDateTime_fa"),
        ListField::Text("SolenoidValve", 2).title(T::ValveTitle).column(4).key("SolenoidValve").display(valve),
        ListField::SmallInt("OpennesPercent").title(T::PercentTitle).column(5).key("OpennesPercent", ReadAs::Integer),
        ListField::Boolean("Sended").title(T::SendedTitle).column(6).key("Sended"),
        ListField::SmallInt("DaysNo").title(T::DaysTitle).column(1).key("DaysNo", ReadAs::Integer),
        ListField::LargeInt("LitresNo").title(T::LitresTitle).column(2).key("LitresNo"),
        ListField::Text("SendedDateTime_fa", 25).title(T::SendedTitle).column(7).key("SendedDateTime_fa"),
    }};
    // The false flag and the body are passed through to ListWindow unchanged.
    config.request = {Method::get_all_auto_valve_setting, false, body};
    config.firstLoadDelayMs = -1;   // loaded when the dialog is shown
    config.showRowCount = false;
    return config;
}

}  // namespace

TfrmAutoValveSetting::TfrmAutoValveSetting(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmAutoValveSetting"), T::CaptionPrefix);

    // The group makes automatic mode and manual mode exclusive, and rbAuto starts checked to match
    // the setMode(true) call at the end of the constructor.
    auto* modes = new QButtonGroup(this);
    m_rbAuto = Radio(this, "rbAuto", T::AutoMode, modes);
    m_rbManual = Radio(this, "rbManual", T::ManualMode, modes);
    m_rbAuto->setChecked(true);
    QFont heading = m_rbAuto->font();
    heading.setBold(true);
    m_rbAuto->setFont(heading);
    m_rbManual->setFont(heading);

    m_btnSetAuto = NemoraStyle::Button(this, QStringLiteral("btnSetAuto"), S::SaveCaption, NemoraStyle::ButtonKind::Primary);
    m_btnSetManual = NemoraStyle::Button(this, QStringLiteral("btnSetManual"), S::SaveCaption, NemoraStyle::ButtonKind::Primary);
    for (QPushButton* button : {m_btnSetAuto, m_btnSetManual})
        button->setMinimumWidth(110);

    auto* autoRow = new QHBoxLayout;
    // With stretch 1 the panel takes the spare width, and the save button sits at its bottom edge.
    autoRow->addWidget(buildAutoPanel(), 1);
    autoRow->addWidget(m_btnSetAuto, 0, Qt::AlignBottom);
    auto* manualRow = new QHBoxLayout;
    // buildManualPanel lays out m_pnlManual, which buildAutoPanel created, so these two calls must
    // stay in this order.
    manualRow->addWidget(buildManualPanel(), 1);
    manualRow->addWidget(m_btnSetManual, 0, Qt::AlignBottom);

    // The body lambda reads fSerialNumber each time it loads, so a serial the caller sets after
    // construction still reaches the history request.
    m_window = new ListWindow(HistoryConfig([this] { return JsonBody().add("serial", fSerialNumber); }),
                              [] {
                                  ListWindowParts parts;
                                  parts.refreshButton = false;
                                  return parts;
                              }(),
                              this);
    // The two moments take what their texts need; the other columns share the rest.
    QHeaderView* header = m_window->grd()->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // Columns 3 and 7 are SendDataTime_fa and SendedDateTime_fa in HistoryConfig.
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(7, QHeaderView::ResizeToContents);
    m_window->grd()->setMinimumHeight(150);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_rbAuto);
    layout->addLayout(autoRow);
    layout->addWidget(m_rbManual);
    layout->addLayout(manualRow);
    // m_btnSavePeriod only exists once this call returns, which is why the connects below come
    // after the layout.
    layout->addWidget(buildPeriodPanel());
    layout->addWidget(NemoraStyle::Caption(this, T::HistoryHeading));
    layout->addWidget(m_window, 1);
    resize(1000, 700);

    connect(m_rbAuto, &QRadioButton::clicked, this, &TfrmAutoValveSetting::rbAutoClick);
    connect(m_rbManual, &QRadioButton::clicked, this, &TfrmAutoValveSetting::rbManualClick);
    connect(m_btnSetAuto, &QPushButton::clicked, this, &TfrmAutoValveSetting::btnSetAutoClick);
    connect(m_btnSetManual, &QPushButton::clicked, this, &TfrmAutoValveSetting::btnSetManualClick);
    connect(m_btnSavePeriod, &QPushButton::clicked, this, &TfrmAutoValveSetting::btnSavePeriodClick);

    // Both valve flags start as true, so this checks both open radios. setMode then enables and
    // tints the automatic side.
    showValves();
    setMode(true);
}

QFrame* TfrmAutoValveSetting::buildAutoPanel()
{
    m_pnlAuto = TintedPanel(this, "pnlAuto");
    m_edtFromDate = new TSolarDateEdit(m_pnlAuto);
    m_edtFromDate->setObjectName(QStringLiteral("edtFromDate"));
    m_edtFromTime = new TTimeBox(m_pnlAuto, QStringLiteral("edtFromTime"));
    m_edtDayNo = NumberBox(m_pnlAuto, "edtDayNo", 3, true);
    // Each TSpinButton is wired to its box below by stepper.
    auto* daySpin = new TSpinButton(m_pnlAuto, QStringLiteral("btnRestaurantOrder"));
    m_edtLitreNo = NumberBox(m_pnlAuto, "edtLitreNo", 8, false);
    auto* litreSpin = new TSpinButton(m_pnlAuto, QStringLiteral("SpinButton1"));

    QFrame* valve = TintedPanel(m_pnlAuto, "pnlAuto1");
    auto* valves = new QButtonGroup(this);
    m_rbOpen = Radio(valve, "rbOpen", T::OpenAuto, valves);
    m_rbClose = Radio(valve, "rbClose", T::CloseAuto, valves);
    auto* valveLayout = new QVBoxLayout(valve);
    valveLayout->addWidget(m_rbOpen);
    valveLayout->addWidget(m_rbClose);

    QFrame* percent = TintedPanel(m_pnlAuto, "pnlAuto2");
    m_edtPercent = NumberBox(percent, "edtPercent", 3, true);
    auto* percentSpin = new TSpinButton(percent, QStringLiteral("SpinButton2"));
    auto* percentLayout = new QHBoxLayout(percent);
    percentLayout->addWidget(NemoraStyle::Caption(percent, S::PercentLabel));
    percentLayout->addWidget(m_edtPercent);
    percentLayout->addWidget(percentSpin);
    percentLayout->addWidget(NemoraStyle::Caption(percent, S::PercentUnit));
    percentLayout->addStretch(1);

    auto* when = new QHBoxLayout;
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::FromDate));
    when->addWidget(m_edtFromDate);
    when->addSpacing(12);
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::FromTime));
    when->addWidget(m_edtFromTime);
    when->addSpacing(24);
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::After));
    when->addWidget(m_edtDayNo);
    when->addWidget(daySpin);
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::Days));
    when->addSpacing(12);
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::OrAfter));
    when->addWidget(m_edtLitreNo);
    when->addWidget(litreSpin);
    when->addWidget(NemoraStyle::Caption(m_pnlAuto, T::Litres));
    when->addStretch(1);
    auto* what = new QHBoxLayout;
    what->addWidget(valve, 1);
    what->addWidget(percent, 1);
    auto* layout = new QVBoxLayout(m_pnlAuto);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(when);
    layout->addLayout(what);

    // The percent starts at 100, and sendValveSetting also falls back to 100 when the text is not
    // a whole number.
    m_edtPercent->setText(QStringLiteral("100"));
    connect(m_edtDayNo, &QLineEdit::editingFinished, this, &TfrmAutoValveSetting::edtDayNoExit);
    connect(m_edtLitreNo, &QLineEdit::editingFinished, this, &TfrmAutoValveSetting::edtLitreNoExit);
    connect(m_edtPercent, &QLineEdit::editingFinished, this, &TfrmAutoValveSetting::edtPercentExit);
    // On each press, SpinStep gets the box text, the direction and the box's maximum. When it
    // returns no value, the text stays as it is.
    auto stepper = [this](TSpinButton* spin, QLineEdit* box, qint64 maximum) {
        auto step = [box, maximum](bool up) {
            if (const std::optional<QString> next = Settings::SpinStep(box->text(), up, maximum))
                box->setText(*next);
        };
        // step is copied into both lambdas and holds the box and maximum by value, so it outlives
        // the call to stepper.
        connect(spin, &TSpinButton::upClick, this, [step] { step(true); });
        connect(spin, &TSpinButton::downClick, this, [step] { step(false); });
    };
    stepper(daySpin, m_edtDayNo, Settings::MaxDays);
    stepper(litreSpin, m_edtLitreNo, Settings::MaxLitres);
    stepper(percentSpin, m_edtPercent, Settings::MaxPercent);
    // Setting the flag and then calling showValves keeps the radios and m_solenoidAuto in
    // agreement.
    connect(m_rbOpen, &QRadioButton::clicked, this, [this] { m_solenoidAuto = true; showValves(); });
    connect(m_rbClose, &QRadioButton::clicked, this, [this] { m_solenoidAuto = false; showValves(); });

    m_pnlManual = TintedPanel(this, "pnlManual");   // made here so both panels exist for setMode
    return m_pnlAuto;
}

// Requires m_pnlManual, which buildAutoPanel creates at its end.
QFrame* TfrmAutoValveSetting::buildManualPanel()
{
    QFrame* valve = TintedPanel(m_pnlManual, "pnlManual1");
    auto* valves = new QButtonGroup(this);
    m_rbOpenManual = Radio(valve, "rbOpenManual", T::OpenAuto, valves);
    m_rbCloseManual = Radio(valve, "rbCloseManual", T::CloseAuto, valves);
    auto* valveLayout = new QVBoxLayout(valve);
    valveLayout->addWidget(m_rbOpenManual);
    valveLayout->addWidget(m_rbCloseManual);

    QFrame* percent = TintedPanel(m_pnlManual, "pnlManual2");
    m_edtPercentManual = NumberBox(percent, "edtPercentManual", 3, true);
    auto* percentSpin = new TSpinButton(percent, QStringLiteral("SpinButton5"));
    auto* percentLayout = new QHBoxLayout(percent);
    percentLayout->addWidget(NemoraStyle::Caption(percent, S::PercentLabel));
    percentLayout->addWidget(m_edtPercentManual);
    percentLayout->addWidget(percentSpin);
    percentLayout->addWidget(NemoraStyle::Caption(percent, S::PercentUnit));
    percentLayout->addStretch(1);

    auto* layout = new QHBoxLayout(m_pnlManual);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(valve, 1);
    layout->addWidget(percent, 1);

    m_edtPercentManual->setText(QStringLiteral("100"));
    connect(m_edtPercentManual, &QLineEdit::editingFinished, this, &TfrmAutoValveSetting::edtPercentManualExit);
    // Does the same stepping as stepper in buildAutoPanel, written out for the manual percent box.
    connect(percentSpin, &TSpinButton::upClick, this, [this] {
        if (const std::optional<QString> next = Settings::SpinStep(m_edtPercentManual->text(), true, Settings::MaxPercent))
            m_edtPercentManual->setText(*next);
    });
    connect(percentSpin, &TSpinButton::downClick, this, [this] {
        if (const std::optional<QString> next = Settings::SpinStep(m_edtPercentManual->text(), false, Settings::MaxPercent))
            m_edtPercentManual->setText(*next);
    });
    connect(m_rbOpenManual, &QRadioButton::clicked, this, [this] { m_solenoidManual = true; showValves(); });
    connect(m_rbCloseManual, &QRadioButton::clicked, this, [this] { m_solenoidManual = false; showValves(); });
    return m_pnlManual;
}

QFrame* TfrmAutoValveSetting::buildPeriodPanel()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlPeriod"));
    m_cmbSendData = new QComboBox(card);
    m_cmbSendData->setObjectName(QStringLiteral("cmbSendData"));
    // Items follow the order of SendIntervals(), so combo index i stands for SendIntervals().at(i)
    // in both loadPeriod and btnSavePeriodClick.
    for (const Settings::SendInterval& interval : Settings::SendIntervals())
        m_cmbSendData->addItem(interval.text);
    m_btnSavePeriod = NemoraStyle::Button(card, QStringLiteral("btnSavePeriod"), S::SaveCaption);
    m_btnSavePeriod->setMinimumWidth(110);
    auto* row = new QHBoxLayout;
    row->addWidget(NemoraStyle::Caption(card, T::PeriodBefore));
    row->addWidget(m_cmbSendData);
    row->addWidget(NemoraStyle::Caption(card, T::PeriodAfter));
    row->addStretch(1);
    row->addWidget(m_btnSavePeriod);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 8, 10, 8);
    QLabel* heading = NemoraStyle::Caption(card, T::PeriodHeading);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addLayout(row);
    return card;
}

ListScreen* TfrmAutoValveSetting::list() const
{
    return m_window->list();
}

void TfrmAutoValveSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show.
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps the operator's input
        FormShow();
    }
}

void TfrmAutoValveSetting::FormShow()
{
    setWindowTitle(T::CaptionPrefix + fSerialNumber);
    // The history list's first load waits for this refresh, which now has the serial.
    list()->btnRefreshClick();
    // Each first show resets both valve choices to open, whatever was picked before.
    m_solenoidAuto = true;
    m_solenoidManual = true;
    showValves();
    m_edtFromDate->setText(DateProc::TodaySolar());
    // NowHourMinute is parsed with the same HH:mm format that TTimeBox::text produces.
    m_edtFromTime->setTime(QTime::fromString(DateProc::NowHourMinute(), QStringLiteral("HH:mm")));
    // Applies the currently checked mode.
    setMode(m_rbAuto->isChecked());
    loadPeriod();
}

void TfrmAutoValveSetting::loadPeriod()
{
    bool aResult = false;
    QString aMessage;
    // Asks the server for the meter's period setting by serial.
    const std::optional<QJsonArray> rows = Dm->CallPostMethod(Method::get_period_setting_by_serial, aResult, aMessage,
                                                              JsonBody().add("serial", fSerialNumber));
    qint64 seconds = 1;   // unknown: the shortest interval
    // A failed call, a missing array or an empty array all show the message and keep the fallback
    // of 1 second.
    if (!aResult || !rows || rows->isEmpty())
        ShowErrorBox(aMessage);
    else
        seconds = ReadJsonField::AsInteger(rows->at(0), QStringLiteral("Period"));
    m_cmbSendData->setCurrentIndex(Settings::SendIntervalIndex(seconds));
}

void TfrmAutoValveSetting::setMode(bool automatic)
{
    // Exactly one side is enabled at a time: the panel and its save button switch together.
    m_pnlAuto->setEnabled(automatic);
    m_btnSetAuto->setEnabled(automatic);
    m_pnlManual->setEnabled(!automatic);
    m_btnSetManual->setEnabled(!automatic);
    const QColor autoTint = automatic ? ActivePanelTint : IdlePanelTint;
    const QColor manualTint = automatic ? IdlePanelTint : ActivePanelTint;
    // findChild searches recursively, so the nested pnlAuto1/2 and pnlManual1/2 frames are found
    // by the names TintedPanel gave them.
    for (const char* name : {"pnlAuto", "pnlAuto1", "pnlAuto2"})
        Tint(findChild<QFrame*>(QLatin1String(name)), autoTint);
    for (const char* name : {"pnlManual", "pnlManual1", "pnlManual2"})
        Tint(findChild<QFrame*>(QLatin1String(name)), manualTint);
}

void TfrmAutoValveSetting::rbAutoClick()
{
    setMode(true);
}

void TfrmAutoValveSetting::rbManualClick()
{
    setMode(false);
}

void TfrmAutoValveSetting::showValves()
{
    m_rbOpen->setChecked(m_solenoidAuto);
    m_rbClose->setChecked(!m_solenoidAuto);
    m_rbOpenManual->setChecked(m_solenoidManual);
    m_rbCloseManual->setChecked(!m_solenoidManual);
}

void TfrmAutoValveSetting::edtDayNoExit()
{
    m_edtDayNo->setText(Settings::CountOnExit(m_edtDayNo->text(), Settings::MaxDays));
}

void TfrmAutoValveSetting::edtLitreNoExit()
{
    m_edtLitreNo->setText(Settings::CountOnExit(m_edtLitreNo->text(), Settings::MaxLitres));
}

void TfrmAutoValveSetting::edtPercentExit()
{
    m_edtPercent->setText(Settings::PercentOnExit(m_edtPercent->text()));
}

void TfrmAutoValveSetting::edtPercentManualExit()
{
    m_edtPercentManual->setText(Settings::PercentOnExit(m_edtPercentManual->text()));
}

// Always returns false. The focus name "edtFromDate" goes to the date edit's inner line edit, and
// any other name is looked up as a QLineEdit object name. An empty or unknown name moves the focus
// nowhere.
bool TfrmAutoValveSetting::refuse(const QString& message, const QString& focus)
{
    ShowErrorBox(message);
    if (focus == QLatin1String("edtFromDate"))
        m_edtFromDate->lineEdit()->setFocus();
    else if (auto* box = findChild<QLineEdit*>(focus))
        box->setFocus();
    return false;
}

void TfrmAutoValveSetting::sendValveSetting(bool open, const QString& percent, int days, int litres, const QString& moment)
{
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(
        Method::set_auto_valve_setting_by_serial, aResult, aMessage,
        Settings::AutoValveBody(fSerialNumber, open, int(Settings::WholeNumberOr(percent, 100)), days, litres, moment));
    if (!aResult) {
        ShowErrorBox(aMessage);   // every input stays for another try
        return;
    }
    ShowInfoBox(S::SettingSaved);
    // accept() gives the caller the OK result, and the settings screen refreshes on that.
    accept();
}

void TfrmAutoValveSetting::btnSetAutoClick()
{
    // The schedule check takes the serial, date, days, litres and percent texts, plus today's
    // solar date to compare against.
    const Settings::Check check = Settings::CheckSchedule(
        {fSerialNumber, m_edtFromDate->text(), m_edtDayNo->text(), m_edtLitreNo->text(), m_edtPercent->text()},
        DateProc::TodaySolar());
    if (!check.ok()) {
        refuse(check.message, check.focus);
        return;
    }
    // The moment is built from the chosen date and the HH:mm text of the time box.
    const QString moment =
        Settings::ScheduleMoment(m_edtFromDate->text(), m_edtFromTime->text());
    // Days or litres that are not whole numbers are sent as 0.
    sendValveSetting(m_solenoidAuto, m_edtPercent->text(), int(Settings::WholeNumberOr(m_edtDayNo->text(), 0)),
                     int(Settings::WholeNumberOr(m_edtLitreNo->text(), 0)), moment);
}

void TfrmAutoValveSetting::btnSetManualClick()
{
    // Only the serial and the manual percent are checked. The order uses no days or litres, so 0
    // is sent for both, and the moment is the current date and time.
    const Settings::Check check = Settings::CheckManualOrder(fSerialNumber, m_edtPercentManual->text());
    if (!check.ok()) {
        refuse(check.message, check.focus);
        return;
    }
    sendValveSetting(m_solenoidManual, m_edtPercentManual->text(), 0, 0,
                     Settings::ScheduleMoment(DateProc::TodaySolar(), DateProc::NowHourMinute()));
}

void TfrmAutoValveSetting::btnSavePeriodClick()
{
    // The serial is checked before anything is sent.
    if (!Settings::IsSerial(fSerialNumber)) {
        ShowErrorBox(S::SerialInvalid);
        return;
    }
    // qMax turns an index of -1 (no current item) into 0, so the first interval is used.
    const int seconds = Settings::SendIntervals().at(qMax(0, m_cmbSendData->currentIndex())).seconds;
    bool aResult = false;
    QString aMessage;
    // Only the interval in seconds comes from this dialog; the other arguments to NewSettingBody
    // are fixed.
    Dm->CallPostMethodWithOutResult(Method::set_new_device_setting, aResult, aMessage,
                                    Settings::NewSettingBody(fSerialNumber, true, 0, seconds, true));
    if (!aResult) {
        ShowErrorBox(aMessage);
        return;
    }
    // No accept() here, so the dialog stays open after the interval is saved.
    ShowInfoBox(T::PeriodSaved);
}
