// Replies whose size the gateway cannot trust: a Content-Length far beyond the body, a body cut
// short, and a body larger than the memory the program can get.
#include "MSGs.h"
#include "untDm.h"
#include "QtPrinters.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
const QString HungUp = QStringLiteral("سرور در نشانی %1 بدون پاسخ کامل ارتباط را قطع کرد");
const QString TooLarge = QStringLiteral("پاسخ سرور بزرگتر از حافظه در دسترس است");
const QByteArray Envelope = R"({"settings":{"success":"1","message":"ok"},"data":[]})";

// A peer on 127.0.0.1 that answers every request with a head written as given (so it can
// announce any Content-Length), then `body`, then `filler` more bytes fed as fast as the
// client takes them, and then closes.
class RawPeer : public QObject {
public:
    QByteArray head;
    QByteArray body;
    qint64 filler = 0;

    RawPeer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/ws/").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket* socket)
    {
        auto received = std::make_shared<QByteArray>();
        auto left = std::make_shared<qint64>(filler);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, left] {
            const bool started = received->contains("\r\n\r\n");
            *received += socket->readAll();
            if (started || !received->contains("\r\n\r\n"))
                return;
            socket->write(head + "\r\n\r\n" + body);
            pump(socket, left);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, left] { pump(socket, left); });
    }
    // Keeps a few chunks queued, so the peer's own memory stays small however much it sends.
    void pump(QTcpSocket* socket, const std::shared_ptr<qint64>& left)
    {
        static const QByteArray chunk(1 << 20, ' ');
        while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
            const qint64 n = qMin<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), n);
            *left -= n;
        }
        if (*left == 0 && socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

class GatewayReplySizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.setBaseAddress(peer.baseUrl());
        previous = MessagePresenterSeam().install([this](const MessageBoxRequest& box) {
            boxes.append(box);
            return int(mrOk);
        });
    }
    void TearDown() override { MessagePresenterSeam().install(previous); }

    RawPeer peer;
    TDm dm;
    QList<MessageBoxRequest> boxes;
    MessagePresenter previous;
};

TEST_F(GatewayReplySizeTest, AnnouncedLengthBeyondTheBodyFailsTheCallNotTheProgram)
{
    for (const QByteArray& length : {QByteArray("107374182400"), QByteArray("4611686018427387904"),
                                    QByteArray("9223372036854775807")}) {
        SCOPED_TRACE(length.toStdString());
        peer.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + length;
        peer.body = Envelope;
        for (bool get : {true, false}) {
            bool result = true;
            QString message;
            const std::optional<QJsonArray> rows =
                get ? dm.CallGetMethod(Method::get_all_users, result, message)
                    : dm.CallPostMethod(Method::get_all_register_device, result, message, JsonBody().add("a", "b"));
            EXPECT_FALSE(rows.has_value());
            EXPECT_FALSE(result);
            // The envelope arrived whole, but the reply as announced did not: it is not read.
            EXPECT_EQ(message, HungUp.arg(peer.baseUrl()));
        }
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(GatewayReplySizeTest, BodyOfTheAnnouncedLengthIsReadWhole)
{
    // Beyond the part of the buffer set aside up front, so the buffer has to grow as bytes come.
    const qint64 padding = 80 * 1024 * 1024;
    peer.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                QByteArray::number(Envelope.size() + padding);
    peer.body = Envelope;
    peer.filler = padding;   // blanks after the envelope are still JSON
    bool result = false;
    QString message;
    const std::optional<QJsonArray> rows = dm.CallGetMethod(Method::get_all_users, result, message);
    EXPECT_TRUE(result);
    EXPECT_EQ(message, "ok");
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->isEmpty());
}

#ifdef __linux__
qint64 addressSpaceInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

TEST_F(GatewayReplySizeTest, BodyLargerThanTheMemoryAvailableFailsTheCallWithAMessage)
{
    const qint64 inUse = addressSpaceInUse();
    ASSERT_GT(inUse, 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // A few hundred MiB more than the process holds now, and a reply that would need gigabytes.
    const qint64 allowed = inUse + qint64(320) * 1024 * 1024;
    if (before.rlim_max != RLIM_INFINITY && rlim_t(allowed) > before.rlim_max)
        GTEST_SKIP() << "address space limit already below what the test needs";
    peer.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 8589934592";
    peer.body = "[";
    peer.filler = qint64(8) * 1024 * 1024 * 1024 - 1;

    rlimit limited = before;
    limited.rlim_cur = rlim_t(allowed);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    bool result = true;
    QString message;
    const std::optional<QJsonArray> rows = dm.CallGetMethod(Method::get_all_users, result, message);
    setrlimit(RLIMIT_AS, &before);

    EXPECT_FALSE(rows.has_value());
    EXPECT_FALSE(result);
    EXPECT_EQ(message, TooLarge);
    EXPECT_TRUE(boxes.isEmpty());
    // And the gateway is usable again.
    peer.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                QByteArray::number(Envelope.size());
    peer.body = Envelope;
    peer.filler = 0;
    dm.CallGetMethod(Method::get_all_users, result, message);
    EXPECT_TRUE(result);
}
#endif
}  // namespace
