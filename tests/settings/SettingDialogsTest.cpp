// The manual setting, automatic schedule and history dialogs against the scripted server: what
// they send, byte for byte in keys, order and JSON types; what an operator sees; and that no send
// that fails loses what the operator put in.
#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "SettingsFixture.h"
#include "SolarDateEdit.h"
#include "untAutoValveSetting.h"
#include "untDeviceSettingHistory.h"
#include "untNewContorSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include "SpinButton.h"
#include <QToolButton>

namespace {

// Drives the manual setting, automatic schedule and history dialogs against a scripted HTTP server
// and checks each request's verb, path, key order and JSON types, the message boxes raised and the
// dialog result. Each fixture builds a dialog, sets its public fields before show (which reads
// them and, for the schedule and history dialogs, loads from the server), then clicks controls and
// reads back requests through the SettingsFixture helpers and boxes through BoxRecorder. The
// failure tests use Arrange to break the next call and Inputs to snapshot every control before and
// after the send, so a failed send must leave the dialog open, unaccepted and unchanged. Serial is
// fifteen characters long, the length the dialogs accept.
const QString Serial = QStringLiteral("140312000000105");

QStringList Texts(const BoxRecorder& boxes)
{
    // Each box becomes "caption: text" in the order it was raised, so one list comparison checks
    // count, order, caption and wording at once.
    QStringList texts;
    for (const MessageBoxRequest& box : boxes.boxes)
        texts.append(box.caption + ": " + box.text);
    return texts;
}

QJsonObject ScheduleRow(const char* start, const char* valve, bool sended)
{
    // Sended decides SendedDateTime_fa: a sent row carries a send moment and an unsent one an
    // empty string, and the grid's last column shows that value.
    return QJsonObject{{"Created_fa", "1403/02/01 10:00:00"}, {"DeviceSerial", Serial}, {"Activated", true},
                       {"SendDateTime_fa", start},            {"SolenoidValve", valve},   {"OpennesPercent", 80},
                       {"Sended", sended},                    {"DaysNo", 3},               {"LitresNo", 1500},
                       {"SendedDateTime_fa", sended ? "1403/02/02 08:00" : ""}};
}

}  // namespace

// --- the manual setting ---------------------------------------------------------------------

class NewSettingDialog : public SettingsFixture {
protected:
    void open(bool opened, int percent, int dataTime, bool sended)
    {
        // A fresh dialog per call, so loops that reopen start from defaults; the fields must be
        // set before show, because show fills the controls from them.
        m_dialog = std::make_unique<TfrmNewContorSetting>();
        m_dialog->fSerialNumber = Serial;
        m_dialog->fOpened = opened;
        m_dialog->fOpenPercent = percent;
        m_dialog->fDataTime = dataTime;
        m_dialog->fSended = sended;
        m_dialog->show();
    }
    template <class W>
    W* get(const char* name) { return control<W>(m_dialog.get(), name); }
    std::unique_ptr<TfrmNewContorSetting> m_dialog;
};

TEST_F(NewSettingDialog, ShowsTheRowAndSendsTheExactSetting)
{
    CurrentUser.IsAdmin = true;
    // The values are open, 60 percent, a 7200-second interval and sended, and each is checked in
    // its control before anything is changed.
    open(true, 60, 7200, true);
    EXPECT_EQ(m_dialog->windowTitle(), "تنظیمات دستگاه");
    EXPECT_EQ(get<QLineEdit>("edtSerial")->text(), Serial);
    EXPECT_TRUE(get<QRadioButton>("rbOpen")->isChecked());
    EXPECT_TRUE(get<QLabel>("imgOpen")->isVisible());
    EXPECT_FALSE(get<QLabel>("imgClose")->isVisible());
    EXPECT_EQ(get<QLineEdit>("edtPercent")->text(), "60");
    EXPECT_EQ(get<QComboBox>("cmbSendData")->currentText(), "2 ساعت");
    // The interval box is enabled here only because the user is an admin; the operator test below
    // sees it disabled.
    EXPECT_TRUE(get<QComboBox>("cmbSendData")->isEnabled());
    EXPECT_TRUE(get<QCheckBox>("chkSended")->isChecked());

    // Only the valve and the sended flag are changed, so the body shows those two flipped ("AA"
    // and false) while 60 and 7200 pass through unchanged.
    get<QRadioButton>("rbClose")->click();
    get<QCheckBox>("chkSended")->setChecked(false);
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("1", "ok");
    get<QPushButton>("btnOK")->click();

    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).verb, "POST");
    EXPECT_EQ(request(0).path, "/ws/set_new_device_setting");
    // shape lists each key with its JSON type in sent order, so a number sent as a string or a
    // reordered key fails here even when body matches.
    EXPECT_EQ(shape(0), (QStringList{"serial:string", "solenoid_valve:string", "openness_percent:number",
                                     "send_data_time:number", "sended:bool"}));
    EXPECT_EQ(body(0), (QJsonObject{{"serial", Serial}, {"solenoid_valve", "AA"}, {"openness_percent", 60},
                                    {"send_data_time", 7200}, {"sended", false}}));
    EXPECT_EQ(Texts(boxes), QStringList{"اطلاع: تنظیمات با موفقیت ثبت شد"});
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // Accepting does not write the sent values back into the fields the dialog was given.
    EXPECT_EQ(m_dialog->fDataTime, 7200);
    EXPECT_EQ(m_dialog->fOpenPercent, 60);
}

TEST_F(NewSettingDialog, AnOperatorSeesTheIntervalRoundedUpAndSendsIt)
{
    CurrentUser.IsAdmin = false;
    // An operator opening a 900-second setting sees the 3600-second entry in a disabled box, and
    // 3600, not 900, goes out because the box value is what is sent.
    open(false, 100, 900, false);
    EXPECT_EQ(get<QComboBox>("cmbSendData")->currentText(), "1 ساعت");
    EXPECT_FALSE(get<QComboBox>("cmbSendData")->isEnabled());
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("1", "ok");
    get<QPushButton>("btnOK")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(body(0).value("send_data_time"), QJsonValue(3600));
}

TEST_F(NewSettingDialog, ThePictureShowsTheChoiceAndADoubleClickTurnsItOver)
{
    open(false, 0, 600, false);
    EXPECT_TRUE(get<QRadioButton>("rbClose")->isChecked());
    EXPECT_TRUE(get<QLabel>("imgClose")->isVisible());
    EXPECT_FALSE(get<QLabel>("imgOpen")->isVisible());
    EXPECT_EQ(get<QLabel>("imgClose")->toolTip(), "تغییر وضعیت = دوبار کلیلک");
    // A double-click on the visible picture flips the radio buttons and swaps which picture shows;
    // the second double-click brings the valve back to closed, which clears fSolenoid.
    QTest::mouseDClick(get<QLabel>("imgClose"), Qt::LeftButton);
    EXPECT_TRUE(get<QRadioButton>("rbOpen")->isChecked());
    EXPECT_TRUE(get<QLabel>("imgOpen")->isVisible());
    EXPECT_FALSE(get<QLabel>("imgClose")->isVisible());
    EXPECT_EQ(get<QLabel>("imgOpen")->toolTip(), "تغییر وضعیت = دوبارکلیک");
    QTest::mouseDClick(get<QLabel>("imgOpen"), Qt::LeftButton);
    EXPECT_TRUE(get<QRadioButton>("rbClose")->isChecked());
    EXPECT_FALSE(m_dialog->fSolenoid);
}

TEST_F(NewSettingDialog, PercentageBoxAndItsSpinButton)
{
    open(true, 0, 600, false);
    QLineEdit* percent = get<QLineEdit>("edtPercent");
    const struct {
        const char* typed;
        const char* after;
    } exits[] = {{"250", "100"}, {"", "0"}, {"42", "42"}};
    for (const auto& c : exits) {
        percent->setText(c.typed);
        emit percent->editingFinished();
        EXPECT_EQ(percent->text(), c.after) << c.typed;
    }
    QWidget* spin = get<QWidget>("SpinButton1");
    QToolButton* up = spin->findChild<QToolButton*>("btnUp");
    QToolButton* downButton = spin->findChild<QToolButton*>("btnDown");
    // The spin buttons stop at the same bounds, and an empty box counts as 0, so one step up gives
    // 1.
    percent->setText("100");
    up->click();
    EXPECT_EQ(percent->text(), "100");
    percent->setText("0");
    downButton->click();
    EXPECT_EQ(percent->text(), "0");
    percent->setText("");
    up->click();
    EXPECT_EQ(percent->text(), "1");
}

TEST_F(NewSettingDialog, OnlyAFifteenCharacterSerialIsSent)
{
    const struct {
        const char* serial;
        bool sent;
    } cases[] = {{"14031200000010", false}, {"140312000000104", true}, {"", false}};
    for (const auto& c : cases) {
        // Cleared per case so requestCount and body(0) refer only to this case's click.
        m_server.clear();
        open(true, 100, 600, false);
        get<QLineEdit>("edtSerial")->setText(c.serial);
        BoxRecorder boxes(mrOk);
        if (c.sent)
            m_server.enqueueEnvelope("1", "ok");
        get<QPushButton>("btnOK")->click();
        EXPECT_EQ(requestCount(), c.sent ? 1 : 0) << c.serial;
        if (c.sent)
            EXPECT_EQ(body(0).value("serial").toString(), c.serial);
        else
            EXPECT_EQ(Texts(boxes), QStringList{"خطا: سریال دستگاه نامعتبر است"});
    }
}

TEST_F(NewSettingDialog, WithNoRowTheDialogRefusesToSend)
{
    // With no fields set the dialog shows an empty serial and 0 percent, and the empty serial
    // fails the length check, so nothing is sent.
    m_dialog = std::make_unique<TfrmNewContorSetting>();
    m_dialog->show();
    EXPECT_EQ(get<QLineEdit>("edtSerial")->text(), "");
    EXPECT_EQ(get<QLineEdit>("edtPercent")->text(), "0");
    BoxRecorder boxes(mrOk);
    get<QPushButton>("btnOK")->click();
    EXPECT_EQ(requestCount(), 0);
    EXPECT_EQ(Texts(boxes), QStringList{"خطا: سریال دستگاه نامعتبر است"});
}

// --- no send that fails loses the operator's input ----------------------------------------

namespace {

// Three ways a send can fail: the server answers with status "0", nothing listens at the address,
// or the answer comes later than the client's limit.
enum class Fault { Refused, NoConnection, TimedOut };

// Arranges one failure of the next call.
void Arrange(Fault fault, ScriptedHttpServer& server)
{
    // Each case changes only what the next call meets; the callers restore the base address and
    // timeout before every round, since NoConnection and TimedOut leave them changed.
    switch (fault) {
    case Fault::Refused:
        server.enqueueEnvelope("0", "سرور نپذیرفت");
        break;
    case Fault::NoConnection: {
        // Listening on port 0 lets the system pick a free port; closing the probe straight away
        // leaves that port with no listener, so the connection is refused.
        QTcpServer probe;   // a port that was free a moment ago: nothing answers there
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        Dm->setBaseAddress(QStringLiteral("http://127.0.0.1:%1/ws/").arg(port));
        break;
    }
    case Fault::TimedOut: {
        ScriptedReply slow;
        slow.body = ScriptedHttpServer::envelope("1", "late");
        // Each reply waits 3000 ms against a 300 ms limit; four are queued so any attempt up to
        // the fourth still meets a late reply.
        slow.delayMs = 3000;
        for (int attempt = 0; attempt < 4; ++attempt)
            server.enqueue(slow);
        Dm->setTimeoutMs(300);
        break;
    }
    }
}

const char* Name(Fault fault)
{
    // Used only to label SCOPED_TRACE output, so a failure names the fault it happened under.
    return fault == Fault::Refused ? "refused" : fault == Fault::NoConnection ? "no connection" : "timed out";
}

// The state of every input of a dialog an operator can change.
QStringList Inputs(const QWidget& dialog)
{
    // The list is compared as a whole before and after a send, so it relies on findChildren giving
    // the same order both times, which holds while no child is added or removed.
    QStringList state;
    for (const QLineEdit* box : dialog.findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty())
            state << box->objectName() + "=" + box->text();
    for (const QRadioButton* button : dialog.findChildren<QRadioButton*>())
        state << button->objectName() + "=" + (button->isChecked() ? "on" : "off");
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        state << box->objectName() + "=" + (box->isChecked() ? "on" : "off");
    for (const QComboBox* box : dialog.findChildren<QComboBox*>())
        state << box->objectName() + "=" + box->currentText();
    // TTimeBox is listed apart from the line edits so the start time is in the snapshot too.
    for (const TTimeBox* box : dialog.findChildren<TTimeBox*>())
        state << box->objectName() + "=" + box->text();
    return state;
}

}  // namespace

TEST_F(NewSettingDialog, AFailedSendKeepsEveryChoice)
{
    CurrentUser.IsAdmin = true;
    // Every round resets the server, address and timeout, because the previous fault left them
    // pointing at a dead port or at a 300 ms limit.
    for (Fault fault : {Fault::Refused, Fault::NoConnection, Fault::TimedOut}) {
        SCOPED_TRACE(Name(fault));
        m_server.clear();
        Dm->setBaseAddress(m_server.baseUrl());
        Dm->setTimeoutMs(120000);
        open(true, 100, 600, false);
        get<QRadioButton>("rbClose")->click();
        get<QLineEdit>("edtPercent")->setText("35");
        // Every input is moved off its opened value, so a dialog that reset itself after the
        // failure would change the snapshot.
        get<QComboBox>("cmbSendData")->setCurrentIndex(7);
        get<QCheckBox>("chkSended")->setChecked(true);
        const QStringList before = Inputs(*m_dialog);
        Arrange(fault, m_server);
        BoxRecorder boxes(mrOk);
        get<QPushButton>("btnOK")->click();
        // Exactly one box, captioned as an error with some text, for each fault; no second box and
        // no success box.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes.at(0).caption, "خطا");
        EXPECT_FALSE(boxes.boxes.at(0).text.isEmpty());
        EXPECT_EQ(Inputs(*m_dialog), before);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_NE(m_dialog->result(), QDialog::Accepted);
    }
}

// --- the automatic schedule ---------------------------------------------------------------

class AutoValveDialog : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // 1403/02/05 at 09:41
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(2024, 4, 24), QTime(9, 41, 27))));
    }
    void TearDown() override
    {
        // Installing an empty clock takes the fixed one out so later tests see the real clock
        // again.
        DateProc::ClockSeam().install({});
        SettingsFixture::TearDown();
    }
    // Opens the dialog with the history and period replies given (both loaded at show).
    void open(const QByteArray& history = Json({ScheduleRow("1403/02/03 06:00", "AA", true)}), int period = 3600)
    {
        // Show loads the history first and the period second, so the replies are queued in that
        // order; the default history is one sent "AA" row.
        m_server.enqueueEnvelope("1", "", history);
        m_server.enqueueEnvelope("1", "", Json({QJsonObject{{"Period", period}, {"DeviceSerial", Serial}}}));
        m_dialog = std::make_unique<TfrmAutoValveSetting>();
        m_dialog->fSerialNumber = Serial;
        // Boxes raised during show are kept in m_showBoxes, apart from the ones a test records for
        // its own clicks.
        BoxRecorder boxes(mrOk);
        m_dialog->show();
        m_showBoxes = Texts(boxes);
        // Clearing after show drops the two load requests, so in each test request(0) is the first
        // send the test causes.
        m_server.clear();
    }
    template <class W>
    W* get(const char* name) { return control<W>(m_dialog.get(), name); }
    // Clicks the up or down arrow inside the named spin widget.
    void spin(const char* name, bool up) { get<QWidget>(name)->findChild<QToolButton*>(up ? "btnUp" : "btnDown")->click(); }
    std::unique_ptr<TfrmAutoValveSetting> m_dialog;
    QStringList m_showBoxes;
};

TEST_F(AutoValveDialog, ShowLoadsTheHistoryAndThePeriod)
{
    // Two rows, one sent "AA" and one unsent "55", with a 900-second period; the period shows as
    // the 3600-second entry, as for the operator above.
    m_server.enqueueEnvelope("1", "", Json({ScheduleRow("1403/02/03 06:00", "AA", true), ScheduleRow("1403/02/09 07:30", "55", false)}));
    m_server.enqueueEnvelope("1", "", Json({QJsonObject{{"Period", 900}, {"DeviceSerial", Serial}}}));
    m_dialog = std::make_unique<TfrmAutoValveSetting>();
    m_dialog->fSerialNumber = Serial;
    BoxRecorder boxes(mrOk);
    m_dialog->show();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(m_dialog->windowTitle(), "تنظیمات شیربرقی خودکار دستگاه به شماره سریال : 140312000000105");
    ASSERT_EQ(requestCount(), 2);
    EXPECT_EQ(request(0).path, "/ws/get_all_auto_valve_setting");
    EXPECT_EQ(request(1).path, "/ws/get_period_setting_by_serial");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(request(i).verb, "POST");
        EXPECT_EQ(shape(i), QStringList{"serial:string"});
        EXPECT_EQ(body(i).value("serial").toString(), Serial);
    }
    EXPECT_EQ(get<QComboBox>("cmbSendData")->currentText(), "1 ساعت");
    // With no schedule chosen, the start boxes show the fixed clock's day and its time cut to the
    // minute, 09:41 from 09:41:27.
    EXPECT_EQ(get<TSolarDateEdit>("edtFromDate")->text(), "1403/02/05");
    EXPECT_EQ(get<TTimeBox>("edtFromTime")->time(), QTime(9, 41));

    ListGrid* grid = m_dialog->list()->grd();
    ASSERT_EQ(grid->rowCount(), 2);
    const QStringList titles = {"فعال", "تعداد روز", "حجم (لیتر)", "زمان ارسال تنظیمات", "وضعیت شیربرقی",
                                "درصد باز بودن شیر", "ارسال شده", "ارسال شده"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid->columns()->title(c), titles.at(c)) << c;
    EXPECT_TRUE(grid->columns()->isCheckBox(0));
    EXPECT_TRUE(grid->columns()->isCheckBox(6));
    // "SendDateTime_fa" fills the start column and "Created_fa" is held.
    EXPECT_EQ(grid->cellText(1, 3), "1403/02/09 07:30");
    // The valve text maps to a word per value: "AA" gives one and "55" the other, matching the
    // closed and open choices in the manual dialog.
    EXPECT_EQ(grid->cellText(0, 4), "بسته");
    EXPECT_EQ(grid->cellText(1, 4), "باز");
    EXPECT_EQ(grid->cellText(0, 2), "1500");
    EXPECT_EQ(grid->cellText(0, 7), "1403/02/02 08:00");
    EXPECT_EQ(m_dialog->list()->vt().rowCount(), 2);
}

TEST_F(AutoValveDialog, LoadFailuresAtShowGiveOneErrorBoxEach)
{
    // A status "0" for the history and a status "1" with an empty array for the period are each
    // reported with the server's own message, one box per load, in load order.
    m_server.enqueueEnvelope("0", "تاریخچه ای یافت نشد");
    m_server.enqueueEnvelope("1", "دوره ای یافت نشد", "[]");
    m_dialog = std::make_unique<TfrmAutoValveSetting>();
    m_dialog->fSerialNumber = Serial;
    BoxRecorder boxes(mrOk);
    m_dialog->show();
    EXPECT_EQ(Texts(boxes), (QStringList{"خطا: تاریخچه ای یافت نشد", "خطا: دوره ای یافت نشد"}));
    EXPECT_EQ(m_dialog->list()->grd()->rowCount(), 0);
    // With no period loaded the interval box keeps its default entry and the schedule button stays
    // usable.
    EXPECT_EQ(get<QComboBox>("cmbSendData")->currentText(), "10 دقیقه");
    EXPECT_TRUE(get<QPushButton>("btnSetAuto")->isEnabled());
}

TEST_F(AutoValveDialog, ModesTintEnableAndKeepTheirValveFlags)
{
    open();
    // The active tint goes on the three panels of the chosen mode and the idle tint on the other
    // three; switching back and forth must restore them each time.
    const QColor active(241, 248, 242), idle(244, 244, 244);
    const struct {
        const char* button;
        bool automatic;
    } modes[] = {{"rbManual", false}, {"rbAuto", true}, {"rbManual", false}};
    for (const auto& m : modes) {
        get<QRadioButton>(m.button)->click();
        SCOPED_TRACE(m.button);
        EXPECT_EQ(get<QFrame>("pnlAuto")->isEnabled(), m.automatic);
        EXPECT_EQ(get<QPushButton>("btnSetAuto")->isEnabled(), m.automatic);
        EXPECT_EQ(get<QFrame>("pnlManual")->isEnabled(), !m.automatic);
        EXPECT_EQ(get<QPushButton>("btnSetManual")->isEnabled(), !m.automatic);
        for (const char* panel : {"pnlAuto", "pnlAuto1", "pnlAuto2"})
            EXPECT_EQ(get<QFrame>(panel)->palette().color(QPalette::Window), m.automatic ? active : idle) << panel;
        for (const char* panel : {"pnlManual", "pnlManual1", "pnlManual2"})
            EXPECT_EQ(get<QFrame>(panel)->palette().color(QPalette::Window), m.automatic ? idle : active) << panel;
    }
    // The manual and automatic modes hold separate valve flags: closing the manual valve leaves
    // the automatic one open.
    EXPECT_TRUE(get<QRadioButton>("rbOpenManual")->isChecked());
    get<QRadioButton>("rbCloseManual")->click();
    EXPECT_FALSE(m_dialog->solenoidManual());
    EXPECT_TRUE(m_dialog->solenoidAuto());
    EXPECT_TRUE(get<QRadioButton>("rbOpen")->isChecked());
}

TEST_F(AutoValveDialog, BoxesOnLeavingAndTheirSpinButtons)
{
    open();
    const struct {
        const char* box;
        const char* typed;
        const char* after;
    } exits[] = {{"edtDayNo", "400", "365"}, {"edtDayNo", "0", "0"},         {"edtLitreNo", "abc", "0"},
                 {"edtLitreNo", "500", "500"}, {"edtPercent", "250", "100"}, {"edtPercentManual", "", "0"}};
    for (const auto& c : exits) {
        QLineEdit* box = get<QLineEdit>(c.box);
        // The other percent box is read before the edit, so a change to one box that leaks into
        // the other shows up in the second check.
        const QString other = get<QLineEdit>(QString(c.box) == "edtPercentManual" ? "edtPercent" : "edtPercentManual")->text();
        box->setText(c.typed);
        emit box->editingFinished();
        EXPECT_EQ(box->text(), c.after) << c.box << " " << c.typed;
        // Each box keeps to itself.
        EXPECT_EQ(get<QLineEdit>(QString(c.box) == "edtPercentManual" ? "edtPercent" : "edtPercentManual")->text(), other);
    }
    const struct {
        const char* spin;
        const char* box;
        const char* start;
        bool up;
        const char* after;
    } spins[] = {{"btnRestaurantOrder", "edtDayNo", "365", true, "365"}, {"btnRestaurantOrder", "edtDayNo", "", true, "1"},
                 {"SpinButton1", "edtLitreNo", "99999999", true, "99999999"}, {"SpinButton1", "edtLitreNo", "x1", true, "x1"},
                 {"SpinButton2", "edtPercent", "0", false, "0"},             {"SpinButton5", "edtPercentManual", "100", true, "100"},
                 {"SpinButton5", "edtPercentManual", "7", false, "6"}};
    // The automatic spins need the automatic panel enabled; the manual entries come last because
    // switching to manual disables that panel.
    get<QRadioButton>("rbAuto")->click();
    for (const auto& s : spins) {
        if (QString(s.spin) == "SpinButton5")
            get<QRadioButton>("rbManual")->click();
        get<QLineEdit>(s.box)->setText(s.start);
        spin(s.spin, s.up);
        EXPECT_EQ(get<QLineEdit>(s.box)->text(), s.after) << s.spin << " " << s.start;
    }
}

TEST_F(AutoValveDialog, SendsTheScheduleWithItsStartMoment)
{
    open();
    // The start is five days after the fixed today, so "1403/02/10 14:30" is sent as "2024-04-29
    // 14:30:00.000", a string with milliseconds, unlike the numeric interval.
    get<TSolarDateEdit>("edtFromDate")->setText("1403/02/10");
    get<TTimeBox>("edtFromTime")->setTime(QTime(14, 30));
    get<QLineEdit>("edtDayNo")->setText("5");
    // Zero litres is allowed because the days are above zero; only both at zero is refused.
    get<QLineEdit>("edtLitreNo")->setText("0");
    get<QLineEdit>("edtPercent")->setText("70");
    // The automatic close choice is sent as "AA"; activated is always true in these bodies.
    get<QRadioButton>("rbClose")->click();
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("1", "ok");
    get<QPushButton>("btnSetAuto")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).verb, "POST");
    EXPECT_EQ(request(0).path, "/ws/set_auto_valve_setting_by_serial");
    EXPECT_EQ(shape(0), (QStringList{"serial:string", "activated:bool", "solenoid_valve:string", "openness_percent:number",
                                     "days_no:number", "litres_no:number", "send_data_time:string"}));
    EXPECT_EQ(body(0), (QJsonObject{{"serial", Serial}, {"activated", true}, {"solenoid_valve", "AA"},
                                    {"openness_percent", 70}, {"days_no", 5}, {"litres_no", 0},
                                    {"send_data_time", "2024-04-29 14:30:00.000"}}));
    EXPECT_EQ(Texts(boxes), QStringList{"اطلاع: تنظیمات با موفقیت ثبت شد"});
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(AutoValveDialog, ARefusedScheduleSaysWhyAndPutsTheFocusThere)
{
    open();
    // Both days and litres at zero refuse the send with no request and move the focus to the days
    // box.
    get<QLineEdit>("edtDayNo")->setText("0");
    get<QLineEdit>("edtLitreNo")->setText("0");
    BoxRecorder boxes(mrOk);
    get<QPushButton>("btnSetAuto")->click();
    EXPECT_EQ(requestCount(), 0);
    EXPECT_EQ(Texts(boxes), QStringList{"خطا: یکی از پارامترهای روز یا لیتر باید بزرگتر از صفر باشد"});
    EXPECT_EQ(m_dialog->focusWidget(), get<QLineEdit>("edtDayNo"));
    // One day before the fixed today; the refusal puts the focus in the date edit's own line edit.
    get<TSolarDateEdit>("edtFromDate")->setText("1403/02/04");
    get<QPushButton>("btnSetAuto")->click();
    EXPECT_EQ(boxes.boxes.last().text, "امکان ثبت تنظیمات برای تاریخ گذشته وجود ندارد");
    EXPECT_EQ(m_dialog->focusWidget(), get<TSolarDateEdit>("edtFromDate")->lineEdit());
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(AutoValveDialog, TheManualOrderIsForNow)
{
    open();
    // The manual order goes to the same path with the same keys as a schedule, with zero days,
    // zero litres and the manual percent and valve.
    get<QRadioButton>("rbManual")->click();
    get<QRadioButton>("rbCloseManual")->click();
    get<QLineEdit>("edtPercentManual")->setText("0");
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("1", "ok");
    get<QPushButton>("btnSetManual")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).path, "/ws/set_auto_valve_setting_by_serial");
    EXPECT_EQ(shape(0), (QStringList{"serial:string", "activated:bool", "solenoid_valve:string", "openness_percent:number",
                                     "days_no:number", "litres_no:number", "send_data_time:string"}));
    // The start moment is the fixed now with its seconds dropped: 09:41:27 is sent as
    // 09:41:00.000.
    EXPECT_EQ(body(0), (QJsonObject{{"serial", Serial}, {"activated", true}, {"solenoid_valve", "AA"},
                                    {"openness_percent", 0}, {"days_no", 0}, {"litres_no", 0},
                                    {"send_data_time", "2024-04-24 09:41:00.000"}}));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(AutoValveDialog, SavingThePeriodKeepsTheDialogOpen)
{
    open();
    // Choosing the 7200-second entry sends 7200 through the manual setting path with "55", 0
    // percent and sended true.
    get<QComboBox>("cmbSendData")->setCurrentText("2 ساعت");
    BoxRecorder boxes(mrOk);
    m_server.enqueueEnvelope("1", "ok");
    get<QPushButton>("btnSavePeriod")->click();
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).path, "/ws/set_new_device_setting");
    EXPECT_EQ(shape(0), (QStringList{"serial:string", "solenoid_valve:string", "openness_percent:number",
                                     "send_data_time:number", "sended:bool"}));
    EXPECT_EQ(body(0), (QJsonObject{{"serial", Serial}, {"solenoid_valve", "55"}, {"openness_percent", 0},
                                    {"send_data_time", 7200}, {"sended", true}}));
    EXPECT_EQ(Texts(boxes), QStringList{"اطلاع: تنظیمات دوره ارسال با موفقیت ثبت شد"});
    // Unlike the schedule and manual sends, saving the period shows its success box but neither
    // closes nor accepts the dialog.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(AutoValveDialog, ASerialOfAnotherLengthIsNeverSent)
{
    // Two failing replies are queued for the loads at show; the two boxes raised there are skipped
    // by mid(2) below.
    m_server.enqueueEnvelope("0", "x");
    m_server.enqueueEnvelope("0", "y");
    m_dialog = std::make_unique<TfrmAutoValveSetting>();
    m_dialog->fSerialNumber = "1403120000001";
    BoxRecorder boxes(mrOk);
    m_dialog->show();
    m_server.clear();
    // Days are set so the schedule send gets past its own day/litre check, leaving only the serial
    // to refuse it.
    get<QLineEdit>("edtDayNo")->setText("5");
    get<QLineEdit>("edtLitreNo")->setText("0");
    for (const char* button : {"btnSavePeriod", "btnSetAuto"})
        get<QPushButton>(button)->click();
    get<QRadioButton>("rbManual")->click();
    get<QPushButton>("btnSetManual")->click();
    EXPECT_EQ(requestCount(), 0);
    // Period, schedule and manual sends each raise the serial error and none reaches the server.
    EXPECT_EQ(boxes.boxes.mid(2).size(), 3);
    for (const MessageBoxRequest& box : boxes.boxes.mid(2))
        EXPECT_EQ(box.text, "سریال دستگاه نامعتبر است");
}

TEST_F(AutoValveDialog, AFailedSendKeepsEveryInput)
{
    const char* const sends[] = {"btnSetAuto", "btnSetManual", "btnSavePeriod"};
    for (const char* send : sends) {
        for (Fault fault : {Fault::Refused, Fault::NoConnection, Fault::TimedOut}) {
            SCOPED_TRACE(std::string(send) + " " + Name(fault));
            // The address and timeout are reset before open because the loads at show must reach
            // the scripted server, which a previous round's fault would prevent.
            Dm->setBaseAddress(m_server.baseUrl());
            Dm->setTimeoutMs(120000);
            open();
            get<TSolarDateEdit>("edtFromDate")->setText("1403/03/01");
            get<TTimeBox>("edtFromTime")->setTime(QTime(6, 15));
            get<QLineEdit>("edtDayNo")->setText("12");
            get<QLineEdit>("edtLitreNo")->setText("800");
            get<QLineEdit>("edtPercent")->setText("40");
            get<QRadioButton>("rbClose")->click();
            get<QComboBox>("cmbSendData")->setCurrentIndex(4);
            // The manual send reads the manual controls, so they are set in that round only; the
            // snapshot still covers every control either way.
            if (QString(send) == "btnSetManual") {
                get<QRadioButton>("rbManual")->click();
                get<QRadioButton>("rbCloseManual")->click();
                get<QLineEdit>("edtPercentManual")->setText("15");
            }
            const QStringList before = Inputs(*m_dialog);
            Arrange(fault, m_server);
            BoxRecorder boxes(mrOk);
            get<QPushButton>(send)->click();
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_EQ(boxes.boxes.at(0).caption, "خطا");
            EXPECT_FALSE(boxes.boxes.at(0).text.isEmpty());
            EXPECT_EQ(Inputs(*m_dialog), before);
            EXPECT_TRUE(m_dialog->isVisible());
            EXPECT_NE(m_dialog->result(), QDialog::Accepted);
        }
    }
}

// --- the history ------------------------------------------------------------------------------

namespace {
// SendDataTime is in seconds; the creation time and wait value are fixed, so only date, interval,
// valve, sended flag and percent vary between rows.
QJsonObject HistoryRow(const char* date, int seconds, const char* valve, bool sended, int percent)
{
    return QJsonObject{{"CreateShamsiDate", date}, {"CreateTime", "10:20:30"}, {"OpennessPercent", percent},
                       {"OpenPortTime", 30},      {"SendDataTime", seconds},  {"SolenoidValve", valve},
                       {"Sended", sended}};
}
}  // namespace

TEST_F(SettingsFixture, HistoryLoadsOnceWithTheSerialItWasGiven)
{
    m_server.enqueueEnvelope("1", "", Json({HistoryRow("1403/02/04", 600, "AA", true, 100),
                                            HistoryRow("1403/01/20", 90000, " 55", false, 40)}));
    TfrmDeviceSettingHistory dialog;
    // The history dialog does no length check: an empty serial is still posted, under
    // serial_number rather than serial.
    dialog.fSerialNumber = "";   // the list it came from was empty
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "تاریخچه تنظیمات یک کنتور");
    // The history loads after show, so the test waits for the first load before reading requests
    // or cells.
    waitForFirstLoad(dialog, 100);
    ASSERT_EQ(requestCount(), 1);
    EXPECT_EQ(request(0).verb, "POST");
    EXPECT_EQ(request(0).path, "/ws/get_device_setting_history");
    EXPECT_EQ(shape(0), QStringList{"serial_number:string"});
    EXPECT_EQ(body(0).value("serial_number"), QJsonValue(""));

    ListGrid* grid = dialog.list()->grd();
    const QStringList titles = {"تاریخ", "ساعت ", "زمان ارسال داده", "شیر برقی", "درصد باز بودن شیر برقی", "مدت انتظار", "وضعیت ارسال"};
    ASSERT_EQ(grid->model()->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid->columns()->title(c), titles.at(c));
    const QStringList first = {"1403/02/04", "10:20:30", "هر 10 دقیقه", "بسته", "100", "30", "ارسال شد"};
    // 600 seconds shows with 10 and 90000 seconds, 25 hours, with 1 in a larger unit; the sended
    // flag picks one of two status words.
    const QStringList second = {"1403/01/20", "10:20:30", "هر 1 روز", "", "40", "30", "عدم ارسال"};
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(grid->cellText(0, c), first.at(c)) << c;
        EXPECT_EQ(grid->cellText(1, c), second.at(c)) << c;
    }
    // A click on a title orders by its field.
    grid->markColumn(4, false);
    EXPECT_EQ(grid->cellText(0, 4), "40");
    grid->markColumn(4, false);
    EXPECT_EQ(grid->cellText(0, 4), "100");

    control<QPushButton>(&dialog, "btnExit")->click();
    EXPECT_FALSE(dialog.isVisible());
    // Sorting and closing reuse the loaded rows; the history is fetched only once.
    EXPECT_EQ(requestCount(), 1);
}

TEST_F(SettingsFixture, HistoryWithoutRowsSaysWhatTheServerSaid)
{
    // A status "1" reply with no rows still shows the server's message as an error box and leaves
    // the grid empty.
    m_server.enqueueEnvelope("1", "تاریخچه ای برای این کنتور ثبت نشده است", "[]");
    BoxRecorder boxes(mrOk);
    TfrmDeviceSettingHistory dialog;
    dialog.fSerialNumber = "140312000000130";
    dialog.show();
    waitForFirstLoad(dialog, 100);
    EXPECT_EQ(body(0).value("serial_number"), QJsonValue("140312000000130"));
    EXPECT_EQ(Texts(boxes), QStringList{"خطا: تاریخچه ای برای این کنتور ثبت نشده است"});
    EXPECT_EQ(dialog.list()->grd()->rowCount(), 0);
}
