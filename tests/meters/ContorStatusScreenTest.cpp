// The status screen's refresh against the scripted server: requests and their order, the
// latest-report boxes, the rule for a different meter, and the refresh timer.
#include "StatusScreenFixture.h"

#include "ShownTexts.h"
#include "SolarDateEdit.h"
#include "Gauge.h"
#include "untErrorInfo.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace T = StatusShown;

namespace {
// The thirteen read-only boxes a latest report fills. The tests check them all at once: empty at
// start, and empty again after a report for another meter clears the screen.
const QStringList kReportBoxes = {"edtReceiveDate", "edtReceveTime", "edtWorkHours",  "edtErrorCode",
                                  "edtWentVolume",  "edtReturnVolume", "edtBatteryVoltage", "edtPercent",
                                  "edtDailyFlowMax", "edtFluidTemperature", "edtSolenoidValveStatus",
                                  "edtRSSI", "edtSNR"};
}

// Checks the freshly built screen. Serial mode is chosen and only its side is enabled. The details
// panel and the error button are disabled. Each gauge's maximum is ten times the one before (5000,
// 50000, 500000). No report type is set yet. Every report box is read-only and empty.
TEST_F(StatusScreenTest, InitialStateOfTheControls)
{
    EXPECT_TRUE(radio("rbSerial")->isChecked());
    EXPECT_EQ(radio("rbSerial")->text(), T::SerialChoice);
    EXPECT_EQ(radio("rbContractNo")->text(), T::ContractChoice);
    EXPECT_TRUE(edit("edtSerial")->isEnabled());
    EXPECT_FALSE(edit("edtContractNo")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("btnContractSelected")->isEnabled());
    EXPECT_EQ(button("btnRefresh")->text(), T::RefreshCaption);
    EXPECT_EQ(find<QCheckBox>("chkOnline")->text(), T::OnlineCaption);
    EXPECT_FALSE(find<QCheckBox>("chkOnline")->isChecked());
    EXPECT_EQ(label("lblUpdated")->text(), T::UpdatedCaption);
    EXPECT_FALSE(button("btnShowError")->isEnabled());
    EXPECT_EQ(button("btnShowError")->text(), T::ShowErrorCaption);
    EXPECT_FALSE(find<QFrame>("pnlDetailes")->isEnabled());
    // The daily, weekly and monthly figures and lblAvrage all start at the text "0", before any
    // consumption is loaded.
    for (const char* name : {"lblDailyValue", "lblWeeklyValue", "lblMonthlyValue", "lblAvrage"})
        EXPECT_EQ(label(name)->text(), "0") << name;
    EXPECT_EQ(find<QToolButton>("btnShowDaily")->toolTip(), T::DailyViewHint);
    EXPECT_EQ(find<QToolButton>("AdvSmoothButton2")->toolTip(), T::WeeklyViewHint);
    EXPECT_EQ(find<QToolButton>("AdvSmoothButton3")->toolTip(), T::MonthlyViewHint);
    EXPECT_EQ(button("AdvSmoothButton4")->text(), T::LineChartCaption);
    EXPECT_EQ(button("AdvSmoothButton1")->text(), T::PieChartCaption);
    EXPECT_EQ(button("AdvSmoothButton7")->text(), T::ExportCaption);
    EXPECT_EQ(button("AdvSmoothButton8")->text(), T::PreviewCaption);
    EXPECT_EQ(find<TGauge>("GagetDaily")->maximum(), 5000);
    EXPECT_EQ(find<TGauge>("GagetWeekly")->maximum(), 50000);
    EXPECT_EQ(find<TGauge>("GagetMonthly")->maximum(), 500000);
    // fReportType stays empty until a refresh succeeds; RefreshAsksInOrderWithOneKeyBodies expects
    // "Daily" after one.
    EXPECT_TRUE(screen->fReportType.isEmpty());
    for (const QString& name : kReportBoxes) {
        auto* box = screen->findChild<QLineEdit*>(name);
        // ASSERT ends the test if a box is missing, so the two checks after it never dereference a
        // null pointer.
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(box->text().isEmpty());
    }
}

// Runs one refresh by serial and one by contract number. Each must make four POST calls in a fixed
// order: the latest report, then daily, weekly and monthly consumption. All four carry the same
// one-key JSON body.
TEST_F(StatusScreenTest, RefreshAsksInOrderWithOneKeyBodies)
{
    struct Case {
        bool bySerial;
        const char* key;
        // Expected request paths in call order; the serial and contract sets differ only in their
        // suffix.
        QStringList paths;
    };
    const Case cases[] = {
        {true, "serial",
         {"/ws/get_last_log_by_serial", "/ws/get_consumed_list_daily_by_serial",
          "/ws/get_consumed_list_weekly_by_serial", "/ws/get_consumed_list_monthly_by_serial"}},
        {false, "contract_no",
         {"/ws/get_last_log_by_contractno", "/ws/get_consumed_list_daily_by_contractno",
          "/ws/get_consumed_list_weekly_by_contractno", "/ws/get_consumed_list_monthly_by_contractno"}},
    };
    for (const Case& c : cases) {
        // Runs at the start of each case, so the path list compared below holds only this case's
        // calls and not the previous case's four.
        m_server.clear();
        scriptRefresh(JsonText({ReportRowObject(1)}));
        QString value;
        if (c.bySerial) {
            value = QString::fromLatin1(kSerial);
            refreshSerial(value);
        } else {
            value = QStringLiteral("C-1402/77");
            // The radio is clicked before typing, because the contract box starts disabled and the
            // refresh must read it, not the serial box.
            radio("rbContractNo")->click();
            edit("edtContractNo")->setText(value);
            screen->btnRefreshClick();
        }
        EXPECT_EQ(requestedPaths(), c.paths);
        // The expected body is the compact JSON object holding only the mode's key, "serial" or
        // "contract_no", with the typed value. Each of the four requests must match it byte for
        // byte.
        const QByteArray body = QJsonDocument(QJsonObject{{QString::fromLatin1(c.key), value}}).toJson(QJsonDocument::Compact);
        for (const RecordedRequest& r : m_server.requests()) {
            EXPECT_EQ(r.verb, "POST");
            EXPECT_EQ(r.body, body);
        }
        // A successful refresh enables the details panel, sets the date range from 1402/01/01 to
        // kToday and selects the daily report.
        EXPECT_TRUE(find<QFrame>("pnlDetailes")->isEnabled());
        EXPECT_EQ(find<TSolarDateEdit>("edtFromDate")->text(), "1402/01/01");
        EXPECT_EQ(find<TSolarDateEdit>("edtToDate")->text(), kToday);
        EXPECT_EQ(screen->fReportType, "Daily");
    }
}

// Four ways of having no usable meter: serials of 14 and 16 characters, an empty serial, and
// contract mode with an empty box. None may reach the server. Each still stamps lblUpdated and
// leaves the timer at 30000 ms, stopped, with the panel disabled.
TEST_F(StatusScreenTest, NoMeterChosenAsksNothingButStampsTheRefresh)
{
    struct Case { bool bySerial; const char* text; };
    const Case cases[] = {{true, "12345678901234"}, {true, "1234567890123456"}, {true, ""}, {false, ""}};
    for (const Case& c : cases) {
        if (c.bySerial) {
            refreshSerial(QString::fromLatin1(c.text));
        } else {
            radio("rbContractNo")->click();
            screen->btnRefreshClick();
        }
        EXPECT_TRUE(m_server.requests().isEmpty()) << c.text;
        // The stamp is the date prefix, kToday, the time prefix and 10:42:07 joined in that order.
        EXPECT_EQ(label("lblUpdated")->text(), T::UpdatedDatePrefix + kToday + T::UpdatedTimePrefix + "10:42:07");
        EXPECT_EQ(timer()->interval(), 30000);
        // Stopped because chkOnline starts unticked; the timer runs only while that box is ticked.
        EXPECT_FALSE(timer()->isActive());
        EXPECT_FALSE(find<QFrame>("pnlDetailes")->isEnabled());
    }
}

TEST_F(StatusScreenTest, LatestReportShowsTheFirstRowWithItsTexts)
{
    // Three rows are scripted but only the first, with went volume 100, may reach the boxes.
    scriptRefresh(JsonText({ReportRowObject(100), ReportRowObject(200), ReportRowObject(300)}));
    refreshSerial();
    // The other expected values ("4", "1.25", "0003", "-71" and so on) are the same for every row
    // ReportRowObject builds here, so only the went volume tells the rows apart.
    EXPECT_EQ(edit("edtWentVolume")->text(), "100");
    EXPECT_EQ(edit("edtReturnVolume")->text(), "4");
    EXPECT_EQ(edit("edtDailyFlowMax")->text(), "1.25");
    EXPECT_EQ(edit("edtWorkHours")->text(), "812");
    EXPECT_EQ(edit("edtBatteryVoltage")->text(), "3.5");
    EXPECT_EQ(edit("edtPercent")->text(), "87");
    // The box shows the fixed text T::ValveOpen rather than the raw valve value from the row.
    EXPECT_EQ(edit("edtSolenoidValveStatus")->text(), T::ValveOpen);
    EXPECT_EQ(edit("edtErrorCode")->text(), "0003");
    EXPECT_EQ(edit("edtRSSI")->text(), "-71");
    EXPECT_EQ(edit("edtSNR")->text(), "9");
    EXPECT_EQ(edit("edtReceiveDate")->text(), "1402/05/17");
    EXPECT_EQ(edit("edtReceveTime")->text(), "10:40:00");
}

// Each case varies one row's error code, battery voltage and valve value. The error button follows
// whether a code was sent, not its value: "" disables it while "0" and "00A0" enable it. The valve
// shows open for "55" and closed for "00" and for an empty value. Each voltage is paired with its
// expected percent, from 0 up to 100.
TEST_F(StatusScreenTest, ShowErrorFollowsTheErrorCodeAndValveTheStatus)
{
    struct Case { const char* code; bool enabled; const char* volts; const char* percent; const char* valve; bool open; };
    const Case cases[] = {
        {"", false, "2.9", "13", "00", false},
        {"0", true, "3.61", "100", "55", true},
        {"00A0", true, "2.79", "0", "", false},
    };
    for (const Case& c : cases) {
        scriptRefresh(JsonText({ReportRowObject(1, c.code, c.volts, c.valve)}));
        refreshSerial();
        EXPECT_EQ(button("btnShowError")->isEnabled(), c.enabled) << c.code;
        EXPECT_EQ(edit("edtPercent")->text(), c.percent) << c.volts;
        EXPECT_EQ(edit("edtSolenoidValveStatus")->text(), c.open ? T::ValveOpen : T::ValveClosed) << c.valve;
    }
}

// Clicking the enabled error button must open TfrmErrorInfo modally. The screen's serial must be
// in fDeviceSeial and the code in lblError. ModalAnswerer reads both, then rejects the dialog so
// the modal run ends.
TEST_F(StatusScreenTest, ShowErrorOpensTheDialogWithSerialAndCode)
{
    scriptRefresh(JsonText({ReportRowObject(1, "00A0")}));
    refreshSerial();
    QString serial, code;
    ModalAnswerer<TfrmErrorInfo> answer([&](TfrmErrorInfo* dialog) {
        serial = dialog->fDeviceSeial;
        code = dialog->findChild<QLabel*>("lblError")->text();
        dialog->reject();
    });
    button("btnShowError")->click();
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(serial, kSerial);
    EXPECT_EQ(code, "00A0");
    EXPECT_TRUE(screen->findChildren<TfrmErrorInfo*>().isEmpty());   // destroyed after closing
}

// A failed or empty latest report keeps the values of the meter on screen, but never lets them
// stand under another meter's serial or contract number.
TEST_F(StatusScreenTest, FailedReportKeepsTheSameMeterButEmptiesForAnother)
{
    const QString other = QStringLiteral("999999999999999");
    // Each case first shows row 555 for kSerial. It then scripts either an empty reply (the failed
    // call) or an empty row list, and refreshes for kSerial again or for the other 15-digit
    // serial.
    struct Case { const char* what; QByteArray reply; bool sameMeter; bool kept; };
    const Case cases[] = {
        {"failed, same meter", QByteArray(), true, true},
        {"no rows, same meter", "[]", true, true},
        {"failed, other serial", QByteArray(), false, false},
        {"no rows, other serial", "[]", false, false},
    };
    for (const Case& c : cases) {
        scriptRefresh(JsonText({ReportRowObject(555)}));
        refreshSerial();
        // ASSERT stops the case if the first report did not show, since the kept checks below
        // would otherwise prove nothing.
        ASSERT_EQ(edit("edtWentVolume")->text(), "555");
        scriptRefresh(c.reply);
        refreshSerial(c.sameMeter ? QString::fromLatin1(kSerial) : other);
        if (c.kept) {
            EXPECT_EQ(edit("edtWentVolume")->text(), "555") << c.what;
            // 87 and the enabled error button both come from the first report, so they show its
            // values were not overwritten.
            EXPECT_EQ(edit("edtPercent")->text(), "87") << c.what;
            EXPECT_TRUE(button("btnShowError")->isEnabled()) << c.what;
        } else {
            // Every report box must be empty, not just the went volume, so nothing from kSerial
            // remains beside the other serial.
            for (const QString& name : kReportBoxes)
                EXPECT_TRUE(screen->findChild<QLineEdit*>(name)->text().isEmpty()) << c.what << ' ' << name.toStdString();
            EXPECT_FALSE(button("btnShowError")->isEnabled()) << c.what;
        }
    }
    // Asking by contract number is asking for another meter than the serial on screen.
    scriptRefresh(JsonText({ReportRowObject(555)}));
    refreshSerial();
    // Choosing contract mode empties the serial box but keeps the report boxes; only the failed
    // refresh for C-9 below drops them.
    radio("rbContractNo")->click();
    EXPECT_EQ(edit("edtWentVolume")->text(), "555");   // switching alone keeps the report
    EXPECT_TRUE(edit("edtSerial")->text().isEmpty());
    edit("edtContractNo")->setText("C-9");
    // With no serial left in its box, a failed reply for C-9 counts as another meter, so the boxes
    // are emptied.
    scriptRefresh(QByteArray());
    screen->btnRefreshClick();
    EXPECT_TRUE(edit("edtWentVolume")->text().isEmpty());
}

// A row whose SNR is not a number makes btnRefreshClick throw JsonFieldError. Boxes read before
// SNR keep their new values and those read after it stay empty. The three consumption calls are
// never made and the panel stays disabled. The stamp and the 30000 ms interval are still set.
TEST_F(StatusScreenTest, ABrokenRowEndsTheRefreshButStillStampsIt)
{
    QJsonObject row = ReportRowObject(42);
    // Only this one field is spoiled; the rest of the row is as ReportRowObject(42) built it.
    row["SNR"] = "not a number";
    scriptRefresh(JsonText({row}));
    edit("edtSerial")->setText(kSerial);
    EXPECT_THROW(screen->btnRefreshClick(), JsonFieldError);
    EXPECT_EQ(edit("edtWentVolume")->text(), "42");         // read before the bad key
    EXPECT_EQ(edit("edtErrorCode")->text(), "0003");
    EXPECT_TRUE(edit("edtRSSI")->text().isEmpty());         // after it
    EXPECT_EQ(requestedPaths().size(), 1);                  // no consumption loads
    EXPECT_FALSE(find<QFrame>("pnlDetailes")->isEnabled());
    EXPECT_EQ(label("lblUpdated")->text(), T::UpdatedDatePrefix + kToday + T::UpdatedTimePrefix + "10:42:07");
    EXPECT_EQ(timer()->interval(), 30000);
    // The refresh is not left half-running: the next one works.
    m_server.clear();
    // The next refresh must make its calls and fill RSSI. This shows the thrown refresh left
    // nothing that blocks a later one.
    scriptRefresh(JsonText({ReportRowObject(43)}));
    screen->btnRefreshClick();
    EXPECT_EQ(edit("edtRSSI")->text(), "-71");
}

// Times a fresh screen. The timer starts at 1000 ms, and the first refresh comes no sooner than
// 900 ms later, a margin for timer slack. The interval is then 30000 ms, and the timer runs only
// while chkOnline is ticked, manual refreshes or not.
TEST_F(StatusScreenTest, FirstRefreshAfterAboutOneSecondThenOnlyWhileChecked)
{
    // The fixture's screen is destroyed first so only the new screen's timer and refresh are
    // measured.
    screen.reset();
    QElapsedTimer clock;
    clock.start();
    screen = std::make_unique<TfrmContorStatus>();
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1000);
    // Waits up to 5 s for lblUpdated to leave its initial caption, which only a refresh changes.
    QTest::qWaitFor([&] { return label("lblUpdated")->text() != T::UpdatedCaption; }, 5000);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_NE(label("lblUpdated")->text(), T::UpdatedCaption);
    EXPECT_FALSE(timer()->isActive());   // the box is not ticked
    EXPECT_EQ(timer()->interval(), 30000);

    find<QCheckBox>("chkOnline")->click();
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 30000);
    screen->btnRefreshClick();           // a manual refresh leaves the timer as the box says
    EXPECT_TRUE(timer()->isActive());
    find<QCheckBox>("chkOnline")->click();
    EXPECT_FALSE(timer()->isActive());
    screen->btnRefreshClick();
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(StatusScreenTest, ATickDuringACallDoesNothing)
{
    // The latest report answers slowly; a tick that comes meanwhile must not start a second
    // refresh (the gateway would refuse its calls and the screen would be filled twice).
    ScriptedReply slow;
    slow.body = ScriptedHttpServer::envelope("1", QString(), JsonText({ReportRowObject(7)}));
    // The 400 ms delay keeps Dm busy long enough for the tick scheduled at 100 ms to land inside
    // the first call.
    slow.delayMs = 400;
    m_server.enqueue(slow);
    // Three empty lists answer the consumption calls, so one full refresh uses exactly the four
    // queued replies.
    for (int i = 0; i < 3; ++i)
        m_server.enqueueEnvelope("1", QString(), "[]");
    int ticks = 0;
    QTimer::singleShot(100, screen.get(), [&] {
        ++ticks;
        // Confirms the tick really comes during a call; otherwise the checks after the refresh
        // would prove nothing.
        EXPECT_TRUE(Dm->isBusy());
        screen->tmrTimer();
    });
    refreshSerial();
    EXPECT_EQ(ticks, 1);
    // Four requests and no reply left over show the tick added no calls of its own.
    EXPECT_EQ(requestedPaths().size(), 4);
    EXPECT_EQ(m_server.pendingReplies(), 0);
    EXPECT_EQ(edit("edtWentVolume")->text(), "7");
    // Outside a call a tick is a refresh.
    scriptRefresh(JsonText({ReportRowObject(8)}));
    // Called directly with Dm idle, a tick is a full refresh: four more calls, eight in all, and
    // the new row's went volume shown.
    screen->tmrTimer();
    EXPECT_EQ(requestedPaths().size(), 8);
    EXPECT_EQ(edit("edtWentVolume")->text(), "8");
}

// In serial mode a pick writes the chosen serial and refreshes with four calls. A cancelled picker
// returns an empty PickedMeter; it still empties the serial box but asks nothing. In contract mode
// a pick fills both boxes and the refresh asks by contract number.
TEST_F(StatusScreenTest, PickerChoiceFillsTheBoxAndRefreshes)
{
    struct Case { bool byContract; PickedMeter picked; int requests; const char* serialAfter; const char* contractAfter; };
    const Case cases[] = {
        {false, PickedMeter(QString::fromLatin1(kSerial), "C-1"), 4, kSerial, ""},
        {false, PickedMeter(), 0, "", ""},   // cancelled: no refresh
        {true, PickedMeter(QString::fromLatin1(kSerial), "C-1"), 4, kSerial, "C-1"},
    };
    for (const Case& c : cases) {
        m_server.clear();
        // The radio is never reset between cases, so the third case switches to contract mode
        // after two serial cases.
        if (c.byContract)
            radio("rbContractNo")->click();
        // "old" is written even in contract mode, where the box is disabled, so the test can see
        // the pick replace it.
        edit("edtSerial")->setText("old");
        // For this iteration the picker seam returns the case's PickedMeter, so the button's
        // result is fixed by the case.
        ScopedSeam picker(MeterPickerSeam(), [&](QWidget*) { return c.picked; });
        scriptRefresh(JsonText({ReportRowObject(1)}));
        find<QToolButton>(c.byContract ? "btnContractSelected" : "btnSerialSelected")->click();
        EXPECT_EQ(requestedPaths().size(), c.requests);
        EXPECT_EQ(edit("edtSerial")->text(), c.serialAfter);
        EXPECT_EQ(edit("edtContractNo")->text(), c.contractAfter);
        if (c.byContract)
            EXPECT_EQ(m_server.requests().value(0).body, QByteArray(R"({"contract_no":"C-1"})"));
    }
}

// Beside the contract box a meter without a contract number cannot be asked for: the operator
// is told so instead of seeing nothing happen.
TEST_F(StatusScreenTest, PickingAMeterWithoutAContractNumberInContractModeSaysSo)
{
    // boxes is the number of message boxes expected: one only when contract mode meets a picked
    // meter without a contract number.
    struct Case { const char* what; bool byContract; PickedMeter picked; int boxes; };
    const Case cases[] = {
        {"contract mode, no contract number", true, PickedMeter(QString::fromLatin1(kSerial), QString()), 1},
        {"contract mode, with a contract number", true, PickedMeter(QString::fromLatin1(kSerial), "C-1"), 0},
        {"serial mode, no contract number", false, PickedMeter(QString::fromLatin1(kSerial), QString()), 0},
        {"contract mode, picker cancelled", true, PickedMeter(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.clear();
        // A new recorder per case, so boxes counted in one case never carry into the next.
        BoxRecorder boxes;
        (c.byContract ? radio("rbContractNo") : radio("rbSerial"))->click();
        // In contract mode an earlier number is typed, so the test can see it removed when the
        // picked meter has none.
        edit("edtContractNo")->setText(c.byContract ? "C-OLD" : "");
        ScopedSeam picker(MeterPickerSeam(), [&](QWidget*) { return c.picked; });
        scriptRefresh(JsonText({ReportRowObject(1)}));
        find<QToolButton>(c.byContract ? "btnContractSelected" : "btnSerialSelected")->click();

        // ASSERT makes sure boxes[0] is read only when a box was actually recorded.
        ASSERT_EQ(boxes.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.boxes[0].caption, T::InfoCaption);
            EXPECT_EQ(boxes.boxes[0].icon, miInformation);
            EXPECT_EQ(boxes.boxes[0].buttons, mbOk);
            EXPECT_EQ(boxes.boxes[0].text, T::NoContractNo);
            EXPECT_TRUE(requestedPaths().isEmpty()) << "nothing to ask for";
            EXPECT_TRUE(edit("edtContractNo")->text().isEmpty()) << "no contract number stands beside the picked meter";
        }
    }
}

// Choosing a side enables its box and picker button, disables the other side's, and empties the
// other side's text. kSerial is gone after switching to contract mode, and C-5 is gone after
// switching back.
TEST_F(StatusScreenTest, MeterChoiceEnablesOneSideAndEmptiesTheOther)
{
    edit("edtSerial")->setText(kSerial);
    radio("rbContractNo")->click();
    EXPECT_FALSE(edit("edtSerial")->isEnabled());
    EXPECT_FALSE(find<QToolButton>("btnSerialSelected")->isEnabled());
    EXPECT_TRUE(edit("edtContractNo")->isEnabled());
    EXPECT_TRUE(find<QToolButton>("btnContractSelected")->isEnabled());
    EXPECT_TRUE(edit("edtSerial")->text().isEmpty());
    edit("edtContractNo")->setText("C-5");
    radio("rbSerial")->click();
    EXPECT_TRUE(edit("edtSerial")->isEnabled());
    EXPECT_FALSE(edit("edtContractNo")->isEnabled());
    EXPECT_TRUE(edit("edtContractNo")->text().isEmpty());
}
