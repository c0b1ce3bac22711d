// nemora-bench-retrieval: the data retrieval screen on a large fleet, end to end.
//
//   nemora-bench-retrieval [--meters N] [--db PATH] [--server PATH] [--no-export]
//
// Starts the reference server on 127.0.0.1 with a demo fleet of N meters (default 10000) on a
// temporary database, or on PATH (filled when empty, reused otherwise), logs in as the demo
// administrator through the client's own login, opens TfrmGetReport offscreen, chooses the
// whole of last month (about thirty reports a meter) and presses "به روز رسانی". Then it
// narrows the rows with a column filter, sorts by a column and exports through the screen's
// own export into a temporary folder.
//
// Prints "phase: NAME ms: N" per phase and "NAME: VALUE" for the other figures: the reply's
// size, the longest interval between two repaints of the window while the rows load (a probe
// asks for a repaint of one label every 10 ms; every paint of the window or of the wait display
// counts), whether the wait display showed, and the peak resident memory (VmHWM) of the client
// and of the server (the server's counted from after its fill).
// Not a test: the figures depend on the machine and on what else it runs.

#include "DateProc.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "MSGs.h"
#include "NemoraApplication.h"
#include "Seams.h"
#include "SolarDateEdit.h"
#include "WaitDisplay.h"
#include "untDm.h"
#include "untGetReport.h"
#include "untGlobals.h"
#include "untLogin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#ifndef NEMORA_SERVER_BINARY
#define NEMORA_SERVER_BINARY "nemora-server"
#endif

namespace {

void usage(std::FILE* to)
{
    std::fprintf(to, "usage: nemora-bench-retrieval [--meters N] [--db PATH] [--server PATH] [--no-export]\n"
                     "  --meters N   meters of the demo fleet (default 10000)\n"
                     "  --db PATH    server database to fill when empty or reuse (default: a temporary one)\n"
                     "  --server P   the nemora-server program (default: the one built with this bench)\n"
                     "  --no-export  leave out the export phase\n"
                     "Prints \"phase: NAME ms: N\" per phase and \"NAME: VALUE\" for the other figures.\n");
}

struct Options {
    int meters = 10000;
    QString db;
    QString server = QStringLiteral(NEMORA_SERVER_BINARY);
    bool exportRows = true;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--meters" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > 100000)
                return false;
            options.meters = int(n);
        } else if (arg == "--db" && hasValue) {
            options.db = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--server" && hasValue) {
            options.server = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--no-export") {
            options.exportRows = false;
        } else {
            return false;
        }
    }
    return true;
}

// A number of kB from /proc/PID/status ("self" for this process); -1 when unreadable.
long statusKb(const QString& pid, const char* key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts counting a process's peak resident memory afresh.
void resetPeak(const QString& pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void figure(const char* name, const QString& value)
{
    std::printf("%s: %s\n", name, value.toUtf8().constData());
    std::fflush(stdout);
}

void phase(const char* name, double ms)
{
    std::printf("phase: %s ms: %.0f\n", name, ms);
    std::fflush(stdout);
}

// Every paint of the screen's window and of the wait display, with the time it came.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, QElapsedTimer& clock) : m_window(window), m_clock(clock) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            QWidget* top = widget->window();
            const bool wait = top && top->objectName() == QLatin1String("pnlWait");
            if (top == m_window || wait) {
                const qint64 now = m_clock.elapsed();
                if (m_recording) {
                    if (m_last >= 0 && now - m_last > m_longestGap) {
                        m_longestGap = now - m_last;
                        m_gapEnd = now;
                    }
                    m_last = now;
                    ++m_paints;
                    m_waitPaints += wait;
                }
                if (onPaint)
                    onPaint(widget, now);
            }
        }
        return false;
    }

    void record(bool on)
    {
        m_recording = on;
        if (on) {
            m_last = m_clock.elapsed();
            m_longestGap = 0;
            m_paints = 0;
            m_waitPaints = 0;
        }
    }
    qint64 longestGap() const { return m_longestGap; }
    qint64 longestGapEnd() const { return m_gapEnd; }
    int paints() const { return m_paints; }
    int waitPaints() const { return m_waitPaints; }

    std::function<void(QWidget*, qint64)> onPaint;

private:
    QWidget* m_window;
    QElapsedTimer& m_clock;
    bool m_recording = false;
    qint64 m_last = -1;
    qint64 m_longestGap = 0;
    qint64 m_gapEnd = 0;
    int m_paints = 0;
    int m_waitPaints = 0;
};

// The Solar bounds of the month before today's.
std::pair<QString, QString> lastMonth()
{
    const QString today = DateProc::TodaySolar();
    int year = today.left(4).toInt();
    int month = today.mid(5, 2).toInt() - 1;
    if (month == 0) {
        month = 12;
        --year;
    }
    const QString prefix = QStringLiteral("%1/%2/").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    const QString last = month <= 6 ? QStringLiteral("31") : month <= 11 ? QStringLiteral("30") : QStringLiteral("29");
    return {prefix + QStringLiteral("01"), prefix + last};
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        }
    Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NemoraApplication app(argc, argv);

    // --- the server with its fleet ----------------------------------------------------------
    QTemporaryDir work;
    if (options.db.isEmpty())
        options.db = work.filePath(QStringLiteral("fleet.db"));
    QProcess server;
    server.setProgram(options.server);
    server.setArguments({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                         QStringLiteral("0"), QStringLiteral("--db"), options.db, QStringLiteral("--demo"),
                         QStringLiteral("--demo-meters"), QString::number(options.meters)});
    const QString serverLog = work.filePath(QStringLiteral("server.log"));
    server.setStandardErrorFile(serverLog);
    QElapsedTimer startClock;
    startClock.start();
    server.start();
    if (!server.waitForStarted(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(options.server));
        return 1;
    }
    int port = 0;
    QByteArray printed;
    while (port == 0 && server.state() == QProcess::Running) {
        server.waitForReadyRead(1000);
        printed += server.readAllStandardOutput();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"))
                                              .match(QString::fromUtf8(printed));
        if (m.hasMatch())
            port = m.captured(1).toInt();
    }
    if (port == 0) {
        std::fprintf(stderr, "the server did not come up; its log is in %s\n", qPrintable(serverLog));
        work.setAutoRemove(false);
        return 1;
    }
    const QString serverPid = QString::number(server.processId());
    {
        QFile log(serverLog);
        log.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(log.readAll());
        const QRegularExpressionMatch fill =
            QRegularExpression(QStringLiteral("demo fleet written: .* in ([0-9.]+) s")).match(text);
        figure("meters", QString::number(options.meters));
        if (fill.hasMatch())
            figure("fill_s", fill.captured(1));
        else
            figure("fill_s", QStringLiteral("(database reused)"));
        figure("server_start_s", QString::number(startClock.elapsed() / 1000.0, 'f', 1));
        figure("server_fill_peak_rss_mb", QString::number(statusKb(serverPid, "VmHWM:") / 1024));
    }
    resetPeak(serverPid);
    // Ends the server however the bench ends.
    struct StopServer {
        QProcess& process;
        ~StopServer()
        {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
        }
    } stopServer{server};

    // --- the client: log in, open the screen --------------------------------------------------
    SetParamStoreFile(work.filePath(QStringLiteral("params.ini")));
    TDm& dm = CreateDm();
    dm.setBaseAddress(QStringLiteral("http://127.0.0.1:%1/ws/").arg(port));
    WaitDisplay* display = WaitDisplay::Install(dm);
    QElapsedTimer clock;
    clock.start();
    qint64 replyBytes = 0, callEnded = -1;
    dm.setProgressHook([display, &replyBytes](const TDm::WaitProgress& p) {
        replyBytes = qMax(replyBytes, p.received);
        display->progress(p);
    });
    dm.setBusyHook([display, &clock, &callEnded](bool busy) {
        if (busy) {
            display->callStarted();
        } else {
            callEnded = clock.elapsed();
            display->callEnded();
        }
    });
    {
        TfrmLogin login;
        login.findChild<QLineEdit*>(QStringLiteral("edtUserName"))->setText(QStringLiteral("admin01"));
        login.findChild<QLineEdit*>(QStringLiteral("edtPass"))->setText(QStringLiteral("nemora01"));
        if (!login.LoginRequest()) {
            std::fprintf(stderr, "the administrator's login was refused\n");
            return 1;
        }
    }

    // Boxes are answered "yes" and recorded; the export's folder is a temporary one.
    QStringList boxes;
    ScopedSeam<MessagePresenterSignature> presenter(MessagePresenterSeam(), [&boxes](const MessageBoxRequest& box) {
        boxes << box.text;
        return int(mrYes);
    });
    const QString exportFolder = work.filePath(QStringLiteral("export"));
    QDir().mkpath(exportFolder);
    ScopedSeam<FolderChooserSignature> folder(FolderChooserSeam(), [&](QWidget*, const QString&) { return exportFolder; });

    TfrmGetReport screen;
    screen.resize(1366, 768);
    PaintWatch watch(&screen, clock);
    app.installEventFilter(&watch);
    screen.show();
    ListGrid* grd = screen.grd();
    QTimer* tmrLoad = screen.list()->tmrLoad();
    if (!QTest::qWaitFor([&] { return !tmrLoad->isActive() && !dm.isBusy(); }, 600000)) {
        std::fprintf(stderr, "the first load did not end\n");
        return 1;
    }
    QTest::qWait(200);
    figure("first_load_rows", QString::number(grd->rowCount()));
    figure("client_rss_before_mb", QString::number(statusKb(QStringLiteral("self"), "VmRSS:") / 1024));

    // A repaint of one label every 10 ms, asked for whatever the window does: its paints come
    // as often as the event loop gets to them.
    auto* lblCount = screen.findChild<QLabel*>(QStringLiteral("lblCount"));
    QTimer probe;
    probe.setInterval(10);
    bool waitShown = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        lblCount->update();
        waitShown = waitShown || display->isVisible();
    });

    // Runs `act`, then waits for the grid to paint rows after it; the milliseconds from the
    // start of the act to that paint. `act` calls `done` once its work is over (a press ends
    // inside the event loop, later).
    qint64 actedAt = -1, doneAt = -1, paintedAt = -1;
    bool armed = false;
    watch.onPaint = [&](QWidget* widget, qint64 now) {
        if (armed && paintedAt < 0 && widget == grd->viewport())
            paintedAt = now;
    };
    const auto done = [&] {
        doneAt = clock.elapsed();
        armed = true;
        grd->viewport()->update();
    };
    const auto timed = [&](const std::function<void()>& act) {
        paintedAt = doneAt = -1;
        armed = false;
        actedAt = clock.elapsed();
        act();
        QTest::qWaitFor([&] { return paintedAt >= 0; }, 1800000);
        armed = false;
        return double(paintedAt - actedAt);
    };
    const auto sync = [&](const std::function<void()>& act) {
        return timed([&] {
            act();
            done();
        });
    };

    // --- the month: press "به روز رسانی" -------------------------------------------------------
    const auto [from, to] = lastMonth();
    screen.findChild<TSolarDateEdit*>(QStringLiteral("edtFromDate"))->setText(from);
    screen.findChild<TSolarDateEdit*>(QStringLiteral("edtToDate"))->setText(to);
    screen.findChild<QRadioButton*>(QStringLiteral("rbGetAllData"))->setChecked(true);
    auto* btnRefresh = screen.findChild<QPushButton*>(QStringLiteral("btnRefresh"));
    figure("period", from + QStringLiteral(" .. ") + to);
    resetPeak(QStringLiteral("self"));
    resetPeak(serverPid);
    boxes.clear();
    probe.start();
    watch.record(true);
    const double load = timed([&] {
        // The press comes from the event loop, as a person's click would.
        QTimer::singleShot(0, btnRefresh, [&] {
            actedAt = clock.elapsed();
            btnRefresh->click();
            done();
        });
    });
    watch.record(false);
    probe.stop();
    phase("press_to_rows_painted", load);
    phase("press_to_reply_received", double(callEnded - actedAt));
    phase("press_to_refresh_returned", double(doneAt - actedAt));
    figure("rows", QString::number(grd->rowCount()));
    figure("reply_mb", QString::number(replyBytes / 1048576.0, 'f', 1));
    figure("longest_repaint_gap_ms", QString::number(watch.longestGap()));
    figure("longest_repaint_gap_ends_after_press_ms", QString::number(watch.longestGapEnd() - actedAt));
    figure("repaints_during_load", QString::number(watch.paints()));
    figure("wait_display_shown", waitShown ? QStringLiteral("yes") : QStringLiteral("no"));
    figure("wait_display_paints", QString::number(watch.waitPaints()));
    if (!boxes.isEmpty())
        figure("boxes", boxes.join(QStringLiteral(" | ")));
    const long clientLoadPeak = statusKb(QStringLiteral("self"), "VmHWM:");
    figure("client_peak_rss_load_mb", QString::number(clientLoadPeak / 1024));
    figure("client_peak_over_reply", QString::number(replyBytes > 0 ? clientLoadPeak * 1024.0 / replyBytes : 0, 'f', 2));
    figure("server_peak_rss_load_mb", QString::number(statusKb(serverPid, "VmHWM:") / 1024));
    // The server reads its database through a memory map: of what it holds resident, the file's
    // pages are the system's file cache, shared and given back under pressure; the rest is its own.
    figure("server_rss_own_after_load_mb", QString::number(statusKb(serverPid, "RssAnon:") / 1024));
    figure("server_rss_file_after_load_mb", QString::number(statusKb(serverPid, "RssFile:") / 1024));

    // --- a column filter, then its removal, then a sort ----------------------------------------
    const int organColumn = 19;   // OrganName
    const double filter = sync([&] {
        grd->setColumnFilter(organColumn, QStringLiteral("شمال"));
        grd->applyFilter();
    });
    phase("filter", filter);
    figure("filtered_rows", QString::number(grd->rowCount()));
    const double unfilter = sync([&] { grd->clearColumnFilters(); });
    phase("filter_removed", unfilter);
    const double sort = sync([&] { grd->markColumn(4, false); });   // WentVolume
    phase("sort", sort);
    const double sortBack = sync([&] { grd->markColumn(4, false); });   // the same title again: descending
    phase("sort_descending", sortBack);

    // --- the export ----------------------------------------------------------------------------
    if (options.exportRows) {
        boxes.clear();
        auto* button = screen.findChild<QPushButton*>(QStringLiteral("AdvSmoothButton7"));
        QElapsedTimer exportClock;
        exportClock.start();
        button->click();
        phase("export", double(exportClock.elapsed()));
        const QFileInfoList files = QDir(exportFolder).entryInfoList(QDir::Files);
        figure("export_mb", files.isEmpty() ? QStringLiteral("none") : QString::number(files.first().size() / 1048576.0, 'f', 1));
        figure("export_boxes", boxes.join(QStringLiteral(" | ")));
    }

    figure("client_peak_rss_mb", QString::number(statusKb(QStringLiteral("self"), "VmHWM:") / 1024));
    figure("server_peak_rss_mb", QString::number(statusKb(serverPid, "VmHWM:") / 1024));
    return 0;
}
