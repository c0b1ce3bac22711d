// One request from end to end: the reference server with demo data, a login as the demo
// operator, the status screen opened by its class name, a meter picked through the picker
// dialog, and the latest report, gauges and daily rows on screen.
#include "DateProc.h"
#include "untDm.h"
#include "untGlobals.h"
#include "ListGrid.h"
#include "MetersScreens.h"
#include "ScreenRegistry.h"
#include "untLogin.h"
#include "ShownTexts.h"
#include "Gauge.h"
#include "untContorStatus.h"
#include "untDeviceSelected.h"
#include "QtPrinters.h"
#include "UiTestSupport.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace T = StatusShown;

namespace {

// The server started for one test on an ephemeral port of 127.0.0.1, ended by its own pid.
class DemoServer {
public:
    // Starts the server on port 0 with a database in the temporary directory and demo data. It
    // returns true once the output has shown both the operator's credentials and the listening
    // port; otherwise error holds the reason.
    bool start(QString& error)
    {
#ifdef NEMORA_SERVER_PATH
        // The server path is only known when the build defines NEMORA_SERVER_PATH; without it,
        // start fails with an explanation.
        m_process.setProgram(QStringLiteral(NEMORA_SERVER_PATH));
        // Port 0 lets the system pick a free port, which the server then reports in its output.
        m_process.setArguments({"--host", "127.0.0.1", "--port", "0", "--db", m_dir.filePath("demo.db"), "--demo"});
        m_process.start();
        // Waits up to 10 s for the process to start; a failure to launch returns the QProcess
        // error text.
        if (!m_process.waitForStarted(10000)) {
            error = m_process.errorString();
            return false;
        }
        // Allows up to 30 s in all for the operator and listening lines.
        QElapsedTimer clock;
        clock.start();
        const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        const QRegularExpression operatorLine(QStringLiteral("operator: user name (\\S+), password (\\S+) "));
        // Each pass waits at most 200 ms for output, so the elapsed-time check runs often.
        while (clock.elapsed() < 30000) {
            m_process.waitForReadyRead(200);
            // The output is collected and matched as a whole on every pass, so a line split across
            // two reads still matches.
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            const auto op = operatorLine.match(m_output);
            if (op.hasMatch()) {
                userName = op.captured(1);
                password = op.captured(2);
            }
            const auto port = listening.match(m_output);
            // The operator line must have been seen as well; the port line alone is not enough to
            // log in.
            if (port.hasMatch() && !userName.isEmpty()) {
                baseUrl = QStringLiteral("http://127.0.0.1:%1/ws/").arg(port.captured(1));
                return true;
            }
            // A server that has exited cannot produce more output, so the loop stops early and
            // reports what it printed.
            if (m_process.state() != QProcess::Running)
                break;
        }
        error = QStringLiteral("no listening line in: ") + m_output;
        return false;
#else
        error = QStringLiteral("the server target is not part of this build");
        return false;
#endif
    }

    // A running server is asked to terminate. If it has not finished within 5 s it is killed and
    // waited for again.
    ~DemoServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Filled by start: the web-service base URL and the demo operator's user name and password.
    QString baseUrl;
    QString userName;
    QString password;

private:
    // Holds the demo database. Members are destroyed in reverse order, so the process is gone
    // before this directory is removed.
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
};

}  // namespace

// Runs against the real server: login, screen creation by class name, meter choice in the picker,
// then the values the screen shows for that meter.
TEST(ContorStatusEndToEnd, OperatorPicksAMeterAndSeesItsReportAndConsumption)
{
#ifndef NEMORA_SERVER_PATH
    // GTEST_SKIP returns from the test, so nothing after it runs without the server.
    GTEST_SKIP() << "nemora-server is not built here";
#endif
    DemoServer server;
    QString error;
    ASSERT_TRUE(server.start(error)) << error.toStdString();
    // The data module is created first and pointed at the server, so the login and screen requests
    // go to it.
    CreateDm();
    Dm->setBaseAddress(server.baseUrl);
    // The test compares the server's dates with DateProc::TodaySolar(), so this seam gets an empty
    // replacement for the rest of the test.
    ScopedSeam realClock(DateProc::ClockSeam(), {});

    // Log in through the login dialog's request, as the program does.
    {
        BoxRecorder boxes;
        TfrmLogin login;
        login.findChild<QLineEdit*>("edtUserName")->setText(server.userName);
        login.findChild<QLineEdit*>("edtPass")->setText(server.password);
        // LoginRequest sends the typed credentials. Success fills CurrentUser and shows no message
        // box.
        ASSERT_TRUE(login.LoginRequest());
        EXPECT_TRUE(boxes.boxes.isEmpty());
    }
    ASSERT_FALSE(CurrentUser.OrganID.isEmpty());
    EXPECT_EQ(CurrentUser.UserName, server.userName);

    ScopedScreenRegistry registry;
    RegisterMetersScreens();
    // Created through the registry by class name; the unique_ptr owns the screen for the rest of
    // the test.
    std::unique_ptr<QWidget> widget(CreateScreen(QStringLiteral("TfrmContorStatus"), nullptr));
    auto* screen = qobject_cast<TfrmContorStatus*>(widget.get());
    ASSERT_NE(screen, nullptr);
    // The screen's timer is stopped so it cannot fire while the test drives the screen.
    screen->findChild<QTimer*>("tmr")->stop();
    screen->resize(1400, 800);
    screen->show();

    // Pick the first meter of the operator's units in the real picker.
    QString picked;
    // Answers the picker when it opens modally: it waits up to 10 s for tmrLoad to stop, then
    // selects the first meter if any and confirms.
    ModalAnswerer<TfrmDeviceSelected> answer([&](TfrmDeviceSelected* dialog) {
        auto* timer = dialog->findChild<QTimer*>("tmrLoad");
        QTest::qWaitFor([&] { return !timer->isActive(); }, 10000);
        auto* grid = dialog->findChild<ListGrid*>("grd");
        if (grid->rowCount() > 0) {
            grid->setCurrentRow(0);
            picked = grid->cellText(0, 0);
        }
        dialog->findChild<QPushButton*>("AdvSmoothButton1")->click();
    });
    screen->findChild<QToolButton*>("btnSerialSelected")->click();
    ASSERT_TRUE(answer.done());
    // A picked serial has 15 characters, the length the screen requires to choose a meter by
    // serial.
    ASSERT_EQ(picked.size(), 15);

    auto text = [screen](const char* name) { return screen->findChild<QLineEdit*>(name)->text(); };
    EXPECT_EQ(text("edtSerial"), picked);
    // The went volume has to parse as an integer.
    bool number = false;
    text("edtWentVolume").toInt(&number);
    EXPECT_TRUE(number) << text("edtWentVolume").toStdString();
    EXPECT_FALSE(text("edtReceiveDate").isEmpty());
    EXPECT_FALSE(text("edtBatteryVoltage").isEmpty());
    EXPECT_FALSE(text("edtPercent").isEmpty());
    // The valve box shows one of exactly two texts.
    EXPECT_TRUE(text("edtSolenoidValveStatus") == T::ValveOpen || text("edtSolenoidValveStatus") == T::ValveClosed);
    EXPECT_TRUE(screen->findChild<QFrame*>("pnlDetailes")->isEnabled());
    EXPECT_TRUE(screen->findChild<QLabel*>("lblUpdated")->text().startsWith(T::UpdatedDatePrefix + DateProc::TodaySolar()));

    // The demo server's periods end today, so all three gauges show the newest period.
    for (const char* name : {"lblDailyValue", "lblWeeklyValue", "lblMonthlyValue"})
        EXPECT_TRUE(screen->findChild<QLabel*>(name)->text().endsWith(T::GaugeValueSuffix)) << name;
    EXPECT_FALSE(screen->findChild<QLabel*>("lblDailyDate")->text().isEmpty());

    // The daily rows, newest first, each with its consumption.
    auto* grid = screen->findChild<ListGrid*>("grd");
    ASSERT_GT(grid->rowCount(), 1);
    EXPECT_EQ(screen->fReportType, "Daily");
    EXPECT_EQ(grid->cellText(0, 1), DateProc::TodaySolar());
    // Dates are zero-padded yyyy/mm/dd, so comparing them as strings compares them as dates: the
    // first row's from date is after the second's.
    EXPECT_GT(grid->cellText(0, 0), grid->cellText(1, 0));
    const ConsumptionRows daily = screen->periodRows(ContorStatus::Period::Daily);
    ASSERT_EQ(daily.size(), grid->rowCount());
    // Grid, stored rows and daily gauge all show the same newest consumption.
    EXPECT_EQ(grid->cellText(0, 4), QString::number(daily[0].Consumed()));
    EXPECT_EQ(screen->findChild<TGauge*>("GagetDaily")->value(), daily[0].Consumed());
    EXPECT_EQ(screen->findChild<QLabel*>("lblCount")->text(), T::CountPrefix + QString::number(daily.size()));
}
