// The streaming reader of replies must see exactly what the gateway and its readers see: each
// reply is read once by the gateway (over HTTP, rows read from its array) and once by the
// streaming reader, and the tables, flags, messages and raised errors must agree.

#include "ListReply.h"
#include "ListTable.h"
#include "untDm.h"
#include "ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QStringList>
#include <gtest/gtest.h>
#include <QTimer>
#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <random>

namespace {
// What the gateway tells the caller when a reply body is no JSON at all.
const QString Unreadable = QStringLiteral("پاسخ سرور قابل خواندن نیست");

QList<FieldDef> fields()
{
    return {{"T", FieldType::Text},    {"I", FieldType::Integer},  {"S", FieldType::SmallInt},
            {"L", FieldType::LargeInt}, {"F", FieldType::Float},    {"B", FieldType::Boolean},
            {"D", FieldType::DateTime}, {"N", FieldType::Text}};
}

RowReader reader()
{
    RowReader r;
    r.keys = {{"t", ReadAs::Text, "T"},    {"i", ReadAs::Integer, "I"}, {"s", ReadAs::SmallInt, "S"},
              {"l", ReadAs::LargeInt, "L"}, {"f", ReadAs::Float, "F"},   {"b", ReadAs::Boolean, "B"},
              {"d", ReadAs::DateTime, "D"}, {"n", ReadAs::Integer, "N"}};
    return r;
}

// Every row of vt with the SQLite type of each value, in table order.
QStringList dump(const ListTable& table)
{
    QStringList rows;
    table.select(QStringLiteral("SELECT * FROM vt ORDER BY rowid"), {}, [&](sqlite3_stmt* s) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const char* type = "?";
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: type = "i"; break;
            case SQLITE_FLOAT: type = "r"; break;
            case SQLITE_TEXT: type = "t"; break;
            case SQLITE_NULL: type = "null"; break;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            cells << QString::fromLatin1(type) + QLatin1Char(':') + QString::fromUtf8(text ? text : "");
        }
        rows << cells.join(QLatin1Char('|'));
    });
    return rows;
}

struct Outcome {
    bool json = true;   // false: the reply was not read as JSON
    bool result = false;
    QString message = QStringLiteral("untouched");
    QString error;      // what a raised JsonFieldError said
    QStringList table;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "json=" << o.json << " result=" << o.result << " message=" << o.message.toStdString()
               << " error=" << o.error.toStdString() << " table=[" << o.table.join(" / ").toStdString() << "]";
}

bool operator==(const Outcome& a, const Outcome& b)
{
    return a.json == b.json && a.result == b.result && a.message == b.message && a.error == b.error &&
           a.table == b.table;
}

class ReplyReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDm();
        Dm->setBaseAddress(m_server.baseUrl());
    }

    // The gateway's way: its call, then the rows of the array it returns.
    Outcome viaGateway(const QByteArray& body, bool get = false)
    {
        ScriptedReply reply;
        reply.body = body;
        m_server.enqueue(reply);
        Outcome o;
        ListTable table(fields());
        try {
            const std::optional<QJsonArray> data = get ? Dm->CallGetMethod(QStringLiteral("m"), o.result, o.message)
                                                       : Dm->CallPostMethod(QStringLiteral("m"), o.result, o.message,
                                                                            JsonBody());
            o.json = o.message != Unreadable;
            if (data && o.result)
                table.loadRows(*data, reader());
        } catch (const JsonFieldError& e) {
            o.error = QString::fromStdString(e.what());
        }
        o.table = dump(table);
        return o;
    }

    Outcome viaStream(const QByteArray& body, bool get = false)
    {
        Outcome o;
        ListTable table(fields());
        try {
            o.json = ReadReplyIntoTable(body, get, o.result, o.message, table, reader()) >= 0;
            if (!o.json)
                o.message = Unreadable;   // what the gateway adds when its reader finds no JSON
        } catch (const JsonFieldError& e) {
            o.error = QString::fromStdString(e.what());
        }
        o.table = dump(table);
        return o;
    }

    // The gateway's reading without the HTTP round trip, for the many bodies of the fuzz test:
    // its JSON tree, its envelope reading and the table's loading of the returned rows.
    Outcome viaTree(const QByteArray& body, bool get = false)
    {
        Outcome o;
        ListTable table(fields());
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (body.isEmpty() || error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray())) {
            o.json = false;
            o.message = Unreadable;
            o.table = dump(table);
            return o;
        }
        const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        try {
            if (!root.isObject() || !root.toObject().contains(QStringLiteral("settings")))
                ReadJsonField::AsString(root, QStringLiteral("settings"));   // names what is wrong
            const QJsonValue settings = root.toObject().value(QStringLiteral("settings"));
            o.result = ReadJsonField::AsString(settings, QStringLiteral("success")) == QLatin1String("1");
            o.message = ReadJsonField::AsString(settings, QStringLiteral("message"));
            if (get || o.result) {
                const QJsonArray rows = ReadJsonField::AsArray(root, QStringLiteral("data"));
                if (o.result)
                    table.loadRows(rows, reader());
            }
        } catch (const JsonFieldError& e) {
            o.error = QString::fromStdString(e.what());
        }
        o.table = dump(table);
        return o;
    }

    ScriptedHttpServer m_server;
};

const QByteArray GoodRow = R"({"t":"x","i":1,"s":2,"l":3,"f":1.5,"b":true,"d":"2024-01-02T03:04:05","n":7})";

// `row` with one key's value replaced by a JSON text (or removed when the text is empty).
QByteArray replaced(QByteArray row, const QByteArray& key, const QByteArray& json)
{
    const QByteArray head = "\"" + key + "\":";
    const qsizetype at = row.indexOf(head);
    qsizetype end = at + head.size();
    int depth = 0;
    bool inString = false;
    for (; end < row.size(); ++end) {
        const char c = row.at(end);
        if (inString) {
            if (c == '\\')
                ++end;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && depth-- == 0)
            break;
        else if (c == ',' && depth == 0)
            break;
    }
    if (json.isEmpty()) {
        qsizetype from = at;
        if (row.at(end) == ',')
            ++end;
        else if (row.at(from - 1) == ',')
            --from;
        return row.left(from) + row.mid(end);
    }
    return row.left(at + head.size()) + json + row.mid(end);
}

QByteArray rowWith(const QByteArray& key, const QByteArray& json)
{
    return replaced(GoodRow, key, json);
}

QByteArray envelope(const QByteArray& rows)
{
    return R"({"settings":{"success":"1","message":"ok"},"data":[)" + rows + "]}";
}
}  // namespace

// One value per case, read by every reader kind in turn through both paths.
TEST_F(ReplyReading, ValuesReadAlikeForEveryReaderAndJsonType)
{
    const QList<QByteArray> keys = {"t", "i", "s", "l", "f", "b", "d", "n"};
    const QList<QByteArray> values = {
        R"("plain")", R"("a\"b\\c\u0627\/")", R"("")", "12", "-7", "12.5", "12.0", "1e3", "2.5e-3",
        "3000000000", "40000", "-32768", "9223372036854775807", "18446744073709551616", "true", "false",
        "null", R"("true")", R"("12")", R"(" 12")", R"("12.0")", R"("x12")", "{}", R"({"a":[1,2]})", "[]",
        R"("2024-02-29T23:59:59")", R"("2023-02-29T00:00:00")", R"("2024-01-02T03:04:05.123")",
        R"("2024-01-02T03:04:05.5")", R"("2024-01-02T03:04:05Z")", R"("2024-01-02 03:04:05")",
        R"("2024-01-02T24:00:00")", R"("2024-13-01T00:00:00")", R"("\u06f1\u06f4\u06f0\u06f3/\u06f0\u06f1/\u06f0\u06f5")", ""};
    for (const QByteArray& key : keys) {
        for (const QByteArray& value : values) {
            const QByteArray body = envelope(rowWith(key, value) + "," + GoodRow);
            SCOPED_TRACE(body.toStdString());
            EXPECT_EQ(viaStream(body), viaGateway(body));
        }
    }
}

TEST_F(ReplyReading, RowsShapesAndBadRowsAgree)
{
    const QList<QByteArray> rows = {
        // order of keys unlike the reader's, extra keys with nested values, a repeated key
        R"({"n":1,"d":"2024-01-02T03:04:05","b":false,"f":2,"l":4,"s":3,"i":2,"t":"y","extra":{"deep":[1,{"x":null}]}})",
        R"({"t":"first","t":"second","i":1,"s":2,"l":3,"f":1.5,"b":true,"d":"2024-01-02T03:04:05","n":7})",
        // an escaped key
        R"({"\u0074":"esc","i":1,"s":2,"l":3,"f":1.5,"b":true,"d":"2024-01-02T03:04:05","n":7})",
        // elements that are no objects
        "12", R"("text")", "[]", "null",
        // bad rows among good ones: what stays is what the last-to-first walk leaves
        GoodRow + "," + rowWith("i", "\"bad\"") + "," + GoodRow,
        rowWith("t", "") + "," + GoodRow + "," + rowWith("d", "\"never\"") + "," + GoodRow + "," + GoodRow,
        GoodRow + "," + GoodRow + "," + rowWith("b", "3"),
        "",
    };
    for (const QByteArray& data : rows) {
        const QByteArray body = envelope(data);
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(viaStream(body), viaGateway(body));
    }
}

TEST_F(ReplyReading, EnvelopesAgree)
{
    const QByteArray rows = GoodRow + "," + GoodRow;
    const QList<QByteArray> bodies = {
        R"({"settings":{"success":"0","message":"no"},"data":[)" + rows + "]}",
        R"({"settings":{"success":1,"message":"number one"},"data":[)" + rows + "]}",
        R"({"settings":{"success":"01","message":"m"},"data":[)" + rows + "]}",
        R"({"data":[)" + rows + R"(],"settings":{"success":"1","message":"data first"}})",
        R"({"settings":{"success":"1","message":"m"}})",
        R"({"settings":{"success":"0","message":"m"}})",
        R"({"settings":{"success":"1","message":"m"},"data":{}})",
        R"({"settings":{"success":"1","message":"m"},"data":"rows"})",
        R"({"settings":{"success":"1"},"data":[]})",
        R"({"settings":{"message":"m"},"data":[]})",
        R"({"settings":"1","data":[]})",
        R"({"data":[]})",
        R"([{"settings":{}}])",
        R"("just text")",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "]",    // cut short
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "]} x",  // trailing text
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "],}",   // trailing comma
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + R"(],"other":[1,2,{"a":"\u0627"}]})",
        R"({"settings":{"success":"1","message":"m"},"data":[{"t":"x" "i":1}]})",  // no comma
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "]}\n  ",
        // raw control characters, a byte that is not UTF-8, a number with a leading zero
        "{\"settings\":{\"success\":\"1\",\"message\":\"tab\there\"},\"data\":[" + rows + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("t", "\"line\nbreak\"") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("t", "\"\xff\"") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("i", "012") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("i", "-") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("i", "1.") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("t", "\"\\q\"") + "]}",
        // a member inside an array, a closing bracket of the other kind, an exponent too small
        // for a double: all refused by Qt
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + R"(,"t":"x"]})",
        R"({"data":["x","i":12}],"settings":{"success":"1","message":"m"}})",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "}}",
        R"({"settings":{"success":"1","message":"m"},"data":[1}]})",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("f", "-2.5e-400") + "]}",
        R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("f", "2.5e-320") + "]}",
        R"({"settings":{"success":"1","message":"m","x":1e-999999},"data":[]})",
        "not json",
        "",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(viaStream(body), viaGateway(body));
        EXPECT_EQ(viaStream(body, true), viaGateway(body, true));
    }
}

// A value whose containers nest `levels` deep, arrays and objects alternating.
QByteArray nested(int levels)
{
    QByteArray open, close;
    for (int i = 0; i < levels; ++i) {
        open += (i % 2 == 0) ? "[" : "{\"k\":";
        close.prepend((i % 2 == 0) ? "]" : "}");
    }
    return open + "1" + close;
}

TEST_F(ReplyReading, NestingAgreesAtTheLimitAndFarBeyondIt)
{
    // The value's own levels plus those around it: the root object, "data" and a row make
    // three, so the limit is met at different inner depths in different places.
    const QByteArray rows = GoodRow + "," + GoodRow;
    for (int levels : {1020, 1021, 1022, 1023, 1024, 1025, 50000}) {
        const QByteArray deep = nested(levels);
        const QList<QByteArray> bodies = {
            R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + R"(],"extra":)" + deep + "}",
            R"({"settings":{"success":"1","message":"m","extra":)" + deep + R"(},"data":[)" + rows + "]}",
            R"({"settings":{"success":"1","message":"m"},"data":[)" + rows + "," + deep + "]}",
            R"({"settings":{"success":"1","message":"m"},"data":[)" + rowWith("t", deep) + "]}",
            R"({"settings":{"success":"1","message":"m"},"data":[{"extra":)" + deep + "}," + GoodRow + "]}",
            R"({"settings":{"success":"1","message":"m"},"data":)" + deep + "}",
            "[" + deep + "]",
        };
        // The cases straddle the limit: one level less is read, the limit itself is not.
        EXPECT_EQ(viaGateway(bodies.first()).json, levels < 1024);
        for (const QByteArray& body : bodies) {
            SCOPED_TRACE(std::to_string(levels) + " levels: " + body.left(120).toStdString());
            EXPECT_EQ(viaStream(body), viaGateway(body));
            EXPECT_EQ(viaStream(body, true), viaGateway(body, true));
        }
    }
}

TEST_F(ReplyReading, ValuesLandTyped)
{
    // The conversions a screen relies on, checked once directly.
    ListTable table({{"Serial", FieldType::Text}, {"RSSI", FieldType::Text}, {"When", FieldType::DateTime},
                     {"On", FieldType::Boolean}});
    RowReader r;
    r.keys = {{"Serial", ReadAs::Text}, {"RSSI", ReadAs::Integer}, {"When", ReadAs::DateTime}, {"On", ReadAs::Boolean}};
    r.derive = [](RowBuffer& row) { row.setText(0, row.text(0).remove(QLatin1Char(' '))); };
    bool result = false;
    QString message;
    const QByteArray body =
        envelope(R"({"Serial":" 1 2 ","RSSI":-71,"When":"2024-03-05T10:20:30","On":"false"})");
    ASSERT_EQ(ReadReplyIntoTable(body, false, result, message, table, r), 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(message, QStringLiteral("ok"));
    EXPECT_EQ(dump(table), QStringList{QStringLiteral("t:12|t:-71|t:2024-03-05T10:20:30.000|i:0")});
}

TEST_F(ReplyReading, BodyIsReadInPlaceOrCopied)
{
    // A body with the padding spare is read where it lies; one without is copied first. Both
    // give the same rows.
    const QByteArray text = envelope(GoodRow + "," + GoodRow);
    QByteArray padded;
    padded.reserve(text.size() + ReplyBodyPadding());
    padded.append(text);
    QByteArray tight = text;
    tight.squeeze();
    EXPECT_EQ(viaStream(padded), viaStream(tight));
    EXPECT_EQ(viaStream(padded).table.size(), 2);
}

TEST_F(ReplyReading, MomentsAgreeInAZoneWithDaylightSaving)
{
    // In a zone that skips an hour, a time in the gap is what Qt's reader makes of it.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    for (const char* moment : {R"("2024-03-31T02:30:00")", R"("2024-10-27T02:30:00")", R"("2024-06-01T12:00:00")"}) {
        const QByteArray body = envelope(rowWith("d", moment));
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(viaStream(body), viaGateway(body));
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

namespace {
// Random reply bodies: envelopes of the shape a list reply has, with values of every JSON type
// (some nested near or past the depth limit), many of them then damaged at random.
class BodyMaker {
public:
    explicit BodyMaker(unsigned seed) : m_random(seed) {}

    QByteArray next()
    {
        QByteArray body = envelope();
        if (chance(60))
            damage(body);
        return body;
    }

private:
    int below(int n) { return int(m_random() % unsigned(n)); }
    bool chance(int percent) { return below(100) < percent; }

    QByteArray pick(const QList<QByteArray>& from) { return from.at(below(int(from.size()))); }

    QByteArray key()
    {
        return "\"" + pick({"t", "i", "s", "l", "f", "b", "d", "n", "t", "i", "x", "settings", "data", "success",
                            "message", "\\u0074", ""}) + "\"";
    }

    QByteArray scalar()
    {
        switch (below(6)) {
        case 0:
            return pick({R"("x")", R"("")", R"("a\"b")", R"("\u0627\u06cc")", R"("2024-01-02T03:04:05")",
                         R"("2024-02-30T00:00:00")", R"("12")", R"("true")", "\"tab\there\"", "\"\xff\"",
                         R"("\q")", "\"\xd8\xa7\""});
        case 1:
            return pick({"0", "1", "-7", "40000", "-32769", "2147483648", "9223372036854775807",
                         "9223372036854775808", "18446744073709551616", "012", "-0", "1e400"});
        case 2: return pick({"1.5", "2.0", "1e3", "-2.5e-3", "1E+2", "0.1", "1.", ".5"});
        case 3: return pick({"true", "false"});
        case 4: return "null";
        default: return QByteArray::number(qint64(m_random()) - qint64(m_random()));
        }
    }

    QByteArray value(int budget)
    {
        if (budget <= 0 || chance(55))
            return scalar();
        if (chance(3))
            return chain(pick({"1000", "1019", "1020", "1021", "1022", "1023", "1024", "3000"}).toInt());
        const int n = below(4);
        QByteArray out;
        if (chance(50)) {
            out = "[";
            for (int i = 0; i < n; ++i)
                out += (i ? "," : "") + value(budget - 1);
            return out + "]";
        }
        out = "{";
        for (int i = 0; i < n; ++i)
            out += (i ? "," : "") + key() + ":" + value(budget - 1);
        return out + "}";
    }

    QByteArray chain(int levels)
    {
        QByteArray open, close;
        for (int i = 0; i < levels; ++i) {
            const bool array = chance(50);
            open += array ? "[" : "{\"k\":";
            close.prepend(array ? "]" : "}");
        }
        return open + scalar() + close;
    }

    QByteArray row()
    {
        if (chance(10))
            return value(2);
        QByteArray out = "{";
        const QList<QByteArray> keys = {"t", "i", "s", "l", "f", "b", "d", "n"};
        bool first = true;
        for (const QByteArray& k : keys) {
            if (chance(8))
                continue;
            out += (first ? "\"" : ",\"") + k + "\":" + (chance(70) ? typical(k) : value(2));
            first = false;
        }
        if (chance(20))
            out += (first ? "" : ",") + key() + ":" + value(3);
        return out + "}";
    }

    // A value of the type the reader of `k` expects.
    QByteArray typical(const QByteArray& k)
    {
        if (k == "t" || k == "n")
            return k == "t" ? R"("x")" : QByteArray::number(below(100));
        if (k == "i" || k == "s" || k == "l")
            return QByteArray::number(below(30000) - 15000);
        if (k == "f")
            return QByteArray::number(below(1000)) + ".5";
        if (k == "b")
            return chance(50) ? "true" : "false";
        return R"("2024-0)" + QByteArray::number(1 + below(9)) + R"(-1)" + QByteArray::number(below(10)) + R"(T10:20:30")";
    }

    QByteArray envelope()
    {
        if (chance(5))
            return value(4);
        QList<QByteArray> members;
        if (!chance(5)) {
            QByteArray settings = "{";
            if (!chance(5))
                settings += "\"success\":" + (chance(80) ? pick({R"("1")", R"("1")", R"("0")"}) : scalar());
            if (!chance(5))
                settings += (settings.size() > 1 ? "," : "") + QByteArray("\"message\":") +
                            (chance(85) ? R"("ok")" : scalar());
            if (chance(10))
                settings += (settings.size() > 1 ? "," : "") + key() + ":" + value(3);
            members << "\"settings\":" + (chance(97) ? settings + "}" : value(2));
        }
        if (!chance(5)) {
            QByteArray data = "[";
            const int rows = below(5);
            for (int i = 0; i < rows; ++i)
                data += (i ? "," : "") + row();
            members << "\"data\":" + (chance(95) ? data + "]" : value(2));
        }
        if (chance(15))
            members << key() + ":" + value(3);
        std::shuffle(members.begin(), members.end(), m_random);
        return "{" + members.join(',') + "}";
    }

    void damage(QByteArray& body)
    {
        const int edits = 1 + below(3);
        for (int e = 0; e < edits && !body.isEmpty(); ++e) {
            const int at = below(int(body.size()));
            switch (below(6)) {
            case 0: body[at] = pick({"{", "}", "[", "]", ",", ":", "\"", "\\", " ", "0", "\n"}).at(0); break;
            case 1: body.remove(at, 1 + below(8)); break;
            case 2: body.insert(at, body.mid(below(int(body.size())), 1 + below(16))); break;
            case 3: body.truncate(at); break;
            case 4: body.insert(at, pick({"[", "{", "]", "}", "\"", ",", "\x01", "\xc3", "  "})); break;
            default: body.append(pick({" ", "\n", "x", "}", "]", ",{}"})); break;
            }
        }
    }

    std::mt19937 m_random;
};
}  // namespace

// Generated and damaged bodies: both readers must agree on every one, and neither may crash. A
// handful also goes through the gateway itself, so the tree reading the others are compared
// with is the gateway's.
TEST_F(ReplyReading, RandomAndDamagedBodiesAgree)
{
    BodyMaker maker(20240611);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray body = maker.next();
        const bool get = i % 2 == 1;
        SCOPED_TRACE("body " + std::to_string(i) + ": " + body.left(300).toStdString());
        const Outcome tree = viaTree(body, get);
        ASSERT_EQ(viaStream(body, get), tree);
        if (i % 30 == 0) {
            ASSERT_EQ(viaGateway(body, get), tree);
        }
    }
}

// A large reply keeps the program alive while its rows are read: timers (and so the windows'
// repaints) run while the table fills, and the call still counts as waiting meanwhile, so that
// no other call starts in the middle and the wait display stays.
TEST_F(ReplyReading, ALargeReplyLetsTheProgramRunWhileItsRowsAreRead)
{
    const int count = 200000;   // some 20 MB, beyond what one pass may take without a break
    QByteArray rows;
    rows.reserve(qsizetype(count) * (GoodRow.size() + 1));
    for (int i = 0; i < count; ++i) {
        if (i)
            rows += ',';
        rows += GoodRow;
    }
    ScriptedReply reply;
    reply.body = envelope(rows);
    m_server.enqueue(reply);

    ListTable table(fields());
    ListRequest request;
    request.method = QStringLiteral("m");
    int whileReading = 0, notWaiting = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const int read = table.rowCount();
        if (read > 0 && read < count) {
            ++whileReading;
            notWaiting += !Dm->isBusy();
        }
    });
    probe.start();
    bool result = false;
    QString message;
    EXPECT_EQ(LoadListRows(table, request, reader(), result, message), count);
    EXPECT_TRUE(result);
    EXPECT_GT(whileReading, 0);
    EXPECT_EQ(notWaiting, 0);

    // Cancelled while its rows are read (the wait display's button): a cancelled call, as
    // during the transfer, and none of the rows read so far stays.
    m_server.enqueue(reply);
    probe.disconnect();
    bool cancelled = false;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!cancelled && table.rowCount() > 0) {
            cancelled = true;
            Dm->cancel();
        }
    });
    EXPECT_EQ(LoadListRows(table, request, reader(), result, message), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(result);
    EXPECT_EQ(message, QStringLiteral("انتظار برای پاسخ سرور به درخواست کاربر لغو شد\r\nدرخواست: m"));
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_FALSE(Dm->isBusy());
}

// Library code never makes the gateway itself: without Dm a list load is a failed call that says
// why, and no gateway appears behind the caller's back.
TEST_F(ReplyReading, WithoutTheGatewayALoadFailsAndCreatesNone)
{
    TDm* const gateway = Dm;
    Dm = nullptr;
    ListTable table(fields());
    ListRequest request;
    request.method = QStringLiteral("m");
    bool result = true;
    QString message;
    const int rows = LoadListRows(table, request, reader(), result, message);
    EXPECT_EQ(Dm, nullptr);
    Dm = gateway;
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(result);
    EXPECT_EQ(message, QStringLiteral("no gateway: CreateDm() was not called"));
    EXPECT_TRUE(m_server.requests().isEmpty());
}

namespace {
// Sets the size from which a reply is read on two threads, for one test.
class PipelineFrom {
public:
    explicit PipelineFrom(qsizetype bytes) : m_was(ReplyPipelineThreshold()) { SetReplyPipelineThreshold(bytes); }
    ~PipelineFrom() { SetReplyPipelineThreshold(m_was); }
    PipelineFrom(const PipelineFrom&) = delete;
    PipelineFrom& operator=(const PipelineFrom&) = delete;

private:
    qsizetype m_was;
};

const qsizetype OneThread = std::numeric_limits<qsizetype>::max();
const qsizetype TwoThreads = 0;

// Row `i` of a generated reply: every reader kind with values that vary, escaped and Persian
// texts, keys in another order and extra keys now and then.
QByteArray generatedRow(int i)
{
    static const QList<QByteArray> texts = {R"("plain")", R"("a\"b\\c\/\u0627\n")", "\"کنتور آب ۱۲\"", R"("")",
                                            "12", R"("\u06f1\u06f4\u06f0\u06f3")"};
    static const QList<QByteArray> reals = {"1.5", "12", "2.5e-3", "-0.125", "1e3"};
    static const QList<QByteArray> moments = {R"("2024-01-02T03:04:05")", R"("2024-02-29T23:59:59.123")",
                                              R"("2024-01-02T03:04:05.5")"};
    QByteArray row = rowWith("t", texts.at(i % texts.size()));
    row = replaced(row, "i", QByteArray::number(i * 7 - 5000));
    row = replaced(row, "s", QByteArray::number(i % 60000 - 30000));
    row = replaced(row, "l", i % 11 == 0 ? QByteArray("9223372036854775807") : QByteArray::number(qint64(i) * 1000003));
    row = replaced(row, "f", reals.at(i % reals.size()));
    row = replaced(row, "b", i % 3 == 0 ? "false" : "true");
    row = replaced(row, "d", moments.at(i % moments.size()));
    row = replaced(row, "n", QByteArray::number(-i));
    if (i % 5 == 0)
        row = R"({"extra":{"deep":[1,{"x":null}]},)" + row.mid(1);
    if (i % 7 == 0 && i % 5 != 0) {
        // The same members, last first (no text holds a comma).
        const QByteArrayList members = row.mid(1, row.size() - 2).split(',');
        row = "{" + QByteArrayList(members.rbegin(), members.rend()).join(',') + "}";
    }
    return row;
}

// `count` generated rows, with row `at` replaced by `bad` (when not negative).
QByteArray generatedRows(int count, int at = -1, const QByteArray& bad = {})
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        if (i)
            rows += ',';
        rows += i == at ? bad : generatedRow(i);
    }
    return rows;
}
}  // namespace

// A large reply is read on two threads, its rows in batches: the table, flags, message and error
// are those of the one-thread reading, also when a late batch holds a bad row, the body turns out
// to be one simdjson refuses, or "data" comes twice.
TEST_F(ReplyReading, TwoThreadsGiveWhatOneGives)
{
    const int count = 9000;   // several batches
    const QByteArray rows = generatedRows(count);
    const QByteArray ok = R"({"settings":{"success":"1","message":"پیام"},"data":[)";
    const QList<QByteArray> bodies = {
        envelope(rows),
        envelope(generatedRows(count, count - 10, rowWith("i", "\"bad\""))),
        envelope(generatedRows(count, count - 1, rowWith("d", ""))),
        envelope(generatedRows(count, 2500, rowWith("s", "40000")) + "," + rowWith("b", "3") + "," + GoodRow),
        envelope(generatedRows(count, 7000, rowWith("t", "\"line\nbreak\""))),   // refused late: the tree's way
        envelope(generatedRows(count, 8000, rowWith("i", "012"))),               // not JSON, found late
        envelope(rows).chopped(3),                                               // cut short
        ok + rows + R"(],"data":[)" + generatedRows(count / 2) + "]}",
        ok + generatedRows(count, 3000, rowWith("i", "\"bad\"")) + R"(],"data":[)" + GoodRow + "]}",
        R"({"data":[)" + rows + R"(],"settings":{"success":"0","message":"no"}})",
        R"({"data":[)" + rows + R"(],"settings":{"success":"1"}})",
    };
    int twoThreadReads = 0;
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.left(200).toStdString() + " ... " + body.right(200).toStdString());
        for (const bool get : {false, true}) {
            Outcome one, two;
            {
                PipelineFrom from(OneThread);
                one = viaStream(body, get);
            }
            {
                PipelineFrom from(TwoThreads);
                two = viaStream(body, get);
            }
            EXPECT_EQ(two, one);
            EXPECT_EQ(one, viaTree(body, get));
            twoThreadReads += !two.table.isEmpty();
        }
    }
    // The first body holds every row.
    EXPECT_EQ(viaStream(bodies.first()).table.size(), count);
    EXPECT_GT(twoThreadReads, 0);

    // A reader's own conversions run where the rows are read and land alike.
    RowReader converting = reader();
    converting.derive = [](RowBuffer& row) {
        row.setText(0, row.text(0).toUpper() + QStringLiteral("-") + QString::number(row.integer(1)));
        row.setReal(4, row.real(4) / 1000.0);
    };
    QStringList tables[2];
    for (const qsizetype from : {OneThread, TwoThreads}) {
        PipelineFrom setting(from);
        ListTable table(fields());
        bool result = false;
        QString message;
        EXPECT_EQ(ReadReplyIntoTable(bodies.first(), false, result, message, table, converting), count);
        tables[from == TwoThreads] = dump(table);
    }
    EXPECT_EQ(tables[1], tables[0]);
}

// A cancel while the rows of a reply are read on two threads ends the read at once, as on one:
// a cancelled call, none of its rows, and the gateway free for the next call, which loads.
TEST_F(ReplyReading, ACancelEndsEitherReading)
{
    const int count = 60000;
    ScriptedReply reply;
    reply.body = envelope(generatedRows(count));
    ListRequest request;
    request.method = QStringLiteral("m");
    for (const qsizetype from : {OneThread, TwoThreads}) {
        SCOPED_TRACE(from == TwoThreads ? "two threads" : "one thread");
        PipelineFrom setting(from);
        ListTable table(fields());
        bool cancelled = false;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!cancelled && table.rowCount() > 0) {
                cancelled = true;
                Dm->cancel();
            }
        });
        probe.start();
        m_server.enqueue(reply);
        bool result = true;
        QString message;
        EXPECT_EQ(LoadListRows(table, request, reader(), result, message), 0);
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(result);
        EXPECT_EQ(message, QStringLiteral("انتظار برای پاسخ سرور به درخواست کاربر لغو شد\r\nدرخواست: m"));
        EXPECT_EQ(table.rowCount(), 0);
        EXPECT_FALSE(Dm->isBusy());

        probe.stop();
        m_server.enqueue(reply);
        EXPECT_EQ(LoadListRows(table, request, reader(), result, message), count);
        EXPECT_TRUE(result);
    }
}
