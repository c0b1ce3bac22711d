// A call that takes long: after a moment the window shows what it waits for and how much has
// arrived, the cancel button ends the call as a failure that says so, and what the person
// clicked elsewhere meanwhile is held and happens after the call, not lost.
#include "WaitDisplay.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A server on 127.0.0.1 that announces a body of `length` bytes and then drips it, one byte per
// tick, or answers at once.
class DrippingPeer : public QObject {
public:
    // Listening on port 0 lets the system choose a free port, and base() reads that port back for
    // the client.
    explicit DrippingPeer(int length, bool drip) : m_length(length), m_drip(drip)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                // One request may arrive in several readyRead signals; the property makes sure the
                // reply is written only once per connection.
                if (socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                const QByteArray body = QByteArray(R"({"settings":{"success":"1","message":""},"data":[]})");
                // When dripping, the body is padded with spaces up to m_length, so the announced
                // Content-Length equals m_length, for example 100000. The display then reports
                // this total as the size of the reply.
                const QByteArray padded = m_drip ? body + QByteArray(m_length - body.size(), ' ') : body;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(padded.size()) + "\r\n\r\n");
                if (!m_drip) {
                    socket->write(padded);
                    return;
                }
                auto* timer = new QTimer(socket);
                timer->setInterval(20);
                // One byte goes out every 20 ms, so 100000 bytes would take about 2000 s and the
                // call can only end by being cancelled. The timer is a child of the socket and is
                // destroyed with it.
                QObject::connect(timer, &QTimer::timeout, socket, [socket, padded, sent = 0]() mutable {
                    if (sent < padded.size())
                        socket->write(padded.mid(sent++, 1));
                });
                timer->start();
            });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/ws/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    int m_length;
    bool m_drip;
};

}  // namespace

TEST(WaitDisplay, ShowsTheWaitAndCancelsItWhileOtherInputWaitsItsTurn)
{
    DrippingPeer peer(100000, true);
    TDm dm;
    dm.setBaseAddress(peer.base());
    std::unique_ptr<WaitDisplay> display(WaitDisplay::Install(dm, 150));

    QWidget other;
    auto* button = new QPushButton(QStringLiteral("other"), &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    QString method, bytes;
    bool shownDuringCall = false;
    int clicksDuringCall = -1;
    // The single shot fires while CallPostMethod is still waiting, because that call keeps
    // processing events until it ends. The 600 ms check falls well after the 150 given to Install.
    QTimer::singleShot(600, [&] {
        shownDuringCall = display->isVisible();
        method = display->findChild<QLabel*>("lblWaitMethod")->text();
        bytes = display->findChild<QLabel*>("lblWaitBytes")->text();
        QTest::mouseClick(button, Qt::LeftButton);   // held while the call waits
        clicksDuringCall = clicks;
        QTest::mouseClick(display->findChild<QPushButton*>("btnWaitCancel"), Qt::LeftButton);
    });
    // aResult starts as true, so a false result afterwards shows that the cancel set it.
    bool aResult = true;
    QString aMessage;
    dm.CallPostMethod(QStringLiteral("get_all_log_devices_of_user"), aResult, aMessage, JsonBody().add("user_id", "u"));

    EXPECT_TRUE(shownDuringCall);
    EXPECT_EQ(method, QStringLiteral("درخواست: get_all_log_devices_of_user"));
    EXPECT_TRUE(bytes.startsWith(QStringLiteral("دریافت شده: "))) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(QStringLiteral(" از 97 KB"))) << bytes.toStdString();
    // The click was made during the call but has not been counted yet; it is counted after the
    // call returns.
    EXPECT_EQ(clicksDuringCall, 0);
    EXPECT_FALSE(aResult);
    EXPECT_EQ(aMessage, QStringLiteral("انتظار برای پاسخ سرور به درخواست کاربر لغو شد\r\nدرخواست: get_all_log_devices_of_user"));
    EXPECT_FALSE(display->isVisible());
    EXPECT_FALSE(dm.isBusy());
    // The click given during the wait happens now.
    EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks == 1; }, 2000));

    // The next call goes through as usual.
    DrippingPeer quick(0, false);
    dm.setBaseAddress(quick.base());
    // aResult is still false from the cancelled call, so true here shows that this call set it.
    dm.CallPostMethod(QStringLiteral("get_all_users"), aResult, aMessage, JsonBody());
    EXPECT_TRUE(aResult);
}

TEST(WaitDisplay, AQuickCallShowsNothing)
{
    DrippingPeer peer(0, false);
    TDm dm;
    dm.setBaseAddress(peer.base());
    std::unique_ptr<WaitDisplay> display(WaitDisplay::Install(dm, 1000));
    bool shown = false;
    // The hook records whether the display was visible at any progress report during the call, not
    // just at its end.
    dm.setProgressHook([&](const TDm::WaitProgress&) { shown = shown || display->isVisible(); });
    bool aResult = false;
    QString aMessage;
    dm.CallPostMethod(QStringLiteral("user_login"), aResult, aMessage, JsonBody());
    EXPECT_TRUE(aResult);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(display->isVisible());
}

TEST(WaitDisplay, SizesReadAsAPersonReadsThem)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 بایت"}, {1023, "1023 بایت"}, {1024, "1 KB"}, {1536000, "1.5 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(WaitDisplay::SizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(WaitDisplay, WorkOfTheProgramShowsWhatItWritesAndItsRows)
{
    TDm dm;
    WaitDisplay display(dm);
    const auto label = [&display](const char* name) { return display.findChild<QLabel*>(QLatin1String(name))->text(); };
    // The fields are the name, the count done, the total and a flag. When the flag is true, the
    // captions describe program work (a file and its rows) instead of a server call.
    display.progress({QStringLiteral("All_Device_Logs 14030105.xlsx"), 12345, 1000000, true});
    EXPECT_EQ(label("lblWaitCaption"), QStringLiteral("در حال ایجاد فایل اکسل"));
    EXPECT_EQ(label("lblWaitMethod"), QStringLiteral("فایل: All_Device_Logs 14030105.xlsx"));
    EXPECT_EQ(label("lblWaitBytes"), QStringLiteral("ردیف نوشته شده: 12,345 از 1,000,000"));
    auto* bar = display.findChild<QProgressBar*>(QStringLiteral("prgWait"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    // Scaling to per-mille keeps the check independent of the bar's own range: 12345 × 1000 /
    // 1000000 is 12 in integer arithmetic.
    EXPECT_EQ(bar->value() * 1000 / bar->maximum(), 12);   // 12,345 of 1,000,000: 1.2 %
    // The next call's wait reads as a call's again.
    display.progress({QStringLiteral("get_all_log_devices_of_user"), 2048, -1});
    EXPECT_EQ(label("lblWaitCaption"), QStringLiteral("در انتظار پاسخ سرور"));
    EXPECT_EQ(label("lblWaitMethod"), QStringLiteral("درخواست: get_all_log_devices_of_user"));
    EXPECT_TRUE(bar->isHidden());   // the reply's size is not known: no bar
}
