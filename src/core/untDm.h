#pragma once
// The server gateway: one object, Dm, through which every exchange with the meter-management
// server passes. A call is synchronous for the caller; while it waits, a local event loop keeps
// the windows painting but excludes user input, and a second call made meanwhile is refused.
//
// Transport and server failures come back as the success flag and message, never as exceptions;
// a missing or mistyped envelope key raises JsonFieldError out of the call.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

// --- method names ---------------------------------------------------------------------------
// "http://" + host + ":3500/ws/"; the host is compiled in (NEMORA_SERVER_HOST).
extern const QString ServerBaseAddress;

// Every method of the server, in the catalogue's order: the one list of their names.
#define NEMORA_METHODS(X) \
    X(user_login) \
    X(get_last_log_by_serial) \
    X(get_last_log_by_contractno) \
    X(get_consumed_list_daily_by_serial) \
    X(get_consumed_list_weekly_by_serial) \
    X(get_consumed_list_monthly_by_serial) \
    X(get_consumed_list_daily_by_contractno) \
    X(get_consumed_list_weekly_by_contractno) \
    X(get_consumed_list_monthly_by_contractno) \
    X(get_all_log_devices_of_user) \
    X(get_last_all_devices_log_of_user) \
    X(get_all_device_setting_of_user) \
    X(set_new_device_setting) \
    X(get_period_setting_by_serial) \
    X(get_all_auto_valve_setting) \
    X(set_auto_valve_setting_by_serial) \
    X(get_device_setting_history) \
    X(get_all_register_device) \
    X(set_activated_device) \
    X(delete_device) \
    X(set_new_device) \
    X(set_defult_device_setting) \
    X(set_device_type) \
    X(set_transfer_device) \
    X(get_all_my_device_list) \
    X(edit_contractno) \
    X(get_all_organisation) \
    X(delete_organisation) \
    X(used_in_device_from_organ) \
    X(used_in_user_from_organ) \
    X(set_new_organisation) \
    X(edit_organisation) \
    X(get_organisation_by_user) \
    X(get_all_users) \
    X(delete_user) \
    X(set_new_user) \
    X(edit_user)

namespace Method {
#define NEMORA_DECLARE_METHOD(name) extern const QString name;
NEMORA_METHODS(NEMORA_DECLARE_METHOD)
#undef NEMORA_DECLARE_METHOD
}  // namespace Method

// Every method name, in catalogue order (37 entries).
const QStringList& MethodCatalogue();

// --- request bodies -------------------------------------------------------------------------
// A JSON object whose keys keep the order in which they were added (QJsonObject sorts them,
// and the server contract lists body keys in order). Values are any JSON value.
class JsonBody {
public:
    JsonBody& add(const QString& key, const QJsonValue& value);
    JsonBody& add(const QString& key, const QString& value) { return add(key, QJsonValue(value)); }
    JsonBody& add(const QString& key, const char* value) { return add(key, QJsonValue(QString::fromUtf8(value))); }
    JsonBody& add(const QString& key, bool value) { return add(key, QJsonValue(value)); }
    JsonBody& add(const QString& key, int value) { return add(key, QJsonValue(value)); }
    JsonBody& add(const QString& key, qint64 value) { return add(key, QJsonValue(value)); }
    JsonBody& add(const QString& key, double value) { return add(key, QJsonValue(value)); }
    // Parses a JSON object text keeping its key order; nullopt when it is not a JSON object.
    static std::optional<JsonBody> fromJsonText(const QByteArray& text);
    QByteArray toJson() const;   // compact UTF-8 JSON text, keys in insertion order
    QStringList keys() const;
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<QPair<QString, QJsonValue>> m_items;
};

// --- typed readers --------------------------------------------------------------------------
// Raised by the ReadJsonField readers: a missing key (names the key) or a failed conversion
// (names the key, the JSON type found and the type asked for).
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readers of one key of a JSON object. To tolerate small differences between servers:
// a number read as text gives its JSON literal text ("12", "2.5", "1e+20"); a Boolean read as
// text gives "true"/"false"; a string read as a number converts when the whole string is that
// number (no blanks, no sign "+"); "true"/"false" strings read as Booleans. Anything else, null
// included, raises, as do a whole number out of the asked type's range and a holder that is not
// an object. Error texts: `field "K" not found`, `field "K": cannot read <found> as <asked>`.
namespace ReadJsonField {
QString AsString(const QJsonValue& object, const QString& key);
int AsInteger(const QJsonValue& object, const QString& key);
double AsFloat(const QJsonValue& object, const QString& key);
qint16 AsSmallInt(const QJsonValue& object, const QString& key);
qint64 AsInt64(const QJsonValue& object, const QString& key);
QDateTime AsDateTime(const QJsonValue& object, const QString& key);   // ISO 8601 text
bool AsBoolean(const QJsonValue& object, const QString& key);
QJsonArray AsArray(const QJsonValue& object, const QString& key);
}  // namespace ReadJsonField

// --- the gateway ----------------------------------------------------------------------------
class TDm {
public:
    TDm();
    ~TDm();
    TDm(const TDm&) = delete;
    TDm& operator=(const TDm&) = delete;

    // A call made while another one waits (from a timer or the busy hook) is refused: aResult
    // becomes false, aMessage is left as it was, nothing is sent and nullopt comes back.
    // The returned array is the caller's own copy; a later call does not invalidate it.

    // GET; returns the "data" array whatever the success flag says, or nullopt.
    std::optional<QJsonArray> CallGetMethod(const QString& aMethodName, bool& aResult, QString& aMessage);
    // POST with aBody; returns the "data" array only when the call succeeded.
    std::optional<QJsonArray> CallPostMethod(const QString& aMethodName, bool& aResult, QString& aMessage,
                                             const JsonBody& aBody);
    // POST with aBody; the outcome is aResult and aMessage alone.
    void CallPostMethodWithOutResult(const QString& aMethodName, bool& aResult, QString& aMessage,
                                     const JsonBody& aBody);

    // Hands a reply body that passed the transport checks to `reader`, which reads the envelope
    // itself (sets aResult and aMessage) instead of the gateway building a JSON tree: the list
    // engine streams large replies straight into its tables this way. The reader returns false
    // when the body is no JSON at all, and the gateway then says so in aMessage.
    using ReplyBodyReader = std::function<bool(const QByteArray& body, bool& aResult, QString& aMessage)>;
    void CallPostMethodReading(const QString& aMethodName, bool& aResult, QString& aMessage, const JsonBody& aBody,
                               const ReplyBodyReader& reader);
    void CallGetMethodReading(const QString& aMethodName, bool& aResult, QString& aMessage,
                              const ReplyBodyReader& reader);

    // Inside a ReplyBodyReader: lets the program repaint and run its timers when it has not for
    // about 40 ms, so that the windows stay alive while a large reply is read. Input stays held
    // and the call counts as waiting (the wait display stays), as during the transfer. Does
    // nothing outside a reader; cheap enough to call once a row. Raises ReadingCancelled when
    // the call was cancelled meanwhile (the gateway ends it as cancelled).
    void breathe();
    // Raised by breathe() on a cancel while the reply is read. Not a std::exception, so that a
    // reader's handlers of bad rows let it through to the gateway.
    struct ReadingCancelled {};

    // The base address in use (ServerBaseAddress unless a test or tool set another).
    QString baseAddress() const;
    void setBaseAddress(const QString& base);

    // True while a call waits for its reply.
    bool isBusy() const;

    // Called with true when a call starts waiting and false when it ends (the program shows a
    // wait cursor). The gateway itself knows nothing of windows.
    void setBusyHook(std::function<void(bool)> hook);

    // What a waiting call has received so far, for a display of the wait: the method, the
    // bytes of the reply body so far and of how many (-1 while the server has not said).
    struct WaitProgress {
        QString method;
        qint64 received = 0;
        qint64 total = -1;
        // Work of the program's own (waitForWork): `method` names it, `received` and `total`
        // count its rows.
        bool rows = false;
    };
    // Called when a call starts waiting (nothing received yet) and whenever bytes arrive.
    void setProgressHook(std::function<void(const WaitProgress&)> hook);
    // Ends the call that waits as a failure whose message says it was cancelled; the caller
    // handles it like any failed call (also while its reply is read: the rows read so far are
    // dropped). Does nothing when no call waits.
    void cancel();
    // Long work of the program's own (a spreadsheet export) waited for like a call: `work` runs
    // on a worker thread while this thread keeps its windows drawn; meanwhile the gateway is busy
    // (calls are refused, timers that check isBusy wait), the busy hook runs, input is held as
    // for a call, and the progress hook gets `what` with `done()` of `total` rows every 100 ms.
    // cancel() calls `cancelWork` (the work itself decides how it stops). Returns after `work`
    // returned; false, with nothing run, while a call waits.
    bool waitForWork(const QString& what, qint64 total, const std::function<void()>& work,
                     const std::function<qint64()>& done, const std::function<void()>& cancelWork);
    // While a call waits, input to the program's windows is held back and delivered when the
    // call ends, except input whose receiver `passes` accepts (the wait display's cancel button).
    void setInputPasses(std::function<bool(QObject* receiver)> passes);

    // Connect and read time-out, 120000 ms unless a test shortens it: the wait ends when this
    // long passes with no progress (no connection yet, or no bytes moving).
    void setTimeoutMs(int ms);
    int timeoutMs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The one gateway of the program. Created at start-up (CreateDm) after the main window; library
// code never creates it, so a test or tool that forgot to fails its calls instead of quietly
// talking to the compiled-in server.
extern TDm* Dm;
TDm& CreateDm();   // creates Dm when it does not exist yet and returns it

namespace GatewayText {
// The message of a call made while there is no Dm.
inline const QString NoGateway = QStringLiteral("no gateway: CreateDm() was not called");
}  // namespace GatewayText
