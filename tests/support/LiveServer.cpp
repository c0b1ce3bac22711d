/*
 * Runs the built reference server as a child process, with a database file inside its own
 * temporary folder, and learns the port from the "listening on" line the server prints on standard
 * output. start asks for port 0, reads lines until that line appears, the process ends or 30 s
 * pass, and stores the base URL. stop and the destructor both terminate and fall back to kill
 * after 10 s, but only stop reports how the process ended. Standard error goes to server.log in
 * the folder, and requestLog reads it back.
 */
#include "LiveServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace {
constexpr int StartTimeoutMs = 30000;
constexpr int StopTimeoutMs = 10000;
}  // namespace

LiveServer::~LiveServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        // The server is asked to end first; it is killed only if it has not finished within 10 s.
        m_process.terminate();
        if (!m_process.waitForFinished(StopTimeoutMs)) {
            m_process.kill();
            m_process.waitForFinished(StopTimeoutMs);
        }
    }
}

bool LiveServer::start(QString& why)
{
    if (!m_dir.isValid()) {
        why = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    // Standard error gets a line per request; a file keeps a long run from filling a pipe.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
    m_process.setProgram(QStringLiteral(NEMORA_SERVER_BINARY));
    m_process.setArguments({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                            QStringLiteral("0"), QStringLiteral("--db"), m_dir.filePath(QStringLiteral("s.db")),
                            QStringLiteral("--demo")});
    m_process.start();
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        why = QStringLiteral("cannot start %1: %2").arg(m_process.program(), m_process.errorString());
        return false;
    }

    // The pattern is anchored to the whole trimmed line and captures the port that the system
    // chose.
    static const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:([0-9]+)$"));
    const QDeadlineTimer deadline(StartTimeoutMs);
    QString seen;
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            seen += line + QLatin1Char('\n');
            const QRegularExpressionMatch match = listening.match(line);
            if (match.hasMatch()) {
                m_baseUrl = QStringLiteral("http://127.0.0.1:%1/ws/").arg(match.captured(1));
                return true;
            }
        }
        // The process ended without printing its address, so waiting any longer is pointless.
        if (m_process.state() == QProcess::NotRunning)
            break;
        // Waits for more output for at most the time left, and never for less than 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // The failure text includes every line seen on standard output, followed by the log from
    // standard error.
    why = QStringLiteral("the server did not report its address; it printed:\n%1%2").arg(seen, requestLog());
    return false;
}

bool LiveServer::stop(QString& why)
{
    if (m_process.state() == QProcess::NotRunning) {
        why = QStringLiteral("the server was no longer running");
        return false;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(StopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(StopTimeoutMs);
        why = QStringLiteral("the server did not stop on SIGTERM");
        return false;
    }
    // A crash or a non-zero exit code counts as a failure, even after a timely exit.
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        why = QStringLiteral("the server ended with status %1 (%2)")
                  .arg(m_process.exitCode())
                  .arg(m_process.exitStatus() == QProcess::NormalExit ? "exit" : "crash");
        return false;
    }
    return true;
}

QString LiveServer::requestLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    // Before the server has written anything there may be no log file, and an empty string is
    // returned.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}
