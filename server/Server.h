#pragma once
// Request handling of the meter-management server: a function from a method name and a request
// body to a reply envelope, with no sockets involved. The HTTP shell (HttpServer) only maps
// paths and verbs onto it.

#include "Store.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nemora {

using Json = nlohmann::json;            // request bodies
using Row = nlohmann::ordered_json;     // reply rows keep their keys in the documented order

// The rows of a list reply, written out as JSON text one at a time while they are read. A list
// of every report would cost several times its text as a JSON tree, and sixteen of them at once
// took the server to gigabytes.
class RowList {
public:
    void push_back(const Row& row);
    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    // The rows as one JSON array text; the list is empty afterwards.
    std::string takeJson();

private:
    friend class RowText;
    std::string m_text;
    size_t m_count = 0;
};

// One row of a RowList written member by member straight into the list's text, in the order
// given, with no JSON tree in between: for the lists of many rows. The text is what push_back
// of the same Row writes. The row closes when the writer goes.
//
//   RowText(rows).text("Serial", q.view(0)).integer("WentVolume", q.integer(1));
class RowText {
public:
    explicit RowText(RowList& rows);
    ~RowText();
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    RowText& text(std::string_view key, std::string_view value);
    RowText& integer(std::string_view key, int64_t value);
    RowText& real(std::string_view key, double value);

private:
    void key(std::string_view key);
    std::string& m_out;
    bool m_first = true;
};

// The reply of every method: {"settings": {"success": "1"|"0", "message": ...}, "data": [...]}.
struct Envelope {
    bool success = false;
    std::string message;
    Row data = Row::array();
    std::string dataJson;   // rows given as a RowList, already as a JSON array; replaces `data`
    int httpStatus = 200;   // 200 for every answer of a method; the shell uses others for transport faults

    static Envelope ok(std::string message, Row rows = Row::array());
    static Envelope ok(std::string message, RowList rows);
    static Envelope refused(std::string message, int httpStatus = 200);
    std::string toJson() const&;
    // The same, taking the rows' text rather than copying it (a list reply is held once).
    std::string toJson() &&;
};

enum class Verb { Get, Post };

class Server {
public:
    explicit Server(Store& store);

    // Answers one call. Never throws: a body that is not a JSON object, a missing key, a value
    // of the wrong JSON type, an unknown method or a failure inside give success "0" and a message,
    // and a refused change leaves the database as it was.
    Envelope handle(const std::string& method, const std::string& body);
    // The same, after checking that the method is called with its verb.
    Envelope handle(Verb verb, const std::string& method, const std::string& body);

    // The answer to a verb the method is not called with (or to an unknown method).
    static Envelope wrongVerb(const std::string& method);

    // Deepest nesting of arrays and objects a request body may have. Requests are flat objects;
    // the limit is checked before parsing, so that a body of a million "[" costs nothing.
    static constexpr int kMaxDepth = 32;

    // Every method the server answers, in the order of the client's MethodCatalogue.
    static const std::vector<std::string>& methods();
    // The verb a method is called with; nullopt for an unknown method.
    static std::optional<Verb> verbOf(const std::string& method);

    // The fixed ID of the main account, which can be neither deleted nor locked out.
    static constexpr const char* kMainUserId = "BC56F01A-D7E2-49B1-BA35-255A56D3E9D9";

private:
    Store& m_store;
};

}  // namespace nemora
