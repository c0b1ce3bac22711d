// nemora-call's argument handling and output, run in-process against the scripted server.
#include "NemoraCall.h"
#include "MSGs.h"
#include "QtPrinters.h"
#include "ScriptedHttpServer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The exit status and everything written to the two streams by one run.
struct CallOutput {
    int status;
    QString out;
    QString err;
};

// Runs the tool in-process, with QStrings standing in for stdout and stderr.
CallOutput run(const QStringList& args)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runNemoraCall(args, outStream, errStream);
    // The streams are flushed before the strings are copied, so buffered text is not lost.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

ScriptedReply reply(int status, const QByteArray& reason, const QByteArray& body)
{
    ScriptedReply r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    return r;
}

// Exit status is 0 when the reply's result is true, 1 when it is false, and 2 on a reader error.
// Output is three lines, "result:", "message:" and "data:", with "none" when there are no rows.
TEST(NemoraCall, PrintsTheOutcomeOfOneCall)
{
    ScriptedHttpServer server;
    const QString base = server.baseUrl();
    struct Case {
        const char* name;
        QStringList args;
        ScriptedReply served;
        int status;
        QString out;
        QByteArray verb, path, body;
    };
    const QByteArray rows = R"([{"UserID":"7","loginCount":3}])";
    // The base address may be given as "--base X" or "--base=X". Calls are POST by default; --get
    // sends a GET with an empty body, and --no-rows prints none even when the reply holds rows.
    // Without a body argument, "{}" is sent. CR and LF in the message are printed escaped, so the
    // output stays three lines. On a 500 reply the server's text becomes the message.
    const QList<Case> cases = {
        {"POST with rows", {"--base", base, "user_login", R"({"user_name":"u","password":"p"})"},
         reply(200, "OK", ScriptedHttpServer::envelope("1", "ok", rows)), 0,
         "result: true\nmessage: ok\ndata: " + QString::fromUtf8(rows) + "\n", "POST", "/ws/user_login",
         R"({"user_name":"u","password":"p"})"},
        {"body keys keep the order written", {"--base=" + base, "get_all_register_device", R"({"to_Date":"b", "from_date":"a"})"},
         reply(200, "OK", ScriptedHttpServer::envelope("0", "none found", "[]")), 1,
         "result: false\nmessage: none found\ndata: none\n", "POST", "/ws/get_all_register_device",
         R"({"to_Date":"b","from_date":"a"})"},
        {"GET keeps rows on failure", {"--get", "--base", base, "get_all_users"},
         reply(200, "OK", ScriptedHttpServer::envelope("0", "partial", rows)), 1,
         "result: false\nmessage: partial\ndata: " + QString::fromUtf8(rows) + "\n", "GET", "/ws/get_all_users", ""},
        {"no rows, empty body", {"--no-rows", "--base", base, "delete_device"},
         reply(200, "OK", ScriptedHttpServer::envelope("1", "deleted", rows)), 0,
         "result: true\nmessage: deleted\ndata: none\n", "POST", "/ws/delete_device", "{}"},
        {"line breaks of the message", {"--base", base, "delete_user", R"({"user_id":"1"})"},
         reply(200, "OK", ScriptedHttpServer::envelope("0", "one\r\ntwo", "[]")), 1,
         "result: false\nmessage: one\\r\\ntwo\ndata: none\n", "POST", "/ws/delete_user", R"({"user_id":"1"})"},
        {"server text of a 5xx as the message", {"--base", base, "edit_user", "{}"},
         reply(500, "Internal Server Error", "line 1\nline 2"), 1,
         "result: false\nmessage: line 1\\nline 2\ndata: none\n", "POST", "/ws/edit_user", "{}"},
        {"reader error", {"--base", base, "user_login", "{}"},
         reply(200, "OK", R"({"settings":{"success":"1","message":"ok"}})"), 2, "error: field \"data\" not found\n",
         "POST", "/ws/user_login", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded requests and queued replies, so each case sees exactly its own
        // single request.
        server.clear();
        server.enqueue(c.served);
        const CallOutput r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        // stderr stays empty even for status 2: the reader error is printed on stdout as an
        // "error:" line.
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().at(0).verb, c.verb);
        EXPECT_EQ(server.requests().at(0).path, c.path);
        EXPECT_EQ(server.requests().at(0).body, c.body);
    }
}

// During the run, the caller's message-box presenter sees nothing, even for a 500 reply.
// ShowErrorBox still reaches it afterwards, so the run neither uses the presenter nor replaces it.
TEST(NemoraCall, LeavesTheInstalledPresenterInPlace)
{
    ScriptedHttpServer server;
    int seen = 0;
    ScopedSeam countBoxes(MessagePresenterSeam(), [&seen](const MessageBoxRequest&) {
        ++seen;
        return int(mrOk);
    });
    server.enqueue(reply(500, "Internal Server Error", "x"));
    run({"--base", server.baseUrl(), "edit_user"});
    EXPECT_EQ(seen, 0);
    ShowErrorBox("after");
    EXPECT_EQ(seen, 1);
}

TEST(NemoraCall, NoServerListening)
{
    quint16 closedPort = 0;
    {
        ScriptedHttpServer gone;
        // The port comes from a server destroyed at the end of this block, so no server is
        // listening there when the call is made.
        closedPort = gone.port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/ws/").arg(closedPort);
    const CallOutput r = run({"--base", address, "user_login"});
    EXPECT_EQ(r.status, 1);
    // The gateway's connection-failure text, formatted with the address, becomes the message; its
    // CR LF is printed escaped.
    EXPECT_EQ(r.out, QStringLiteral("result: false\nmessage: ارتباط با سرور در نشانی %1 برقرار نشد\\r\\nلطفا روشن بودن "
                                    "سرور و درستی نشانی آن را بررسی نمایید\ndata: none\n")
                         .arg(address));
}

TEST(NemoraCall, BadUsage)
{
    ScriptedHttpServer server;
    const QString base = server.baseUrl();
    // Each case must be refused: no method, --base with no value, --get together with --no-rows,
    // an unknown option, a body that is not an object or is broken, a body given with --get, an
    // extra argument, and a method name containing "?" or "/".
    const QList<QStringList> cases = {
        {},
        {"--base", base},
        {"--base"},
        {"--base", base, "--get", "--no-rows", "get_all_users"},
        {"--bogus", "user_login"},
        {"--base", base, "user_login", "[1]"},
        {"--base", base, "user_login", "{\"a\":"},
        {"--base", base, "--get", "get_all_users", "{}"},
        {"--base", base, "user_login", "{}", "extra"},
        {"--base", base, "user_login?x=1"},
        {"--base", base, "../user_login"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CallOutput r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Every refusal exits with 2, prints nothing on stdout and puts the full usage text on
        // stderr.
        EXPECT_TRUE(r.err.contains(nemoraCallUsage()));
    }
    // Checked once after all the cases: no refused run sent any request.
    EXPECT_TRUE(server.requests().isEmpty());
}
}  // namespace
