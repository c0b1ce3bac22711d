// The gateway's failure decision and envelope reading, against the scripted server.
#include "MSGs.h"
#include "untDm.h"
#include "QtPrinters.h"
#include "ScriptedHttpServer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Expected user messages, compared verbatim with what the gateway returns.
const QString NoNetwork = QStringLiteral("ارتباط با شبکه قطع است") + QStringLiteral("\r\n") + QStringLiteral("لطفا تنظیمات اینترنت را بررسی نمایید");
const QString ServerTrouble = QStringLiteral("سرور موقتا با اشکال مواجه است ");
const QString Unreadable = QStringLiteral("پاسخ سرور قابل خواندن نیست");
// %1: the base address the call went to.
const QString Unreachable = QStringLiteral("ارتباط با سرور در نشانی %1 برقرار نشد\r\nلطفا روشن بودن سرور و درستی نشانی آن را بررسی نمایید");
// %1 is the base address, as in Unreachable.
const QString NoAnswer = QStringLiteral("سرور در نشانی %1 در زمان مقرر پاسخ نداد");
const QString HungUp = QStringLiteral("سرور در نشانی %1 بدون پاسخ کامل ارتباط را قطع کرد");
// Put into the message before a call, so a case can tell that the gateway never wrote to it.
const QString Untouched = QStringLiteral("<untouched>");
// Two rows served inside success envelopes. Rows come back re-serialised as compact JSON, so this
// text must stay compact to compare equal.
const QByteArray Rows = R"([{"SerialNumber":"123456789012345"},{"SerialNumber":"000000000000001"}])";

// The gateway entry point that call() uses: Get and Post return rows, while PostNoRows returns
// none.
enum class Op { Get, Post, PostNoRows };

// Builds a scripted reply from a status, a reason phrase and a raw body.
ScriptedReply reply(int status, const QByteArray& reason, const QByteArray& body)
{
    ScriptedReply r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    return r;
}

// Wraps success, message and data in the server's envelope; the data defaults to the two Rows.
QByteArray envelope(const QString& success, const QString& message, const QByteArray& data = Rows)
{
    return ScriptedHttpServer::envelope(success, message, data);
}

// Each test points a fresh TDm at its own scripted server. The message presenter is replaced with
// one that records every box and answers mrOk, so a box the gateway tried to show would be counted
// instead of blocking. TearDown restores the previous presenter.
class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.setBaseAddress(server.baseUrl());
        previous = MessagePresenterSeam().install([this](const MessageBoxRequest& box) {
            boxes.append(box);
            return int(mrOk);
        });
    }
    void TearDown() override { MessagePresenterSeam().install(previous); }

    // Makes one call of the chosen kind with the same serial body. PostNoRows gives nullopt
    // because that entry point returns no rows.
    std::optional<QJsonArray> call(Op op, bool& result, QString& message)
    {
        const JsonBody body = JsonBody().add("serial", "123456789012345");
        switch (op) {
        case Op::Get: return dm.CallGetMethod(Method::get_all_users, result, message);
        case Op::Post: return dm.CallPostMethod(Method::get_last_log_by_serial, result, message, body);
        case Op::PostNoRows: dm.CallPostMethodWithOutResult(Method::delete_device, result, message, body); break;
        }
        return std::nullopt;
    }

    ScriptedHttpServer server;
    TDm dm;
    QList<MessageBoxRequest> boxes;
    MessagePresenter previous;
};

// One served reply and the result, message and rows that the gateway must produce from it.
struct OutcomeCase {
    const char* name;
    ScriptedReply served;
    Op op;
    bool result;
    QString message;
    QByteArray data;        // compact JSON of the rows returned, or empty for none
};

// The order of decisions, case by case. A 503 gives NoNetwork. Any other status of 500 or more
// gives the raw body, or ServerTrouble when the body is empty. Below 500 the envelope decides.
// Success is true only for the string "1" or the number 1. A body that is not JSON gives
// Unreadable. On failure, GET keeps the rows while POST drops them.
TEST_F(GatewayTest, OutcomeOfEachKindOfReply)
{
    const QByteArray fullEnvelope = envelope("1", "ok");
    const QList<OutcomeCase> cases = {
        // The 503 test comes first, even over a complete successful envelope, and the status code
        // alone decides it, whatever the reason phrase.
        {"503 with envelope, POST", reply(503, "Service Unavailable", fullEnvelope), Op::Post, false, NoNetwork, {}},
        {"503 with envelope, GET", reply(503, "Service Unavailable", fullEnvelope), Op::Get, false, NoNetwork, {}},
        {"503 empty", reply(503, "Service Unavailable", {}), Op::PostNoRows, false, NoNetwork, {}},
        {"503 nginx reason with body", reply(503, "Service Temporarily Unavailable", "try later"), Op::Post, false,
         NoNetwork, {}},
        {"503 other reason, empty", reply(503, "Busy", {}), Op::Get, false, NoNetwork, {}},
        {"503 without reason", reply(503, "", {}), Op::PostNoRows, false, NoNetwork, {}},
        // A 5xx body comes back raw as the message, never read as an envelope.
        {"500 with envelope body", reply(500, "Internal Server Error", fullEnvelope), Op::Get, false,
         QString::fromUtf8(fullEnvelope), {}},
        {"599 with text body", reply(599, "Whatever", "boom"), Op::PostNoRows, false, "boom", {}},
        {"502 with Persian body", reply(502, "Bad Gateway", "سرور در دسترس نیست"), Op::Post, false,
         "سرور در دسترس نیست", {}},
        {"500 empty, Internal Server Error", reply(500, "Internal Server Error", {}), Op::Post, false, ServerTrouble,
         {}},
        {"500 empty, other reason", reply(500, "Oops", {}), Op::Post, false, ServerTrouble, {}},
        {"502 empty", reply(502, "Bad Gateway", {}), Op::Get, false, ServerTrouble, {}},
        // Below 500 the body is an envelope like any other.
        {"400 envelope failure", reply(400, "Bad Request", envelope("0", "bad serial", "[]")), Op::Post, false,
         "bad serial", {}},
        {"404 envelope success", reply(404, "Not Found", envelope("1", "found")), Op::Post, true, "found", Rows},
        {"200 text with Service Unavailable reason", reply(200, "Service Unavailable", envelope("1", "fine")),
         Op::PostNoRows, true, "fine", {}},
        {"GET failure keeps rows", reply(200, "OK", envelope("0", "partial")), Op::Get, false, "partial", Rows},
        {"POST failure drops rows", reply(200, "OK", envelope("0", "no")), Op::Post, false, "no", {}},
        {"POST success", reply(200, "OK", envelope("1", "ok")), Op::Post, true, "ok", Rows},
        {"GET success", reply(200, "OK", envelope("1", "ok")), Op::Get, true, "ok", Rows},
        {"no rows success", reply(200, "OK", envelope("1", "done")), Op::PostNoRows, true, "done", {}},
        {"success 01", reply(200, "OK", envelope("01", "m")), Op::Post, false, "m", {}},
        {"success true", reply(200, "OK", envelope("true", "m")), Op::Post, false, "m", {}},
        {"success blank 1", reply(200, "OK", envelope(" 1", "m")), Op::Post, false, "m", {}},
        {"success as number 1", reply(200, "OK", R"({"settings":{"success":1,"message":"n"},"data":[]})"), Op::Post,
         true, "n", "[]"},
        {"Persian message", reply(200, "OK", envelope("0", "وضعیت کنتور")), Op::PostNoRows, false, "وضعیت کنتور", {}},
        {"body not JSON", reply(200, "OK", "<html>down</html>"), Op::Get, false, Unreadable, {}},
        {"body truncated JSON", reply(200, "OK", R"({"settings":{"success":"1")"), Op::Post, false, Unreadable, {}},
        {"body empty", reply(200, "OK", {}), Op::Post, false, Unreadable, {}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        boxes.clear();
        server.enqueue(c.served);
        // Result starts opposite to the expected value, so a gateway that never sets it fails the
        // check.
        bool result = !c.result;
        QString message;
        const std::optional<QJsonArray> rows = call(c.op, result, message);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(message, c.message);
        // The gateway shows nothing itself: the caller's one error box carries the message.
        EXPECT_TRUE(boxes.isEmpty());
        // Empty expected data means no rows at all, which is not the same as an empty array.
        if (c.data.isEmpty())
            EXPECT_FALSE(rows.has_value());
        else
            EXPECT_EQ(rows ? QJsonDocument(*rows).toJson(QJsonDocument::Compact) : QByteArray("none"), c.data);
        // Each call sends exactly one request; nothing is retried.
        EXPECT_EQ(server.requests().size(), 1);
    }
}

// A malformed envelope, the JsonFieldError text expected from it, and the result and message the
// gateway had written before raising.
struct RaiseCase {
    const char* name;
    QByteArray body;
    Op op;
    const char* error;      // empty: the call must not raise
    bool resultSoFar;
    QString messageSoFar;
};

// The result is set false before reading starts. After that, settings, success, message and data
// are read in that order, so each case shows how far the gateway got before a missing or mistyped
// key raised. A POST that failed does not read data, while a GET does.
TEST_F(GatewayTest, MissingOrMistypedEnvelopeKeysRaise)
{
    const QList<RaiseCase> cases = {
        {"success without data, rows wanted", R"({"settings":{"success":"1","message":"ok"}})", Op::Post,
         R"(field "data" not found)", true, "ok"},
        {"success without data, no rows wanted", R"({"settings":{"success":"1","message":"ok"}})", Op::PostNoRows, "",
         true, "ok"},
        {"failure without data, POST reads nothing more", R"({"settings":{"success":"0","message":"no"}})", Op::Post,
         "", false, "no"},
        {"failure without data, GET still reads it", R"({"settings":{"success":"0","message":"no"}})", Op::Get,
         R"(field "data" not found)", false, "no"},
        {"data not an array", R"({"settings":{"success":"1","message":"ok"},"data":{}})", Op::Get,
         R"(field "data": cannot read object as array)", true, "ok"},
        {"settings missing", R"({"data":[]})", Op::PostNoRows, R"(field "settings" not found)", false, Untouched},
        {"settings not an object", R"({"settings":"1","data":[]})", Op::Post,
         R"(field "success": cannot read from string (not an object))", false, Untouched},
        {"message missing", R"({"settings":{"success":"1"},"data":[]})", Op::Post, R"(field "message" not found)",
         true, Untouched},
        {"success missing", R"({"settings":{"message":"m"},"data":[]})", Op::Post, R"(field "success" not found)",
         false, Untouched},
        {"success null", R"({"settings":{"success":null,"message":"m"},"data":[]})", Op::Post,
         R"(field "success": cannot read null as string)", false, Untouched},
        {"root is an array", R"([{"settings":{}}])", Op::Get,
         R"(field "settings": cannot read from array (not an object))", false, Untouched},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.enqueue(reply(200, "OK", c.body));
        bool result = !c.resultSoFar;
        QString message = Untouched;
        QString raised;
        try {
            call(c.op, result, message);
        } catch (const JsonFieldError& error) {
            raised = QString::fromStdString(error.what());
        }
        EXPECT_EQ(raised, QString::fromUtf8(c.error));
        EXPECT_EQ(result, c.resultSoFar);
        EXPECT_EQ(message, c.messageSoFar);
        // The gateway leaves its busy state even when reading the envelope raises.
        EXPECT_FALSE(dm.isBusy());
    }
}

// Transport faults return no rows and a false result. The message names the kind of fault and the
// address, and no box is shown.
TEST_F(GatewayTest, TransportFailuresSayWhatFailedAndWhere)
{
    struct Case {
        const char* name;
        ScriptedReply served;
        QString message;
    };
    ScriptedReply slow = reply(200, "OK", envelope("1", "late"));
    slow.delayMs = 3000;
    ScriptedReply dropped;
    dropped.dropConnection = true;
    // A 300 ms time-out against a reply delayed by 3000 ms reaches the time-out path quickly.
    dm.setTimeoutMs(300);
    const QString address = server.baseUrl();
    for (const Case& c : {Case{"slower than the time-out", slow, NoAnswer.arg(address)},
                          Case{"connection dropped unanswered", dropped, HungUp.arg(address)}}) {
        SCOPED_TRACE(c.name);
        server.clear();
        // Qt sends a request again when its connection closes before any reply; every attempt
        // meets the same fault.
        for (int attempt = 0; attempt < 4; ++attempt)
            server.enqueue(c.served);
        bool result = true;
        QString message;
        EXPECT_FALSE(call(Op::Post, result, message).has_value());
        EXPECT_FALSE(result);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(boxes.isEmpty());
    }
    // After a time-out the gateway is usable again.
    server.clear();
    server.enqueueEnvelope("1", "again");
    bool result = false;
    QString message;
    call(Op::PostNoRows, result, message);
    EXPECT_TRUE(result);
    EXPECT_EQ(message, "again");
}

// A server that has just been destroyed frees its port, so calls to that port find nothing
// listening. Every entry point then reports Unreachable with the address and returns no rows.
TEST_F(GatewayTest, NoServerListening)
{
    quint16 closedPort = 0;
    {
        ScriptedHttpServer gone;
        closedPort = gone.port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/ws/").arg(closedPort);
    dm.setBaseAddress(address);
    for (Op op : {Op::Get, Op::Post, Op::PostNoRows}) {
        bool result = true;
        QString message;
        EXPECT_FALSE(call(op, result, message).has_value());
        EXPECT_FALSE(result);
        EXPECT_EQ(message, Unreachable.arg(address));
    }
    EXPECT_TRUE(boxes.isEmpty());
}
}  // namespace
