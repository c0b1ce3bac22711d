// nemora-bench-dashboard: times the reports dashboard on a large fleet, run by hand.
//
//   nemora-bench-dashboard [N]            N generated meters (10000 by default)
//   nemora-bench-dashboard REPLY.json     a saved reply of the latest-report method
//
// The reply is served from 127.0.0.1 and loaded through the gateway by the real window
// (offscreen unless a display is set). Prints "reply_ms" (the call until the last byte of the
// reply arrived), "complete_ms" (from that arrival to the dashboard complete: table, tiles,
// charts, unit table and grid, painted once) and "meters".
#include "DashboardLogic.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "NemoraApplication.h"
#include "untDashboardReport.h"
#include "untDm.h"
#include "untGlobals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

#include <cstring>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <random>

namespace {

// A reply envelope of `count` meters with the spread of a real fleet: most report daily, some
// are silent for days or months, batteries from empty to full, a few error bits, valves shut.
QByteArray GenerateReply(int count)
{
    std::mt19937 random(1403);
    const char* units[] = {"ناحیه شمال", "ناحیه جنوب", "ناحیه شرق", "ناحیه غرب", "ناحیه مرکزی",
                           "منطقه یک",   "منطقه دو",   "منطقه سه",  "مجتمع کشاورزی دشت", "شهرک صنعتی"};
    const char* errors[] = {"0", "0", "0", "0", "0", "0", "0", "0", "0 ", " 0", "2", "20", "40", "0003", "00A0", "8000", ""};
    QByteArray body = R"({"settings":{"success":"1","message":"ok"},"data":[)";
    body.reserve(count * 700);
    for (int i = 0; i < count; ++i) {
        const int roll = int(random() % 100);
        const int days = roll < 70 ? 0 : roll < 85 ? int(random() % 4) : roll < 95 ? int(random() % 30) : int(random() % 200);
        const double volts = 2.6 + double(random() % 110) / 100.0;
        const char* valve = random() % 15 == 0 ? "AA" : "55";
        const char* unit = units[random() % 10];
        const char* error = errors[random() % (sizeof(errors) / sizeof(errors[0]))];
        if (i)
            body += ',';
        body += QStringLiteral(
                    R"({"Serial":"%1","WentVolume":%2,"ReturnVolume":12,"DailyFlowMax":0.7,"WorkHours":5000,)"
                    R"("FluidTemperature":11.5,"BatteryVoltage":%3,"SolenoidValveStatus":"%4","ErrorCode":"%5","SNR":9,)"
                    R"("RSSI":-80,"ReceveDateTime":"2024-03-24T10:00:00","ReceveShamsiDate":"1403/01/05","ReceveTime":"10:00:00",)"
                    R"("OrganName":"%6","OrganCode":"0101","FileNumber":"1403%7","PastFewDays":%8,"ContractNo":"48%7",)"
                    R"("Company":"c","Mobile":"09120000000","PrivateCode":"P1","PartNo":"1/2","NationalNo":"1",)"
                    R"("RemainingDays":0,"RemainingLiters":0,"OpennesPercent":100})")
                    .arg(QStringLiteral("1403120%1").arg(i, 8, 10, QLatin1Char('0')))
                    .arg(1000 + i)
                    .arg(volts, 0, 'f', 2)
                    .arg(QLatin1String(valve), QLatin1String(error), QString::fromUtf8(unit))
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(days)
                    .toUtf8();
    }
    body += "]}";
    return body;
}

// Answers every request on 127.0.0.1 with the one reply.
class ReplyServer : public QTcpServer {
public:
    explicit ReplyServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto* buffer = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const int at = buffer->toLower().indexOf("content-length:");
                    const int length = at < 0 ? 0 : buffer->mid(at + 15, buffer->indexOf("\r\n", at) - at - 15).trimmed().toInt();
                    if (buffer->size() < end + 4 + length)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }

private:
    QByteArray m_body;
};

}  // namespace

namespace {

void PrintUsage(std::FILE* to)
{
    std::fprintf(to, "usage: nemora-bench-dashboard [N | REPLY.json]\n"
                     "  N           meters in a generated reply of the latest-report method (10000 by default)\n"
                     "  REPLY.json  a saved reply of that method instead\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        PrintUsage(stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    NemoraApplication app(argc, argv);
    QTemporaryDir store;
    SetParamStoreFile(store.filePath(QStringLiteral("params.ini")));

    QByteArray body;
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isNumber = false;
    const int count = arg.isEmpty() ? 10000 : arg.toInt(&isNumber);
    if (!arg.isEmpty() && !isNumber) {
        QFile file(arg);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        body = file.readAll();
    } else {
        body = GenerateReply(count);
    }

    ReplyServer server(body);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    CreateDm().setBaseAddress(QStringLiteral("http://127.0.0.1:%1/ws/").arg(server.serverPort()));
    CurrentUser.UserID = QStringLiteral("bench");
    CurrentUser.Code = QStringLiteral("01");
    CurrentUser.OrganName = QStringLiteral("bench");

    TfrmDashboardReport window;
    window.resize(1366, 640);
    window.show();
    app.processEvents();

    QElapsedTimer clock;
    qint64 arrived = -1;
    Dm->setProgressHook([&](const TDm::WaitProgress& progress) {
        if (progress.total > 0 && progress.received >= progress.total)
            arrived = clock.nsecsElapsed();
    });
    clock.start();
    window.btnRefreshClick();
    window.grd()->viewport()->repaint();
    window.repaint();
    const qint64 done = clock.nsecsElapsed();
    if (arrived < 0)
        arrived = 0;   // the server did not say the length: the whole call counts

    QTextStream out(stdout);
    out << "reply_ms: " << QString::number(arrived / 1e6, 'f', 1) << "\n";
    out << "complete_ms: " << QString::number((done - arrived) / 1e6, 'f', 1) << "\n";
    out << "meters: " << window.meters().size() << "\n";
    return window.meters().isEmpty() ? 1 : 0;
}
