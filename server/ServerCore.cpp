/*
 * Turns one method call into a reply envelope. Server::handle looks the method up in a fixed
 * table. For POST it checks the body's nesting, parses it and requires an object. It then opens a
 * store connection and runs the handler. A Refusal thrown anywhere becomes success "0" with its
 * message, and any other exception is written to standard error and replaced by a generic message.
 * List replies never become a JSON tree: RowList and RowText append rows as text to one shared
 * string, and Envelope::toJson puts the settings head in front of it.
 */
#include "Handlers.h"
#include "Dates.h"
#include "JsonText.h"
#include "ServerTexts.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace nemora {

using namespace handlers;

Envelope Envelope::ok(std::string message, Row rows)
{
    Envelope e;
    e.success = true;
    e.message = std::move(message);
    e.data = std::move(rows);
    return e;
}

// takeJson never returns empty text (at least "[]"), so toJson always uses dataJson for this
// envelope, even when there are no rows.
Envelope Envelope::ok(std::string message, RowList rows)
{
    Envelope e;
    e.success = true;
    e.message = std::move(message);
    e.dataJson = rows.takeJson();
    return e;
}

void RowList::push_back(const Row& row)
{
    // The first row opens the array and later ones get a comma; the closing "]" is added only by
    // takeJson. The replace handler turns invalid UTF-8 into U+FFFD rather than throwing.
    m_text += m_count++ == 0 ? '[' : ',';
    m_text += row.dump(-1, ' ', false, Row::error_handler_t::replace);
}

// Writes straight into the list's string and counts the row at once. The list must outlive the
// writer, and nothing else may append to the same list while it lives, or the members of two rows
// would interleave.
RowText::RowText(RowList& rows) : m_out(rows.m_text)
{
    m_out += rows.m_count++ == 0 ? '[' : ',';
    m_out += '{';
}

// The row's closing brace is written here, so a RowText must be destroyed before takeJson is
// called, or the array ends inside an open object.
RowText::~RowText()
{
    m_out += '}';
}

void RowText::key(std::string_view key)
{
    // Members are separated by commas, and none comes before the first.
    if (!m_first)
        m_out += ',';
    m_first = false;
    jsontext::appendString(m_out, key);
    m_out += ':';
}

RowText& RowText::text(std::string_view key, std::string_view value)
{
    this->key(key);
    jsontext::appendString(m_out, value);
    return *this;
}

RowText& RowText::integer(std::string_view key, int64_t value)
{
    this->key(key);
    jsontext::appendInteger(m_out, value);
    return *this;
}

RowText& RowText::real(std::string_view key, double value)
{
    this->key(key);
    // A NaN or infinite value is written as null, as the tree writer does.
    jsontext::appendReal(m_out, value);
    return *this;
}

std::string RowList::takeJson()
{
    // With two rows, "[{...},{...}" becomes "[{...},{...}]"; with none, "[]". The string is
    // cleared after the move because a moved-from string's content is not specified, which leaves
    // the list empty and reusable.
    std::string text = m_count == 0 ? std::string("[]") : std::move(m_text) + "]";
    m_text.clear();
    m_count = 0;
    return text;
}

Envelope Envelope::refused(std::string message, int httpStatus)
{
    Envelope e;
    e.success = false;
    e.message = std::move(message);
    // The status stays 200 for refusals from handlers; the shell passes others for transport
    // faults.
    e.httpStatus = httpStatus;
    return e;
}

namespace {

std::string envelopeHead(const Envelope& e)
{
    // ordered_json keeps "success" before "message". The caller appends the data text and the
    // closing brace.
    const Row settings = {{"success", e.success ? "1" : "0"}, {"message", e.message}};
    return "{\"settings\":" + settings.dump(-1, ' ', false, Row::error_handler_t::replace) + ",\"data\":";
}

}  // namespace

std::string Envelope::toJson() const&
{
    const std::string head = envelopeHead(*this);
    std::string text;
    // A non-empty dataJson takes the place of `data`, which is then ignored.
    if (dataJson.empty()) {
        text = head + data.dump(-1, ' ', false, Row::error_handler_t::replace);
    } else {
        text.reserve(head.size() + dataJson.size() + 1);
        text = head;
        text += dataJson;
    }
    text += '}';
    return text;
}

std::string Envelope::toJson() &&
{
    if (dataJson.empty())
        return static_cast<const Envelope&>(*this).toJson();
    // The rows' text is moved rather than copied and the head is inserted in front of it, so a
    // large list is held only once.
    std::string text = std::move(dataJson);
    dataJson.clear();
    text.insert(0, envelopeHead(*this));
    text += '}';
    return text;
}

namespace {

// Whether arrays and objects nest deeper than `limit` anywhere in a JSON text (brackets inside
// strings do not count). Stops at the first level past the limit.
bool nestsDeeperThan(const std::string& text, int limit)
{
    // Only brackets count, so malformed text is left for the parser to reject. With limit 1,
    // "[[1]]" reaches depth 2 at its second "[" and returns true at once. "[\"[[\"]" stays at
    // depth 1, because brackets inside strings are skipped.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

namespace handlers {

const Json& Request::value(const char* key) const
{
    // The Refusal names the key, and handle turns it into a reply with success "0".
    const auto it = m_body.find(key);
    if (it == m_body.end())
        throw Refusal(fill(ServerTexts::kMissingKey, key));
    return *it;
}

std::string Request::text(const char* key) const
{
    const Json& v = value(key);
    if (!v.is_string())
        throw Refusal(fill(ServerTexts::kWantString, key));
    return v.get<std::string>();
}

std::optional<std::string> Request::optionalText(const char* key) const
{
    // Only an absent key gives nullopt; a key that is present with a null or a number is still
    // refused as not a string.
    if (m_body.find(key) == m_body.end())
        return std::nullopt;
    return text(key);
}

int64_t Request::integer(const char* key) const
{
    const Json& v = value(key);
    // Integers come as signed, as unsigned up to the int64 maximum, or as a whole float below 9e15
    // in size. For example, 100.0 gives 100, while 1.5 and 2^63 are refused.
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(u);
    }
    if (v.is_number_float()) {
        // Some JSON writers render every number with a fraction ("100.0"); a whole one is fine.
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return static_cast<int64_t>(d);
    }
    throw Refusal(fill(ServerTexts::kWantInteger, key));
}

bool Request::boolean(const char* key) const
{
    const Json& v = value(key);
    if (!v.is_boolean())
        throw Refusal(fill(ServerTexts::kWantBoolean, key));
    return v.get<bool>();
}

std::string fill(const char* message, const std::string& value)
{
    // Only the first "%1" is replaced; a message without it is returned unchanged.
    std::string text = message;
    const auto at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

size_t characters(const std::string& utf8)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), that is, code points:
    // "é" in two bytes counts as 1.
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void requireSerial(const std::string& serial)
{
    if (serial.empty())
        throw Refusal(ServerTexts::kSerialEmpty);
    // The length is counted in characters, not bytes.
    if (characters(serial) != 15)
        throw Refusal(ServerTexts::kSerialLength);
}

Device requireDevice(Connection& db, const std::string& serial)
{
    requireSerial(serial);
    // Columns 0 and 1 are integers, and any nonzero value reads as true.
    auto q = db.prepare("SELECT activated, is_auto_valve FROM devices WHERE serial = ?");
    q.bindAll(serial);
    if (!q.step())
        throw Refusal(ServerTexts::kDeviceNotFound);
    return Device{serial, q.integer(0) != 0, q.integer(1) != 0};
}

UserScope requireUserScope(Connection& db, const std::string& userId)
{
    // The checks run in this order: the user is missing, then the user is inactive, then the
    // organisation is missing. The LEFT JOIN gives a null code when the user's organisation row
    // does not exist.
    auto q = db.prepare("SELECT u.activated, u.organisation_id, o.code FROM users u"
                        " LEFT JOIN organisations o ON o.id = u.organisation_id WHERE u.id = ?");
    q.bindAll(userId);
    if (!q.step())
        throw Refusal(ServerTexts::kUserNotFound);
    if (q.integer(0) == 0)
        throw Refusal(ServerTexts::kUserInactive);
    if (q.isNull(2))
        throw Refusal(ServerTexts::kOrganNotFound);
    return UserScope{userId, q.text(1), q.text(2)};
}

std::string solarBoundOrEmpty(const std::string& text)
{
    // An empty text means no bound and is passed on as empty; any other text must be a date that
    // dates::solarBound accepts.
    if (text.empty())
        return {};
    const auto bound = dates::solarBound(text);
    if (!bound)
        throw Refusal(fill(ServerTexts::kDateInvalid, text));
    return *bound;
}

Envelope listReply(RowList rows, const char* noneMessage)
{
    // An empty list is still a success, with `noneMessage` and an empty data array.
    if (rows.empty())
        return Envelope::ok(noneMessage);
    return Envelope::ok(ServerTexts::kDone, std::move(rows));
}

}  // namespace handlers

namespace {

struct MethodEntry {
    const char* name;
    Verb verb;
    Handler handler;
};

const std::vector<MethodEntry>& table()
{
    // The order here is the order methods() returns. The function-local static is built once, on
    // the first call.
    static const std::vector<MethodEntry> entries = {
        {"user_login", Verb::Post, handlers::user_login},
        {"get_last_log_by_serial", Verb::Post, handlers::get_last_log_by_serial},
        {"get_last_log_by_contractno", Verb::Post, handlers::get_last_log_by_contractno},
        {"get_consumed_list_daily_by_serial", Verb::Post, handlers::get_consumed_list_daily_by_serial},
        {"get_consumed_list_weekly_by_serial", Verb::Post, handlers::get_consumed_list_weekly_by_serial},
        {"get_consumed_list_monthly_by_serial", Verb::Post, handlers::get_consumed_list_monthly_by_serial},
        {"get_consumed_list_daily_by_contractno", Verb::Post, handlers::get_consumed_list_daily_by_contractno},
        {"get_consumed_list_weekly_by_contractno", Verb::Post, handlers::get_consumed_list_weekly_by_contractno},
        {"get_consumed_list_monthly_by_contractno", Verb::Post, handlers::get_consumed_list_monthly_by_contractno},
        {"get_all_log_devices_of_user", Verb::Post, handlers::get_all_log_devices_of_user},
        {"get_last_all_devices_log_of_user", Verb::Post, handlers::get_last_all_devices_log_of_user},
        {"get_all_device_setting_of_user", Verb::Post, handlers::get_all_device_setting_of_user},
        {"set_new_device_setting", Verb::Post, handlers::set_new_device_setting},
        {"get_period_setting_by_serial", Verb::Post, handlers::get_period_setting_by_serial},
        {"get_all_auto_valve_setting", Verb::Post, handlers::get_all_auto_valve_setting},
        {"set_auto_valve_setting_by_serial", Verb::Post, handlers::set_auto_valve_setting_by_serial},
        {"get_device_setting_history", Verb::Post, handlers::get_device_setting_history},
        {"get_all_register_device", Verb::Post, handlers::get_all_register_device},
        {"set_activated_device", Verb::Post, handlers::set_activated_device},
        {"delete_device", Verb::Post, handlers::delete_device},
        {"set_new_device", Verb::Post, handlers::set_new_device},
        {"set_defult_device_setting", Verb::Post, handlers::set_defult_device_setting},
        {"set_device_type", Verb::Post, handlers::set_device_type},
        {"set_transfer_device", Verb::Post, handlers::set_transfer_device},
        {"get_all_my_device_list", Verb::Post, handlers::get_all_my_device_list},
        {"edit_contractno", Verb::Post, handlers::edit_contractno},
        {"get_all_organisation", Verb::Get, handlers::get_all_organisation},
        {"delete_organisation", Verb::Post, handlers::delete_organisation},
        {"used_in_device_from_organ", Verb::Post, handlers::used_in_device_from_organ},
        {"used_in_user_from_organ", Verb::Post, handlers::used_in_user_from_organ},
        {"set_new_organisation", Verb::Post, handlers::set_new_organisation},
        {"edit_organisation", Verb::Post, handlers::edit_organisation},
        {"get_organisation_by_user", Verb::Post, handlers::get_organisation_by_user},
        {"get_all_users", Verb::Get, handlers::get_all_users},
        {"delete_user", Verb::Post, handlers::delete_user},
        {"set_new_user", Verb::Post, handlers::set_new_user},
        {"edit_user", Verb::Post, handlers::edit_user},
    };
    return entries;
}

const MethodEntry* find(const std::string& method)
{
    // The pointers refer to elements of the static table, which never changes after it is built,
    // so they stay valid.
    static const auto index = [] {
        std::unordered_map<std::string, const MethodEntry*> map;
        for (const auto& e : table())
            map.emplace(e.name, &e);
        return map;
    }();
    const auto it = index.find(method);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace

Server::Server(Store& store) : m_store(store) {}

const std::vector<std::string>& Server::methods()
{
    static const auto names = [] {
        std::vector<std::string> list;
        for (const auto& e : table())
            list.emplace_back(e.name);
        return list;
    }();
    return names;
}

std::optional<Verb> Server::verbOf(const std::string& method)
{
    const MethodEntry* entry = find(method);
    if (!entry)
        return std::nullopt;
    return entry->verb;
}

Envelope Server::wrongVerb(const std::string& method)
{
    const MethodEntry* entry = find(method);
    // An unknown method gets 404. A known method called with the wrong verb gets 405 and a message
    // naming the verb to use.
    if (!entry)
        return Envelope::refused(fill(ServerTexts::kUnknownMethod, method), 404);
    return Envelope::refused(fill(entry->verb == Verb::Get ? ServerTexts::kUseGet : ServerTexts::kUsePost, method), 405);
}

Envelope Server::handle(Verb verb, const std::string& method, const std::string& body)
{
    const MethodEntry* entry = find(method);
    // An unknown method and a known method with the wrong verb both go to wrongVerb, which tells
    // them apart.
    if (!entry || entry->verb != verb)
        return wrongVerb(method);
    return handle(method, body);
}

Envelope Server::handle(const std::string& method, const std::string& body)
{
    const MethodEntry* entry = find(method);
    if (!entry)
        return Envelope::refused(fill(ServerTexts::kUnknownMethod, method), 404);

    // GET methods ignore the body, and their handlers get an empty object.
    Json parsed = Json::object();
    if (entry->verb == Verb::Post) {
        if (nestsDeeperThan(body, kMaxDepth))
            return Envelope::refused(ServerTexts::kTooDeep);
        // With exceptions off, a parse error gives a discarded value instead of throwing.
        parsed = Json::parse(body, nullptr, false);
        if (parsed.is_discarded())
            return Envelope::refused(ServerTexts::kNotJson);
        if (!parsed.is_object())
            return Envelope::refused(ServerTexts::kNotObject);
    }
    try {
        // The connection is opened inside the try block, so failures while opening it are caught
        // too. Refusal is caught before std::exception so that its message reaches the client.
        auto db = m_store.connection();
        return entry->handler(Request(parsed), *db);
    } catch (const Refusal& refusal) {
        return Envelope::refused(refusal.what());
    } catch (const std::exception& error) {
        // Only the log gets the method and the error text; the client sees the generic message.
        std::fprintf(stderr, "%s: internal error: %s\n", method.c_str(), error.what());
        return Envelope::refused(ServerTexts::kInternal);
    }
}

}  // namespace nemora
