#include "ListReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace sj = simdjson::ondemand;

// --- the gateway's body hook ----------------------------------------------------------------
// The gateway hands the reply body to the list engine after its transport checks, so no JSON
// tree is built for a list: the rows go from the body straight into the table.
int ReplyBodyPadding()
{
    return int(simdjson::SIMDJSON_PADDING);
}

int LoadListRows(ListTable& table, const ListRequest& request, const RowReader& reader, bool& aResult,
                 QString& aMessage)
{
    table.clear();
    aResult = false;
    if (!Dm) {
        // Start-up creates the gateway; a list asked for before that is a failed call, not a
        // second gateway of its own.
        aMessage = GatewayText::NoGateway;
        return 0;
    }
    TDm& dm = *Dm;
    const JsonBody body = request.body ? request.body() : JsonBody();

    int rows = 0;
    const TDm::ReplyBodyReader read = [&](const QByteArray& replyBody, bool& r, QString& m) {
        rows = ReadReplyIntoTable(replyBody, request.get, r, m, table, reader);
        return rows >= 0;
    };
    if (request.get)
        dm.CallGetMethodReading(request.method, aResult, aMessage, read);
    else
        dm.CallPostMethodReading(request.method, aResult, aMessage, body, read);
    return aResult ? std::max(rows, 0) : 0;
}

// --- the streaming reader -------------------------------------------------------------------

namespace {
// simdjson refused the body; the tree reader decides what it is.
struct SyntaxError {};

void check(simdjson::error_code error)
{
    if (error)
        throw SyntaxError{};
}

// One value of a row as found in the body.
struct Found {
    enum Kind : unsigned char { Missing, String, Integer, Real, Bool, Null, Object, Array } kind = Missing;
    std::string_view text;   // String: the unescaped text (valid until the document ends)
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
};

void readNumber(sj::value& value, Found& found)
{
    const std::string_view token = value.raw_json_token();
    sj::number number;
    if (value.get_number().get(number) == simdjson::SUCCESS) {
        switch (number.get_number_type()) {
        case sj::number_type::signed_integer:
            found.kind = Found::Integer;
            found.integer = number.get_int64();
            found.real = double(found.integer);
            return;
        case sj::number_type::unsigned_integer:
            // Beyond qint64: Qt keeps it as a double.
            found.kind = Found::Real;
            found.real = double(number.get_uint64());
            return;
        case sj::number_type::floating_point_number:
            found.kind = Found::Real;
            found.real = number.get_double();
            // simdjson reads an exponent too small for a double ("2.5e-400") as zero, where
            // Qt refuses the whole text; such rare literals go the tree's way.
            if (std::fabs(found.real) < std::numeric_limits<double>::min() &&
                token.find_first_of("eE") != std::string_view::npos)
                break;
            return;
        }
    }
    // Beyond 64 bits, or a literal simdjson refuses: the whole body goes the tree's way.
    throw SyntaxError{};
}

// The content of a string value: straight from the body when it holds no escape.
std::string_view readString(sj::value& value)
{
    const std::string_view token = value.raw_json_token();
    // The token is the quoted text and the blanks up to the next token.
    size_t end = token.size();
    while (end > 0 && token[end - 1] != '"')
        --end;
    if (end >= 2 && std::memchr(token.data() + 1, '\\', end - 2) == nullptr) {
        // Taken all the same, so that the reading goes on after the string: a string left
        // behind is skipped by rules loose enough to take '["a":1]' for an array.
        sj::raw_json_string raw;
        check(value.get_raw_json_string().get(raw));
        return token.substr(1, end - 2);
    }
    std::string_view text;
    check(value.get_string().get(text));
    return text;
}

// Qt's JSON parser refuses a text whose containers nest deeper than this, so the gateway's tree
// never holds one.
constexpr int MaxNesting = 1024;

// simdjson's on-demand reading checks only what it visits: a closing bracket of the other kind
// ('["i":1}]') slips through, and it takes any depth. One pass over the body settles both before
// streaming; a body that fails it goes to the tree reader, which decides as the gateway does.
// Containers left open are for the parsers to refuse.
bool nestsWithinLimit(const char* data, size_t size)
{
    char closer[MaxNesting];
    int depth = 0;
    const char* const end = data + size;
    for (const char* p = data; p < end; ++p) {
        switch (*p) {
        case '"':
            // To the closing quote: the first one not escaped by an odd run of backslashes.
            for (;;) {
                p = static_cast<const char*>(std::memchr(p + 1, '"', size_t(end - p - 1)));
                if (!p)
                    return true;
                const char* q = p;
                while (q[-1] == '\\')
                    --q;
                if ((p - q) % 2 == 0)
                    break;
            }
            break;
        case '[':
        case '{':
            if (depth == MaxNesting)
                return false;
            closer[depth++] = *p == '[' ? ']' : '}';
            break;
        case ']':
        case '}':
            if (depth == 0 || closer[--depth] != *p)
                return false;
            break;
        default: break;
        }
    }
    return true;
}

// A scalar as the tree holds it (nothing is built unless asked).
QJsonValue readScalar(sj::value& value, sj::json_type type, bool build)
{
    switch (type) {
    case sj::json_type::string: {
        const std::string_view text = readString(value);
        return build ? QJsonValue(QString::fromUtf8(text.data(), qsizetype(text.size()))) : QJsonValue();
    }
    case sj::json_type::number: {
        Found found;
        readNumber(value, found);
        if (!build)
            return QJsonValue();
        return found.kind == Found::Integer ? QJsonValue(found.integer) : QJsonValue(found.real);
    }
    case sj::json_type::boolean: {
        bool b = false;
        check(value.get_bool().get(b));
        return QJsonValue(b);
    }
    case sj::json_type::null: {
        bool isNull = false;
        check(value.is_null().get(isNull));
        if (!isNull)
            throw SyntaxError{};
        return QJsonValue(QJsonValue::Null);
    }
    case sj::json_type::object:
    case sj::json_type::array: break;
    }
    throw SyntaxError{};
}

// One open container of the walk; the element or member in hand is consumed before the
// iterator moves on, as simdjson's on-demand reading requires.
struct OpenContainer {
    bool isObject = false;
    bool started = false;
    sj::array_iterator element, elementsEnd;
    sj::object_iterator member, membersEnd;
    QString key;   // the key of the member in hand, when building
    QJsonArray array;
    QJsonObject object;
};

// Reads a whole value (and checks it), building its QJsonValue when asked. Iterative, so the
// depth of the body never reaches the call stack.
QJsonValue walk(sj::value value, bool build)
{
    std::vector<OpenContainer> open;
    // Takes a value in hand: a scalar gives its result, a container is opened.
    auto take = [&](sj::value& v) -> std::optional<QJsonValue> {
        sj::json_type type;
        check(v.type().get(type));
        if (type != sj::json_type::object && type != sj::json_type::array)
            return readScalar(v, type, build);
        OpenContainer c;
        c.isObject = type == sj::json_type::object;
        if (c.isObject) {
            sj::object object;
            check(v.get_object().get(object));
            check(object.begin().get(c.member));
            check(object.end().get(c.membersEnd));
        } else {
            sj::array array;
            check(v.get_array().get(array));
            check(array.begin().get(c.element));
            check(array.end().get(c.elementsEnd));
        }
        open.push_back(std::move(c));
        return std::nullopt;
    };

    std::optional<QJsonValue> done = take(value);
    while (!open.empty()) {
        OpenContainer& top = open.back();
        if (done) {
            if (build) {
                if (top.isObject)
                    top.object.insert(top.key, *done);
                else
                    top.array.append(*done);
            }
            done.reset();
        }
        bool more = false;
        if (top.isObject) {
            if (top.started)
                ++top.member;
            more = top.member != top.membersEnd;
        } else {
            if (top.started)
                ++top.element;
            more = top.element != top.elementsEnd;
        }
        top.started = true;
        if (!more) {
            done = build ? (top.isObject ? QJsonValue(top.object) : QJsonValue(top.array)) : QJsonValue();
            open.pop_back();
            if (open.empty())
                return *done;
            continue;
        }
        sj::value inner;
        if (top.isObject) {
            sj::field field;
            check((*top.member).get(field));
            std::string_view key;
            check(field.unescaped_key().get(key));
            if (build)
                top.key = QString::fromUtf8(key.data(), qsizetype(key.size()));
            inner = field.value();
        } else {
            check((*top.element).get(inner));
        }
        done = take(inner);   // may open a container and so move `top`
    }
    return *done;
}

// What the gateway's tree would hold for a found value; containers only by type, which is all
// a reader's error names.
QJsonValue asJson(const Found& found)
{
    switch (found.kind) {
    case Found::String: return QJsonValue(QString::fromUtf8(found.text.data(), qsizetype(found.text.size())));
    case Found::Integer: return QJsonValue(found.integer);
    case Found::Real: return QJsonValue(found.real);
    case Found::Bool: return QJsonValue(found.boolean);
    case Found::Null: return QJsonValue(QJsonValue::Null);
    case Found::Object: return QJsonValue(QJsonObject());
    case Found::Array: return QJsonValue(QJsonArray());
    case Found::Missing: break;
    }
    return QJsonValue(QJsonValue::Undefined);
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// "yyyy-MM-ddTHH:mm:ss" with an optional ".zzz", a real moment: the text the table keeps for
// it, as the date-time reader and the table's ISO form would give. Anything else: nullopt.
std::optional<std::string_view> plainIsoMoment(std::string_view text, char (&out)[24])
{
    if (text.size() != 19 && text.size() != 23)
        return std::nullopt;
    static const char pattern[] = "dddd-dd-ddTdd:dd:dd.ddd";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i])
            return std::nullopt;
    }
    auto number = [&](size_t at, size_t length) {
        int n = 0;
        for (size_t i = at; i < at + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || number(11, 2) > 23 ||
        number(14, 2) > 59 || number(17, 2) > 59)
        return std::nullopt;
    std::memcpy(out, text.data(), text.size());
    if (text.size() == 19)
        std::memcpy(out + 19, ".000", 4);
    return std::string_view(out, 23);
}

struct StreamState {
    ListTable& table;
    const RowReader& reader;
    std::vector<int> fields;
    std::vector<std::string> keys;   // UTF-8 keys of the bindings
    std::vector<Found> found;
    bool fastMoments = false;        // the local zone has no daylight saving: plain texts are exact
};

// Stores one found value as its reader would; the reader itself decides every case that is
// not a plain match of JSON type and reader.
void storeFound(StreamState& state, size_t k, RowBuffer& row)
{
    const KeyBinding& binding = state.reader.keys.at(qsizetype(k));
    const Found& f = state.found[k];
    const int field = state.fields[k];
    switch (binding.readAs) {
    case ReadAs::Text:
        if (f.kind == Found::String) {
            row.setUtf8(field, f.text);
            return;
        }
        break;
    case ReadAs::Integer:
        if (f.kind == Found::Integer && f.integer >= INT32_MIN && f.integer <= INT32_MAX) {
            row.setInteger(field, f.integer);
            return;
        }
        break;
    case ReadAs::SmallInt:
        if (f.kind == Found::Integer && f.integer >= INT16_MIN && f.integer <= INT16_MAX) {
            row.setInteger(field, f.integer);
            return;
        }
        break;
    case ReadAs::LargeInt:
        if (f.kind == Found::Integer) {
            row.setInteger(field, f.integer);
            return;
        }
        break;
    case ReadAs::Float:
        if (f.kind == Found::Integer || f.kind == Found::Real) {
            row.setReal(field, f.real);
            return;
        }
        break;
    case ReadAs::Boolean:
        if (f.kind == Found::Bool) {
            row.setBoolean(field, f.boolean);
            return;
        }
        break;
    case ReadAs::DateTime:
        if (f.kind == Found::String && state.fastMoments) {
            char text[24];
            if (const auto moment = plainIsoMoment(f.text, text)) {
                row.setUtf8(field, *moment);
                return;
            }
        }
        break;
    }
    QJsonObject holder;
    if (f.kind != Found::Missing)
        holder.insert(binding.key, asJson(f));
    ReadKeyInto(QJsonValue(holder), binding, field, row);
}

int findKey(const StreamState& state, std::string_view key, int guess)
{
    const int n = int(state.keys.size());
    if (guess >= 0 && guess < n && state.keys[size_t(guess)] == key)
        return guess;
    for (int k = 0; k < n; ++k)
        if (state.keys[size_t(k)] == key)
            return k;
    return -1;
}

// One element of the data array into `row`; raises the reader's errors.
void readRow(StreamState& state, sj::value element, RowBuffer& row)
{
    sj::json_type type;
    check(element.type().get(type));
    if (type != sj::json_type::object || state.reader.custom) {
        const QJsonValue whole = walk(element, true);
        ReadRowObject(whole, state.reader, state.fields, row);
        return;
    }
    for (Found& f : state.found)
        f.kind = Found::Missing;
    sj::object object;
    check(element.get_object().get(object));
    int guess = 0;
    for (auto member : object) {
        sj::field field;
        check(std::move(member).get(field));
        // Keys without escapes are compared in place.
        const char* raw = field.key().raw();
        const char* end = raw;
        bool escaped = false;
        while (*end != '"') {
            if (*end == '\\') {
                escaped = true;
                break;
            }
            ++end;
        }
        std::string_view key;
        if (escaped)
            check(field.unescaped_key().get(key));
        else
            key = std::string_view(raw, size_t(end - raw));
        const int k = findKey(state, key, guess);
        sj::value value = field.value();
        if (k < 0) {
            walk(value, false);
            continue;
        }
        guess = k + 1;
        Found& f = state.found[size_t(k)];
        sj::json_type valueType;
        check(value.type().get(valueType));
        switch (valueType) {
        case sj::json_type::string:
            f.kind = Found::String;
            f.text = readString(value);
            break;
        case sj::json_type::number: readNumber(value, f); break;
        case sj::json_type::boolean:
            check(value.get_bool().get(f.boolean));
            f.kind = Found::Bool;
            break;
        case sj::json_type::null:
            walk(value, false);
            f.kind = Found::Null;
            break;
        case sj::json_type::object:
            walk(value, false);
            f.kind = Found::Object;
            break;
        case sj::json_type::array:
            walk(value, false);
            f.kind = Found::Array;
            break;
        }
    }
    for (size_t k = 0; k < state.found.size(); ++k)
        storeFound(state, k, row);
    if (state.reader.derive)
        state.reader.derive(row);
}

// Where the rows of "data" go as they are read: straight into the table, or into batches that
// the thread owning the table inserts.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void beforeRow() = 0;       // between rows: the windows repaint, a cancel ends the read
    virtual RowBuffer& row() = 0;       // the row to fill, empty
    virtual void rowRead() = 0;         // keeps the row filled
    // Drops every row kept so far and keeps `error` as the one to raise (a bad row), or forgets
    // the one kept (a repeated "data", whose last instance counts). The row in hand is dropped.
    virtual void restart(std::exception_ptr error) = 0;
};

void readRows(StreamState& state, sj::array array, RowSink& sink)
{
    for (auto item : array) {
        sink.beforeRow();
        sj::value element;
        check(item.get(element));
        try {
            readRow(state, element, sink.row());
            sink.rowRead();
        } catch (const SyntaxError&) {
            throw;
        } catch (const std::exception&) {
            // As when the rows are taken from the last to the first: only the rows after the
            // last bad one stay, and its error is the one raised.
            sink.restart(std::current_exception());
        }
    }
}

// The envelope as read, for the gateway's checks once the body is through.
struct Envelope {
    std::optional<QJsonValue> settings;
    std::optional<QJsonValue> dataStub;   // "data" that is not an array, by type
    bool dataIsArray = false;
};

// The whole document, its rows into `sink`. Raises SyntaxError where simdjson refuses what it
// reads, and the gateway's error for an array at the root.
void readDocument(sj::document& document, StreamState& state, RowSink& sink, Envelope& envelope)
{
    sj::json_type rootType;
    check(document.type().get(rootType));
    if (rootType == sj::json_type::array) {
        sj::array array;
        check(document.get_array().get(array));
        for (auto element : array) {
            sj::value v;
            check(element.get(v));
            walk(v, false);
        }
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
            throw SyntaxError{};
        // The gateway reads "settings" of the root and so names the root's type.
        ReadJsonField::AsString(QJsonValue(QJsonArray()), QStringLiteral("settings"));
    }
    if (rootType != sj::json_type::object)
        throw SyntaxError{};
    sj::object root;
    check(document.get_object().get(root));
    for (auto member : root) {
        sj::field field;
        check(std::move(member).get(field));
        std::string_view key;
        check(field.unescaped_key().get(key));
        sj::value value = field.value();
        if (key == "settings") {
            envelope.settings = walk(value, true);
        } else if (key == "data") {
            // A repeated key: the last one counts, as in the gateway's tree.
            sink.restart(nullptr);
            sj::json_type type;
            check(value.type().get(type));
            envelope.dataIsArray = type == sj::json_type::array;
            if (envelope.dataIsArray) {
                envelope.dataStub.reset();
                sj::array array;
                check(value.get_array().get(array));
                readRows(state, array, sink);
            } else {
                envelope.dataStub = walk(value, true);
            }
        } else {
            walk(value, false);
        }
    }
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        throw SyntaxError{};
}

// The rows straight into the table, on the thread that owns it.
class TableSink : public RowSink {
public:
    TableSink(ListTable& table, ListTable::Inserter& insert, std::exception_ptr& rowError)
        : m_table(table), m_insert(insert), m_rowError(rowError), m_gateway(Dm)
    {
    }
    void beforeRow() override
    {
        if (m_gateway)
            m_gateway->breathe();   // a large reply: the windows repaint while its rows are read
    }
    RowBuffer& row() override { return m_insert.row(); }
    void rowRead() override { m_insert.append(); }
    void restart(std::exception_ptr error) override
    {
        m_insert.discardAppended();
        m_insert.row().reset(m_table.fieldCount());
        m_rowError = std::move(error);
    }

private:
    ListTable& m_table;
    ListTable::Inserter& m_insert;
    std::exception_ptr& m_rowError;
    TDm* m_gateway;
};

// --- two threads for a large reply ----------------------------------------------------------
// Reading a row and inserting it cost about the same, so for a large reply a worker reads the
// document into batches of rows while the table's thread inserts the batches it has finished
// and lets the windows repaint between rows. The reading is the same as on one thread; what
// the table's thread replays (rows, and the restarts of bad rows and repeated "data") gives
// the same rows, error and outcome.

std::atomic<qsizetype> pipelineFrom{qsizetype(4) << 20};

constexpr int BatchRows = 2000;
constexpr int BatchesInFlight = 3;   // memory stays flat: the worker waits for a free one

struct Batch {
    std::vector<RowBuffer> rows = std::vector<RowBuffer>(BatchRows);   // reused, strings and all
    int count = 0;
    // Restarts in reading order: before row `before` of the batch, drop the rows kept so far
    // and keep `error` (null: forget the kept one).
    struct Restart {
        int before;
        std::exception_ptr error;
    };
    std::vector<Restart> restarts;
};

// Raised on the worker when the table's thread gives up (a cancel, or an error of its own).
struct Stopped {};

class Pipeline {
public:
    Pipeline()
    {
        for (Batch& b : m_batches)
            m_free.push_back(&b);
    }

    // Worker side.
    Batch* takeFree()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stop || !m_free.empty(); });
        if (m_stop)
            throw Stopped{};
        Batch* b = m_free.back();
        m_free.pop_back();
        b->count = 0;
        b->restarts.clear();
        return b;
    }
    void hand(Batch* b)
    {
        {
            std::lock_guard lock(m_mutex);
            m_full.push_back(b);
        }
        m_changed.notify_all();
    }
    void finish(std::exception_ptr outcome)
    {
        {
            std::lock_guard lock(m_mutex);
            m_outcome = std::move(outcome);
            m_finished = true;
        }
        m_changed.notify_all();
    }
    bool stopping() const { return m_stopFlag.load(std::memory_order_relaxed); }

    // Table side: the next finished batch, nullptr when the worker is done, or after a short
    // wait nothing (the caller breathes and asks again).
    std::optional<Batch*> next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return m_finished || !m_full.empty(); });
        if (!m_full.empty()) {
            Batch* b = m_full.front();
            m_full.pop_front();
            return b;
        }
        if (m_finished)
            return nullptr;
        return std::nullopt;
    }
    void giveBack(Batch* b)
    {
        {
            std::lock_guard lock(m_mutex);
            m_free.push_back(b);
        }
        m_changed.notify_all();
    }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_stopFlag = true;
        }
        m_changed.notify_all();
    }
    std::exception_ptr outcome() const { return m_outcome; }   // once the worker has ended

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Batch, BatchesInFlight> m_batches;
    std::vector<Batch*> m_free;
    std::deque<Batch*> m_full;
    bool m_stop = false;
    std::atomic<bool> m_stopFlag{false};
    bool m_finished = false;
    std::exception_ptr m_outcome;
};

// The worker's sink: rows into batches.
class BatchSink : public RowSink {
public:
    BatchSink(Pipeline& pipeline, int fieldCount) : m_pipeline(pipeline), m_fieldCount(fieldCount) {}
    void beforeRow() override
    {
        if (m_pipeline.stopping())
            throw Stopped{};
        if (m_batch && m_batch->count == BatchRows) {
            m_pipeline.hand(m_batch);
            m_batch = nullptr;
        }
        holdBatch();
        m_batch->rows[size_t(m_batch->count)].reset(m_fieldCount);
    }
    RowBuffer& row() override { return m_batch->rows[size_t(m_batch->count)]; }
    void rowRead() override { ++m_batch->count; }
    void restart(std::exception_ptr error) override
    {
        holdBatch();
        m_batch->restarts.push_back({m_batch->count, std::move(error)});
    }
    // The last batch, however full.
    void flush()
    {
        if (m_batch)
            m_pipeline.hand(m_batch);
        m_batch = nullptr;
    }

private:
    void holdBatch()
    {
        if (!m_batch)
            m_batch = m_pipeline.takeFree();
    }
    Pipeline& m_pipeline;
    int m_fieldCount;
    Batch* m_batch = nullptr;
};

// Reads the document on a worker while this thread inserts its rows. Raises what the reading
// raised, once every row read before it is in the table.
void readDocumentBeside(sj::document& document, StreamState& state, Envelope& envelope, ListTable& table,
                        ListTable::Inserter& insert, std::exception_ptr& rowError)
{
    Pipeline pipeline;
    std::thread worker([&] {
        std::exception_ptr outcome;
        try {
            BatchSink sink(pipeline, table.fieldCount());
            readDocument(document, state, sink, envelope);
            sink.flush();
        } catch (...) {
            outcome = std::current_exception();
        }
        pipeline.finish(outcome);
    });
    TDm* gateway = Dm;
    try {
        for (;;) {
            const std::optional<Batch*> next = pipeline.next();
            if (!next) {
                if (gateway)
                    gateway->breathe();
                continue;
            }
            Batch* batch = *next;
            if (!batch)
                break;
            size_t r = 0;
            for (int i = 0;; ++i) {
                for (; r < batch->restarts.size() && batch->restarts[r].before == i; ++r) {
                    insert.discardAppended();
                    rowError = batch->restarts[r].error;
                }
                if (i == batch->count)
                    break;
                if (gateway)
                    gateway->breathe();
                try {
                    insert.append(batch->rows[size_t(i)]);
                } catch (const std::exception&) {
                    insert.discardAppended();   // as a bad row on one thread
                    rowError = std::current_exception();
                }
            }
            pipeline.giveBack(batch);
        }
    } catch (...) {
        // A cancel: the worker ends at its next row, before what it reads goes away.
        pipeline.stop();
        worker.join();
        throw;
    }
    worker.join();
    if (const std::exception_ptr outcome = pipeline.outcome())
        std::rethrow_exception(outcome);
}

// The body as the gateway's tree reads it: for the bodies that simdjson refuses and Qt's
// parser still takes (raw control characters in strings, unknown escapes, numbers beyond 64
// bits), so that what the table gets never depends on which reader ran.
int readTree(const QByteArray& body, bool dataAlways, bool& aResult, QString& aMessage, ListTable& table,
             const RowReader& reader)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray()))
        return -1;
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (!root.isObject() || !root.toObject().contains(QStringLiteral("settings")))
        ReadJsonField::AsString(root, QStringLiteral("settings"));   // raises as the gateway does
    const QJsonValue settings = root.toObject().value(QStringLiteral("settings"));
    const bool result = ReadJsonField::AsString(settings, QStringLiteral("success")) == QLatin1String("1");
    aResult = result;
    aMessage = ReadJsonField::AsString(settings, QStringLiteral("message"));
    if (!dataAlways && !result)
        return 0;
    const QJsonArray rows = ReadJsonField::AsArray(root, QStringLiteral("data"));
    return result ? table.loadRows(rows, reader) : 0;
}

// Runs `work` on a worker thread while the gateway lets the windows repaint, for a body large
// enough that a pass over it would freeze them; in line for the others. `work` must touch
// nothing but the body and its own objects.
void besideTheWindows(qsizetype bytes, const std::function<void()>& work)
{
    TDm* gateway = Dm;
    if (!gateway || bytes < (qsizetype(8) << 20)) {
        work();
        return;
    }
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    try {
        while (!done.load()) {
            gateway->breathe();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } catch (...) {
        worker.join();   // a cancel: the pass ends before what it reads goes away
        throw;
    }
    worker.join();
}

// The streaming read; nullopt when simdjson refuses the body (nothing is left in the table).
std::optional<int> readStreamed(const QByteArray& body, bool dataAlways, bool& aResult, QString& aMessage,
                                ListTable& table, const RowReader& reader)
{
    StreamState state{table, reader, ResolveReaderFields(table, reader), {}, {}, false};
    for (const KeyBinding& binding : reader.keys)
        state.keys.push_back(binding.key.toStdString());
    state.found.resize(state.keys.size());
    state.fastMoments = !QTimeZone::systemTimeZone().hasDaylightTime();

    // simdjson reads a few bytes past the end; use the body in place when it has them spare.
    simdjson::padded_string copy;
    const char* data = body.constData();
    size_t capacity = size_t(body.capacity());
    if (capacity < size_t(body.size()) + simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(body.constData(), size_t(body.size()));
        data = copy.data();
        capacity = copy.size() + simdjson::SIMDJSON_PADDING;
    }

    // The two passes over the whole body (a few hundred milliseconds for a month of a large
    // fleet) run beside the windows, which go on repainting meanwhile.
    sj::parser parser;
    sj::document document;
    simdjson::error_code iterated = simdjson::SUCCESS;
    bool nested = true;
    const bool pipelined = body.size() >= pipelineFrom.load();
    besideTheWindows(body.size(), [&] {
        if (!pipelined) {
            nested = nestsWithinLimit(body.constData(), size_t(body.size()));
            if (nested)
                iterated = parser.iterate(data, size_t(body.size()), capacity).get(document);
            return;
        }
        // A large body: the two passes side by side (simdjson's is safe on any text; its result
        // counts only when the nesting passes).
        std::thread nesting([&] { nested = nestsWithinLimit(body.constData(), size_t(body.size())); });
        iterated = parser.iterate(data, size_t(body.size()), capacity).get(document);
        nesting.join();
    });
    if (!nested)
        return std::nullopt;

    ListTable::Inserter insert(table);
    Envelope envelope;
    std::exception_ptr rowError;
    try {
        check(iterated);
        if (pipelined) {
            readDocumentBeside(document, state, envelope, table, insert, rowError);
        } else {
            TableSink sink(table, insert, rowError);
            readDocument(document, state, sink, envelope);
        }
    } catch (const SyntaxError&) {
        insert.discardAppended();
        return std::nullopt;
    } catch (...) {
        insert.discardAppended();
        throw;
    }
    const std::optional<QJsonValue>& settings = envelope.settings;

    // The envelope, in the gateway's order of reading; an error drops the rows.
    bool result = false;
    try {
        if (!settings)
            ReadJsonField::AsString(QJsonValue(QJsonObject()), QStringLiteral("settings"));
        result = ReadJsonField::AsString(*settings, QStringLiteral("success")) == QLatin1String("1");
        aResult = result;
        aMessage = ReadJsonField::AsString(*settings, QStringLiteral("message"));
        if (!envelope.dataIsArray && (dataAlways || result)) {
            QJsonObject holder;
            if (envelope.dataStub)
                holder.insert(QStringLiteral("data"), *envelope.dataStub);
            ReadJsonField::AsArray(QJsonValue(holder), QStringLiteral("data"));
        }
    } catch (...) {
        insert.discardAppended();
        throw;
    }
    if (!result) {
        // A failed POST hands no rows back; a failed GET does, but the list does not load them.
        insert.discardAppended();
        return 0;
    }
    const int added = insert.appended();
    insert.commit();
    if (rowError)
        std::rethrow_exception(rowError);
    return added;
}
}  // namespace

qsizetype ReplyPipelineThreshold()
{
    return pipelineFrom.load();
}

void SetReplyPipelineThreshold(qsizetype bytes)
{
    pipelineFrom = bytes;
}

int ReadReplyIntoTable(const QByteArray& body, bool dataAlways, bool& aResult, QString& aMessage, ListTable& table,
                       const RowReader& reader)
{
    if (body.isEmpty())
        return -1;
    if (const std::optional<int> rows = readStreamed(body, dataAlways, aResult, aMessage, table, reader))
        return *rows;
    return readTree(body, dataAlways, aResult, aMessage, table, reader);
}
