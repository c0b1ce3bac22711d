// What the gateway sends, and how it keeps calls from overlapping.
#include "MSGs.h"
#include "untDm.h"
#include "QtPrinters.h"
#include "ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString Persian = QStringLiteral("وضعیت کنتور");

// Each test gets its own scripted server and a new TDm, so recorded requests, queued replies and
// the busy state never carry over from one test to the next.
class GatewayRequestTest : public ::testing::Test {
protected:
    // Every call goes to the local scripted server only because of this line; without it the calls
    // would go to the default ServerBaseAddress checked in BaseAddressAndCatalogue.
    void SetUp() override { dm.setBaseAddress(server.baseUrl()); }

    ScriptedHttpServer server;
    TDm dm;
};

// Needs no server: it pins the built-in defaults (port 3500 under /ws/, a timeout of 120000 ms,
// which is two minutes) and the method catalogue.
TEST(GatewayNames, BaseAddressAndCatalogue)
{
    EXPECT_TRUE(ServerBaseAddress.startsWith("http://"));
    EXPECT_TRUE(ServerBaseAddress.endsWith(":3500/ws/"));
    EXPECT_EQ(TDm().baseAddress(), ServerBaseAddress);
    EXPECT_EQ(TDm().timeoutMs(), 120000);

    const QStringList& names = MethodCatalogue();
    ASSERT_EQ(names.size(), 37);
    // A size of 37 in the set as well as in the list means no name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 37);
    EXPECT_EQ(names.first(), Method::user_login);
    EXPECT_EQ(names.last(), Method::edit_user);
    // Fixed indexes pin the catalogue's order, so inserting or moving a name before position 33
    // fails here even when the count still holds.
    EXPECT_EQ(names.indexOf(Method::set_defult_device_setting), 21);
    EXPECT_EQ(names.indexOf(Method::get_all_organisation), 26);
    EXPECT_EQ(names.indexOf(Method::get_all_users), 33);
    // A method constant is the literal path segment: the path checks below expect "/ws/" followed
    // by exactly this text.
    EXPECT_EQ(Method::get_all_register_device, "get_all_register_device");
}

TEST_F(GatewayRequestTest, PostSendsTheBodyInOrderAsUtf8Json)
{
    server.enqueueEnvelope("1", "ok");
    // The keys are deliberately not in alphabetical order, and the values cover string, int,
    // qint64, bool and double, so the exact body comparison below shows both that insertion order
    // is kept and how each type is written.
    const JsonBody body = JsonBody()
                              .add("serial", Persian)
                              .add("solenoid_valve", "55")
                              .add("openness_percent", 50)
                              .add("send_data_time", qint64(5184000))
                              .add("sended", false)
                              .add("latitude", 35.5);
    bool result = false;
    QString message;
    dm.CallPostMethodWithOutResult(Method::set_new_device_setting, result, message, body);
    EXPECT_TRUE(result);

    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests().at(0);
    EXPECT_EQ(request.verb, "POST");
    EXPECT_EQ(request.path, "/ws/set_new_device_setting");
    EXPECT_EQ(request.headers.value("accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(request.headers.value("accept-charset"), "utf-8, *;q=0.8");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.body, "{\"serial\":\"" + Persian.toUtf8() +
                                "\",\"solenoid_valve\":\"55\",\"openness_percent\":50,"
                                "\"send_data_time\":5184000,\"sended\":false,\"latitude\":35.5}");
    // Parsing the sent bytes back confirms that the raw UTF-8 decodes to the same text and that
    // false and 50 went out as a JSON boolean and a JSON number, not as strings.
    const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(sent.value("serial").toString(), Persian);
    EXPECT_TRUE(sent.value("sended").isBool());
    EXPECT_TRUE(sent.value("openness_percent").isDouble());
}

// A POST with a body comes first, so the GET can be checked for any body or Content-Type left over
// from the call before it.
TEST_F(GatewayRequestTest, GetSendsNoBodyAndNothingLeaksFromTheCallBefore)
{
    server.enqueueEnvelope("1", "ok");
    server.enqueueEnvelope("1", "ok");
    bool result = false;
    QString message;
    dm.CallPostMethod(Method::user_login, result, message, JsonBody().add("user_name", "a").add("password", "b"));
    dm.CallGetMethod(Method::get_all_users, result, message);

    ASSERT_EQ(server.requests().size(), 2);
    const RecordedRequest& request = server.requests().at(1);
    EXPECT_EQ(request.verb, "GET");
    EXPECT_EQ(request.path, "/ws/get_all_users");
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_FALSE(request.headers.contains("content-type"));
    // The default of "0" lets the test pass whether the GET has no Content-Length header at all or
    // one of zero.
    EXPECT_EQ(request.headers.value("content-length", "0"), "0");
    EXPECT_EQ(request.headers.value("accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(request.headers.value("accept-charset"), "utf-8, *;q=0.8");
}

TEST_F(GatewayRequestTest, NoCookieIsKeptFromOneCallToTheNext)
{
    ScriptedReply login;
    login.body = ScriptedHttpServer::envelope("1", "ok", "[]");
    // Both cookies would match the later paths, and the second lasts 86400 s (one day), so a
    // cookie jar kept across calls would send them back.
    login.extraHeaders = {{"Set-Cookie", "session=abc; Path=/"},
                          {"Set-Cookie", "remember=1; Path=/ws/; Max-Age=86400"}};
    server.enqueue(login);
    server.enqueueEnvelope("1", "ok");
    server.enqueueEnvelope("1", "ok");
    bool result = false;
    QString message;
    dm.CallPostMethod(Method::user_login, result, message, JsonBody().add("user_name", "a").add("password", "b"));
    dm.CallGetMethod(Method::get_all_users, result, message);
    dm.CallPostMethodWithOutResult(Method::user_login, result, message, JsonBody().add("user_name", "c"));

    ASSERT_EQ(server.requests().size(), 3);
    // The first request is included, and on failure the path and any cookie value sent are
    // printed.
    for (const RecordedRequest& request : server.requests())
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString() << ": "
                                                         << request.headers.value("cookie").toStdString();
}

TEST_F(GatewayRequestTest, RedirectsAreFollowed)
{
    // A 302 with a relative Location: the gateway must make a second request to /ws/moved_here and
    // return that reply's message and its one row.
    ScriptedReply moved;
    moved.status = 302;
    moved.reason = "Found";
    moved.extraHeaders = {{"Location", "/ws/moved_here"}};
    server.enqueue(moved);
    server.enqueueEnvelope("1", "there", "[{\"a\":\"1\"}]");
    bool result = false;
    QString message;
    const std::optional<QJsonArray> rows = dm.CallGetMethod(Method::get_all_organisation, result, message);
    EXPECT_TRUE(result);
    EXPECT_EQ(message, "there");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1);
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().at(1).path, "/ws/moved_here");
}

// A call made while another waits is refused without sending anything.
TEST_F(GatewayRequestTest, SecondCallWhileWaitingIsRefused)
{
    ScriptedReply slow;
    slow.body = ScriptedHttpServer::envelope("1", "first", "[]");
    // 300 ms keeps the first call waiting long enough for both the busy hook and the 50 ms timer
    // to fire while it waits.
    slow.delayMs = 300;
    server.enqueue(slow);
    // This reply must stay unsent; finding it still queued at the end proves that the refused
    // calls never reached the server.
    server.enqueueEnvelope("1", "should not be asked for");

    // Every field starts with the opposite of the expected outcome, so the checks show that a
    // refused call sets result to false, leaves message untouched and returns no rows.
    struct Attempt {
        bool busy = false;
        bool result = true;
        QString message = "<untouched>";
        bool rows = true;
    };
    Attempt fromHook, fromTimer;
    QList<bool> hookCalls;
    // The nested call is made only on the first notification, so it is attempted exactly once,
    // while the outer call is waiting.
    dm.setBusyHook([&](bool waiting) {
        hookCalls.append(waiting);
        if (waiting && hookCalls.size() == 1) {
            fromHook.busy = dm.isBusy();
            fromHook.rows = dm.CallGetMethod(Method::get_all_users, fromHook.result, fromHook.message).has_value();
        }
    });
    // This fires during the wait, which shows that the wait runs timers and that a call started
    // from a timer is refused as well.
    QTimer::singleShot(50, [&] {
        fromTimer.busy = dm.isBusy();
        dm.CallPostMethodWithOutResult(Method::delete_user, fromTimer.result, fromTimer.message,
                                       JsonBody().add("user_id", "1"));
    });

    bool result = false;
    QString message;
    const std::optional<QJsonArray> rows =
        dm.CallPostMethod(Method::user_login, result, message, JsonBody().add("user_name", "a"));
    EXPECT_TRUE(result);
    EXPECT_EQ(message, "first");
    EXPECT_TRUE(rows.has_value());

    for (const Attempt* a : {&fromHook, &fromTimer}) {
        EXPECT_TRUE(a->busy);
        EXPECT_FALSE(a->result);
        EXPECT_EQ(a->message, "<untouched>");
    }
    EXPECT_FALSE(fromHook.rows);
    // Exactly one start and one end notification: the refused calls did not toggle the busy state.
    EXPECT_EQ(hookCalls, (QList<bool>{true, false}));
    EXPECT_FALSE(dm.isBusy());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().at(0).path, "/ws/user_login");
    EXPECT_EQ(server.pendingReplies(), 1);
}

// The first result is read only after the second call returns, so the returned rows must not share
// storage that the next call overwrites.
TEST_F(GatewayRequestTest, ReturnedRowsOutliveTheNextCall)
{
    server.enqueueEnvelope("1", "a", R"([{"n":"1"}])");
    server.enqueueEnvelope("1", "b", R"([{"n":"2"}])");
    bool result = false;
    QString message;
    const std::optional<QJsonArray> first = dm.CallPostMethod(Method::user_login, result, message, JsonBody());
    const std::optional<QJsonArray> second = dm.CallPostMethod(Method::user_login, result, message, JsonBody());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ReadJsonField::AsString(first->at(0), "n"), "1");
    EXPECT_EQ(ReadJsonField::AsString(second->at(0), "n"), "2");
}

TEST(GatewayInstance, CreateDmMakesOneGateway)
{
    TDm& first = CreateDm();
    // CreateDm sets the global Dm to the object it returns, and calling it again gives back that
    // same object rather than a new gateway.
    EXPECT_EQ(&first, Dm);
    EXPECT_EQ(&CreateDm(), &first);
}
}  // namespace
