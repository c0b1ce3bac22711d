#include "untDm.h"

#include "ScopeGuard.h"

#include <QCoreApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <thread>
#include <limits>
#include <new>

#ifndef NEMORA_SERVER_HOST
#define NEMORA_SERVER_HOST "127.0.0.1"
#endif

// --- method names ---------------------------------------------------------------------------

const QString ServerBaseAddress = QStringLiteral("http://" NEMORA_SERVER_HOST ":3500/ws/");

namespace Method {
#define NEMORA_DEFINE_METHOD(name) const QString name = QStringLiteral(#name);
NEMORA_METHODS(NEMORA_DEFINE_METHOD)
#undef NEMORA_DEFINE_METHOD
}  // namespace Method

const QStringList& MethodCatalogue()
{
    // Built on first use rather than at load time, so that it never reads a constant of
    // another translation unit before that one is initialised.
#define NEMORA_LIST_METHOD(name) Method::name,
    static const QStringList catalogue = {NEMORA_METHODS(NEMORA_LIST_METHOD)};
#undef NEMORA_LIST_METHOD
    return catalogue;
}

// --- texts shown to the user ----------------------------------------------------------------

namespace {
const QString NoNetworkText = QStringLiteral("ارتباط با شبکه قطع است") + QStringLiteral("\r\n") + QStringLiteral("لطفا تنظیمات اینترنت را بررسی نمایید");
const QString ServerTroubleText = QStringLiteral("سرور موقتا با اشکال مواجه است ");
// Failures that end a call without any text from the server: the caller shows aMessage in its
// error box, so each says what failed and, where it helps whoever checks the set-up, at which
// address (%1).
const QString ServerUnreachableText = QStringLiteral("ارتباط با سرور در نشانی %1 برقرار نشد") + QStringLiteral("\r\n") + QStringLiteral("لطفا روشن بودن سرور و درستی نشانی آن را بررسی نمایید");
const QString ServerNoAnswerText = QStringLiteral("سرور در نشانی %1 در زمان مقرر پاسخ نداد");
const QString ServerHungUpText = QStringLiteral("سرور در نشانی %1 بدون پاسخ کامل ارتباط را قطع کرد");
const QString ReplyTooLargeText = QStringLiteral("پاسخ سرور بزرگتر از حافظه در دسترس است");
const QString ReplyUnreadableText = QStringLiteral("پاسخ سرور قابل خواندن نیست");
const QString CancelledText = QStringLiteral("انتظار برای پاسخ سرور به درخواست کاربر لغو شد") + QStringLiteral("\r\n") +
                              QStringLiteral("درخواست: %1");

const int StatusServiceUnavailable = 503;
const int StatusFirstServerError = 500;
}  // namespace

// --- JSON text helpers ----------------------------------------------------------------------

namespace {
// Compact JSON text of any value, scalars included (QJsonDocument only writes containers).
QByteArray jsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Reads one JSON value text through the Qt parser; nullopt when it is not exactly one value.
std::optional<QJsonValue> parseValueText(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().at(0);
}

bool isJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Order-preserving scan of one top-level JSON object: yields each key's text and value text in
// the order written, leaving the decoding of each piece to the Qt parser.
class ObjectScanner {
public:
    explicit ObjectScanner(const QByteArray& text) : m_text(text) {}

    bool scan(QList<QPair<QByteArray, QByteArray>>& members)
    {
        skipBlanks();
        if (!take('{'))
            return false;
        skipBlanks();
        if (take('}'))
            return atEnd();
        for (;;) {
            skipBlanks();
            const qsizetype keyStart = m_pos;
            if (!skipString())
                return false;
            const QByteArray key = m_text.mid(keyStart, m_pos - keyStart);
            skipBlanks();
            if (!take(':'))
                return false;
            skipBlanks();
            const qsizetype valueStart = m_pos;
            if (!skipValue())
                return false;
            members.append({key, m_text.mid(valueStart, m_pos - valueStart)});
            skipBlanks();
            if (take(','))
                continue;
            if (take('}'))
                return atEnd();
            return false;
        }
    }

private:
    bool atEnd()
    {
        skipBlanks();
        return m_pos == m_text.size();
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && isJsonBlank(m_text.at(m_pos)))
            ++m_pos;
    }
    bool take(char c)
    {
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool skipString()
    {
        if (!take('"'))
            return false;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos++);
            if (c == '\\') {
                if (m_pos >= m_text.size())
                    return false;
                ++m_pos;
            } else if (c == '"') {
                return true;
            }
        }
        return false;
    }
    // Skips a value by bracket depth; the Qt parser checks its grammar afterwards.
    bool skipValue()
    {
        int depth = 0;
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
            ++m_pos;
        }
        return depth == 0 && m_pos > start;
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};
}  // namespace

// --- request bodies -------------------------------------------------------------------------

JsonBody& JsonBody::add(const QString& key, const QJsonValue& value)
{
    // A key added twice keeps its first place and takes the later value, as a JSON object would.
    for (auto& item : m_items) {
        if (item.first == key) {
            item.second = value;
            return *this;
        }
    }
    m_items.append({key, value});
    return *this;
}

std::optional<JsonBody> JsonBody::fromJsonText(const QByteArray& text)
{
    QList<QPair<QByteArray, QByteArray>> members;
    if (!ObjectScanner(text).scan(members))
        return std::nullopt;
    JsonBody body;
    for (const auto& member : members) {
        const std::optional<QJsonValue> key = parseValueText(member.first);
        const std::optional<QJsonValue> value = parseValueText(member.second);
        if (!key || !key->isString() || !value)
            return std::nullopt;
        body.add(key->toString(), *value);
    }
    return body;
}

QByteArray JsonBody::toJson() const
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            out += ',';
        out += jsonText(QJsonValue(m_items.at(i).first));
        out += ':';
        out += jsonText(m_items.at(i).second);
    }
    out += '}';
    return out;
}

QStringList JsonBody::keys() const
{
    QStringList result;
    for (const auto& item : m_items)
        result.append(item.first);
    return result;
}

// --- typed readers --------------------------------------------------------------------------

namespace {
QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("boolean");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("string");
    case QJsonValue::Array: return QStringLiteral("array");
    case QJsonValue::Object: return QStringLiteral("object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("undefined");
}

[[noreturn]] void conversionError(const QString& key, const QJsonValue& value, const char* wanted)
{
    throw JsonFieldError(QStringLiteral("field \"%1\": cannot read %2 as %3")
                             .arg(key, typeName(value), QLatin1String(wanted))
                             .toStdString());
}

// The value under key; raises when the holder is no object or the key is missing.
QJsonValue fieldOf(const QJsonValue& holder, const QString& key)
{
    if (!holder.isObject())
        throw JsonFieldError(
            QStringLiteral("field \"%1\": cannot read from %2 (not an object)").arg(key, typeName(holder)).toStdString());
    const QJsonObject object = holder.toObject();
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        throw JsonFieldError(QStringLiteral("field \"%1\" not found").arg(key).toStdString());
    return it.value();
}

// A number as the readers see it: exact when it is a whole number that fits 64 bits.
struct Number {
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

Number numberOf(const QJsonValue& value)
{
    Number n;
    n.real = value.toDouble();
    // toInteger answers its default unless the value is whole and fits; two defaults tell apart.
    const qint64 a = value.toInteger(0), b = value.toInteger(1);
    if (a == b) {
        n.whole = true;
        n.integer = a;
    }
    return n;
}

// A string that is wholly a number literal (JSON grammar, leading zeros tolerated).
std::optional<Number> numberOfText(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QRegularExpressionMatch match = literal.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Number n;
    bool ok = false;
    n.real = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (match.capturedLength(1) == 0 && match.capturedLength(2) == 0) {
        n.integer = text.toLongLong(&ok);
        n.whole = ok;
    } else if (std::floor(n.real) == n.real && std::fabs(n.real) < 9.2e18) {
        n.whole = true;
        n.integer = qint64(n.real);
    }
    return n;
}

// The value as a number when it is one or a string holding one.
std::optional<Number> numericValue(const QJsonValue& value)
{
    if (value.isDouble())
        return numberOf(value);
    if (value.isString())
        return numberOfText(value.toString());
    return std::nullopt;
}

template <typename Int>
Int wholeNumber(const QString& key, const QJsonValue& value, const char* wanted)
{
    const std::optional<Number> n = numericValue(value);
    if (!n || !n->whole || n->integer < qint64(std::numeric_limits<Int>::min()) ||
        n->integer > qint64(std::numeric_limits<Int>::max()))
        conversionError(key, value, wanted);
    return Int(n->integer);
}
}  // namespace

namespace ReadJsonField {
QString AsString(const QJsonValue& object, const QString& key)
{
    const QJsonValue value = fieldOf(object, key);
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const Number n = numberOf(value);
        if (n.whole)
            return QString::number(n.integer);
        return QString::number(n.real, 'g', QLocale::FloatingPointShortest);
    }
    default: conversionError(key, value, "string");
    }
}

int AsInteger(const QJsonValue& object, const QString& key)
{
    return wholeNumber<int>(key, fieldOf(object, key), "integer");
}

double AsFloat(const QJsonValue& object, const QString& key)
{
    const QJsonValue value = fieldOf(object, key);
    const std::optional<Number> n = numericValue(value);
    if (!n)
        conversionError(key, value, "float");
    return n->real;
}

qint16 AsSmallInt(const QJsonValue& object, const QString& key)
{
    return wholeNumber<qint16>(key, fieldOf(object, key), "small integer");
}

qint64 AsInt64(const QJsonValue& object, const QString& key)
{
    return wholeNumber<qint64>(key, fieldOf(object, key), "64-bit integer");
}

QDateTime AsDateTime(const QJsonValue& object, const QString& key)
{
    // Qt's ISO parser takes any separator between the date parts ("1402/12/15" would pass as a
    // Gregorian date), so the shape is checked first.
    static const QRegularExpression isoShape(QStringLiteral(
        "^[0-9]{4}-[0-9]{2}-[0-9]{2}(?:[T ][0-9]{2}:[0-9]{2}(?::[0-9]{2}(?:[.,][0-9]+)?)?(?:Z|[+-][0-9]{2}(?::?[0-9]{2})?)?)?$"));
    const QJsonValue value = fieldOf(object, key);
    if (value.isString() && isoShape.match(value.toString()).hasMatch()) {
        const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (moment.isValid())
            return moment;
    }
    conversionError(key, value, "date-time");
}

bool AsBoolean(const QJsonValue& object, const QString& key)
{
    const QJsonValue value = fieldOf(object, key);
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        if (value.toString() == QLatin1String("true"))
            return true;
        if (value.toString() == QLatin1String("false"))
            return false;
    }
    conversionError(key, value, "boolean");
}

QJsonArray AsArray(const QJsonValue& object, const QString& key)
{
    const QJsonValue value = fieldOf(object, key);
    if (!value.isArray())
        conversionError(key, value, "array");
    return value.toArray();
}
}  // namespace ReadJsonField

// --- the gateway ----------------------------------------------------------------------------

namespace {
enum class Verb { Get, Post };
enum class Want { RowsAlways, RowsOnSuccess, Nothing };

// How an exchange ended before any reply could be judged by its status.
enum class Transport { Answered, Unreachable, TimedOut, HungUp, TooLarge, Cancelled };

// Holds back the user's input while a call waits, except to one open target, and hands it on
// in its order when the wait ends: a click or key given meanwhile is late, never lost.
class InputHold : public QObject {
public:
    explicit InputHold(std::function<bool(QObject*)> passes) : m_passes(std::move(passes))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto& [receiver, event] : m_held)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (isOpen(receiver))
                return false;
            // Held where it first arrives (for a real click, the window, which passes it on to
            // the widget under the mouse or with the focus when it is handed on).
            m_held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
            return true;
        case QEvent::MouseMove:
        case QEvent::HoverMove:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return !isOpen(receiver);
        default:
            return false;
        }
    }

private:
    bool isOpen(QObject* receiver) const { return m_passes && m_passes(receiver); }
    std::function<bool(QObject*)> m_passes;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

// What one exchange left behind, the input of the failure decision.
struct Exchange {
    Transport transport = Transport::Answered;
    int status = 0;
    QByteArray failedBody; // body of a failed request (status 500 or above)
    QByteArray body;       // body of a reply below 500
};

// The peer's Content-Length is a claim, not a promise: memory is set aside for at most this much
// up front, and a body that really is larger grows its buffer as its bytes arrive. Address space
// set aside costs no memory until bytes fill it, and a large reply (a month of a big fleet is
// some hundreds of MB) that arrives in a buffer of its own size is never copied to a larger
// one on the way, which would hold up the windows for tens of milliseconds each time.
constexpr qint64 ReserveLimit = qint64(1024) * 1024 * 1024;
// Spare bytes kept beyond the body so that a streaming reader can read it where it lies.
constexpr qint64 BodySpare = 64;

// Errors of the connection itself, as opposed to Qt's view of the status code.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    return error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::UnknownNetworkError &&
           error != QNetworkReply::TooManyRedirectsError && error != QNetworkReply::InsecureRedirectError;
}

// Every call starts from a reset request, so nothing a server sets may ride along on the next
// call (a session cookie would outlive even a change of user).
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};
}  // namespace

struct TDm::Impl {
    QString base = ServerBaseAddress;
    int timeoutMs = 120000;
    bool busy = false;
    bool reading = false;          // a ReplyBodyReader runs
    QElapsedTimer sinceBreath;     // since the reader last let the program run its events
    std::function<void(bool)> busyHook;
    std::function<void(const WaitProgress&)> progressHook;
    std::function<bool(QObject*)> inputPasses;
    QPointer<QNetworkReply> waiting;   // the reply a call waits for
    std::function<void()> cancelWork;  // stops the work waitForWork waits for
    bool cancelled = false;
    QString method;
    std::unique_ptr<QNetworkAccessManager> client;

    QNetworkRequest ResetRequest(const QString& methodName);
    Exchange send(Verb verb, const QString& methodName, const QByteArray* body);
    std::optional<QJsonArray> call(Verb verb, Want want, const QString& methodName, bool& aResult, QString& aMessage,
                                   const JsonBody* aBody, const ReplyBodyReader* reader = nullptr);
    static std::optional<QJsonValue> ParseReplyBody(const QByteArray& body);
};

// Every call starts from a fresh request so that nothing of the previous one leaks in.
QNetworkRequest TDm::Impl::ResetRequest(const QString& methodName)
{
    if (!client) {
        client = std::make_unique<QNetworkAccessManager>();
        client->setCookieJar(new NoCookieJar(client.get()));
    }
    QNetworkRequest request(QUrl(base + methodName));
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The connect and read time-outs are enforced by the wait in send(), which restarts its
    // timer whenever the transfer moves.
    return request;
}

Exchange TDm::Impl::send(Verb verb, const QString& methodName, const QByteArray* body)
{
    QNetworkRequest request = ResetRequest(methodName);
    QNetworkReply* reply = nullptr;
    if (verb == Verb::Get) {
        reply = client->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = client->post(request, body ? *body : QByteArray());
    }

    // The body is taken off the reply as it arrives, into one buffer sized from Content-Length
    // (up to a bound) with a few spare bytes beyond its end: a large reply is held once, not
    // twice, and a streaming reader can read it where it lies. A body larger than the memory the
    // program can get ends the call as a failure rather than the program.
    QByteArray replyBody;
    bool tooLarge = false;
    auto drain = [&replyBody, &tooLarge, reply] {
        if (tooLarge || !reply->isOpen())
            return;

        try {
            if (replyBody.isEmpty()) {
                const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                if (announced > 0)
                    replyBody.reserve(qMin(announced, ReserveLimit) + BodySpare);
            }
            const qint64 available = reply->bytesAvailable();
            if (available <= 0)
                return;
            const qsizetype at = replyBody.size();
            if (replyBody.capacity() < at + available + BodySpare)
                replyBody.reserve(qMax<qsizetype>(at + available + BodySpare, replyBody.capacity() * 2));
            replyBody.resize(at + available);
            replyBody.resize(at + qMax<qint64>(0, reply->read(replyBody.data() + at, available)));
        } catch (const std::bad_alloc&) {
            tooLarge = true;
            replyBody = QByteArray();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);

    bool timedOut = false;
    cancelled = false;
    waiting = reply;
    if (progressHook) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, &replyBody](qint64 received, qint64 total) {
            progressHook({method, qMax<qint64>(received, replyBody.size()), total > 0 ? total : -1});
        });
    }
    {
        InputHold hold(inputPasses);
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setInterval(timeoutMs);
        QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
            timedOut = true;
            reply->abort();
        });
        auto restart = [&deadline] { deadline.start(); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, &deadline, restart);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &deadline, restart);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &deadline, restart);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start();
        if (!reply->isFinished())
            loop.exec();
    }
    waiting = nullptr;

    Exchange exchange;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    drain();
    exchange.status = status;
    if (cancelled) {
        exchange.transport = Transport::Cancelled;
    } else if (tooLarge) {
        exchange.transport = Transport::TooLarge;
    } else if (timedOut) {
        exchange.transport = Transport::TimedOut;
    } else if (status == 0) {
        exchange.transport =
            reply->error() == QNetworkReply::RemoteHostClosedError ? Transport::HungUp : Transport::Unreachable;
    } else if (status >= StatusFirstServerError) {
        exchange.failedBody = replyBody;
    } else if (isConnectionError(reply->error()) ||
               reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > replyBody.size()) {
        // A body cut short (fewer bytes than announced before the peer closed) is no answer:
        // its first part may even parse as an envelope. Qt reports such a close as an error
        // only when it sees it before the last bytes, hence the count.
        exchange.transport = Transport::HungUp;
    } else {
        // Below 500 (4xx included) the reply is an answer to be read, whatever Qt calls it.
        exchange.body = replyBody;
    }
    // Freed here rather than later: a caller without a running event loop (nemora-call) would
    // otherwise keep every reply until it exits.
    delete reply;
    return exchange;
}

// The one place the reply text becomes a JSON tree, kept apart so the parser can be swapped.
std::optional<QJsonValue> TDm::Impl::ParseReplyBody(const QByteArray& body)
{
    if (body.isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isObject())
        return QJsonValue(document.object());
    if (document.isArray())
        return QJsonValue(document.array());
    return std::nullopt;
}

std::optional<QJsonArray> TDm::Impl::call(Verb verb, Want want, const QString& methodName, bool& aResult,
                                          QString& aMessage, const JsonBody* aBody, const ReplyBodyReader* reader)
{
    aResult = false;
    if (busy)
        return std::nullopt;

    const QByteArray payload = aBody ? aBody->toJson() : QByteArray();
    // The call waits until its reply is read: a reader of a large reply lets the windows repaint
    // (breathe), and meanwhile no other call may start and the wait display stays.
    busy = true;
    if (busyHook)
        busyHook(true);
    ScopeGuard endWait([this] {
        busy = false;
        if (busyHook)
            busyHook(false);
    });
    method = methodName;
    if (progressHook)
        progressHook({methodName, 0, -1});
    const Exchange exchange = send(verb, methodName, verb == Verb::Post ? &payload : nullptr);

    // Reason phrases vary between servers and proxies ("Service Temporarily Unavailable", or
    // none at all), so the status code alone decides.
    if (exchange.status == StatusServiceUnavailable) {
        aMessage = NoNetworkText;
        return std::nullopt;
    }
    switch (exchange.transport) {
    case Transport::Answered: break;
    case Transport::Unreachable: aMessage = ServerUnreachableText.arg(base); return std::nullopt;
    case Transport::TimedOut: aMessage = ServerNoAnswerText.arg(base); return std::nullopt;
    case Transport::HungUp: aMessage = ServerHungUpText.arg(base); return std::nullopt;
    case Transport::TooLarge: aMessage = ReplyTooLargeText; return std::nullopt;
    case Transport::Cancelled: aMessage = CancelledText.arg(methodName); return std::nullopt;
    }
    // The server's own text goes back as the message rather than into a box of the gateway's:
    // callers show a failed call's message, and a box here made that a second, empty one.
    if (!exchange.failedBody.isEmpty()) {
        aMessage = QString::fromUtf8(exchange.failedBody);
        return std::nullopt;
    }
    if (exchange.status >= StatusFirstServerError) {
        aMessage = ServerTroubleText;
        return std::nullopt;
    }

    if (reader) {
        InputHold hold(inputPasses);
        reading = true;
        sinceBreath.start();
        ScopeGuard endReading([this] {
            reading = false;
            cancelled = false;
        });
        try {
            if (exchange.body.isEmpty() || !(*reader)(exchange.body, aResult, aMessage))
                aMessage = ReplyUnreadableText;
        } catch (const ReadingCancelled&) {
            aResult = false;
            aMessage = CancelledText.arg(methodName);
        }
        return std::nullopt;
    }
    const std::optional<QJsonValue> root = ParseReplyBody(exchange.body);
    if (!root) {
        aMessage = ReplyUnreadableText;
        return std::nullopt;
    }
    const QJsonValue settings = fieldOf(*root, QStringLiteral("settings"));
    aResult = ReadJsonField::AsString(settings, QStringLiteral("success")) == QLatin1String("1");
    aMessage = ReadJsonField::AsString(settings, QStringLiteral("message"));
    if (want == Want::RowsAlways || (want == Want::RowsOnSuccess && aResult))
        return ReadJsonField::AsArray(*root, QStringLiteral("data"));
    return std::nullopt;
}

TDm::TDm() : d(std::make_unique<Impl>()) {}

TDm::~TDm() = default;

std::optional<QJsonArray> TDm::CallGetMethod(const QString& aMethodName, bool& aResult, QString& aMessage)
{
    return d->call(Verb::Get, Want::RowsAlways, aMethodName, aResult, aMessage, nullptr);
}

std::optional<QJsonArray> TDm::CallPostMethod(const QString& aMethodName, bool& aResult, QString& aMessage,
                                              const JsonBody& aBody)
{
    return d->call(Verb::Post, Want::RowsOnSuccess, aMethodName, aResult, aMessage, &aBody);
}

void TDm::CallPostMethodWithOutResult(const QString& aMethodName, bool& aResult, QString& aMessage,
                                      const JsonBody& aBody)
{
    d->call(Verb::Post, Want::Nothing, aMethodName, aResult, aMessage, &aBody);
}

void TDm::CallPostMethodReading(const QString& aMethodName, bool& aResult, QString& aMessage, const JsonBody& aBody,
                                const ReplyBodyReader& reader)
{
    d->call(Verb::Post, Want::RowsOnSuccess, aMethodName, aResult, aMessage, &aBody, &reader);
}

void TDm::CallGetMethodReading(const QString& aMethodName, bool& aResult, QString& aMessage,
                               const ReplyBodyReader& reader)
{
    d->call(Verb::Get, Want::RowsAlways, aMethodName, aResult, aMessage, nullptr, &reader);
}

void TDm::breathe()
{
    if (!d->reading || d->sinceBreath.elapsed() < 40)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    d->sinceBreath.restart();
    if (d->cancelled)
        throw ReadingCancelled{};
}

QString TDm::baseAddress() const
{
    return d->base;
}

void TDm::setBaseAddress(const QString& base)
{
    d->base = base;
}

bool TDm::isBusy() const
{
    return d->busy;
}

void TDm::setProgressHook(std::function<void(const WaitProgress&)> hook)
{
    d->progressHook = std::move(hook);
}

void TDm::cancel()
{
    if (d->cancelWork) {
        d->cancelWork();
        return;
    }
    if (d->reading) {
        d->cancelled = true;   // the reader stops at its next breath
        return;
    }
    if (!d->waiting)
        return;
    d->cancelled = true;
    d->waiting->abort();
}

bool TDm::waitForWork(const QString& what, qint64 total, const std::function<void()>& work,
                      const std::function<qint64()>& done, const std::function<void()>& cancelWork)
{
    if (d->busy)
        return false;
    d->busy = true;
    if (d->busyHook)
        d->busyHook(true);
    d->method = what;
    d->cancelWork = cancelWork;
    ScopeGuard endWait([this] {
        d->cancelWork = nullptr;
        d->busy = false;
        if (d->busyHook)
            d->busyHook(false);
    });
    const auto report = [&] {
        if (d->progressHook)
            d->progressHook({what, done ? done() : 0, total, true});
    };
    report();   // before the work starts: a display shows from its first moment

    InputHold hold(d->inputPasses);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &loop, report);
    std::thread worker([&] {
        work();
        // Queued: delivered by the loop below even when the work ends before it starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    poll.start();
    loop.exec();
    worker.join();
    report();
    return true;
}

void TDm::setInputPasses(std::function<bool(QObject* receiver)> passes)
{
    d->inputPasses = std::move(passes);
}

void TDm::setBusyHook(std::function<void(bool)> hook)
{
    d->busyHook = std::move(hook);
}

void TDm::setTimeoutMs(int ms)
{
    d->timeoutMs = ms;
}

int TDm::timeoutMs() const
{
    return d->timeoutMs;
}

TDm* Dm = nullptr;

TDm& CreateDm()
{
    if (!Dm)
        Dm = new TDm;
    return *Dm;
}
