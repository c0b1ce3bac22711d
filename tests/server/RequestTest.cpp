// What every method does with a body it cannot use: it answers success "0" with a message that
// names the fault, and changes nothing.

#include "ServerFixture.h"
#include "server/ServerTexts.h"

#include <algorithm>
#include <functional>
#include <set>

namespace nemora::test {
namespace {

class RequestTest : public ServerFixture {};

// Every POST method gets seven bodies that are not JSON objects: empty, plain text, a cut-off
// object, an array, a string, a number and null. Each must be refused with a non-empty message.
// The empty object "{}" is then sent on its own.
TEST_F(RequestTest, EveryPostMethodRefusesBodiesThatAreNoJsonObject)
{
    // One snapshot is taken before all the refused calls and compared after them, so the whole
    // loop together must leave every table row for row as it was.
    const std::string before = snapshot();
    for (const auto& method : Server::methods()) {
        // GET methods take no body here; how they answer a POST is covered in
        // VerbsAndUnknownMethods.
        if (Server::verbOf(method) != Verb::Post)
            continue;
        for (const char* body : {"", "not json", "{\"serial\": ", "[1, 2]", "\"text\"", "42", "null"}) {
            // Wrapping the literal in std::string picks the raw-text overload of call, so the
            // bytes reach the server unparsed; a Json body would be dumped and could not carry
            // invalid text.
            const Json reply = call(method, std::string(body));
            EXPECT_FALSE(ok(reply)) << method << " accepted " << body;
            EXPECT_FALSE(message(reply).empty()) << method;
        }
        // "{}" is a JSON object, so it gets past the shape check and fails on its keys instead;
        // its message must then contain «.
        const Json empty = call(method, std::string("{}"));
        EXPECT_FALSE(ok(empty)) << method << " accepted {}";
        EXPECT_NE(message(empty).find("«"), std::string::npos) << method << ": " << message(empty);
    }
    EXPECT_EQ(snapshot(), before);
}

// Each body is sent to user_login and must give exactly the expected message, not merely a
// refusal, with no change to the data.
TEST_F(RequestTest, HostileBodiesAreRefusedWithoutHarm)
{
    // nested(3, "x") gives "[[[x]]]".
    const auto nested = [](int depth, const std::string& inside = "") {
        return std::string(depth, '[') + inside + std::string(depth, ']');
    };
    const auto asUserName = [](const std::string& value) {
        return "{\"user_name\": " + value + ", \"password\": \"x\"}";
    };
    // The object around the value adds one level. nested(limit) inside asUserName is therefore one
    // level past kMaxDepth and refused as too deep. nested(limit - 1) stays within the limit and
    // fails later, because user_name is an array where a string is wanted.
    const int limit = Server::kMaxDepth;
    std::string wantString = ServerTexts::kWantString;
    // kWantString must contain "%1"; it is filled with the key name the same way the server's
    // message is expected to name it. If "%1" were absent, find would return npos and replace
    // would throw std::out_of_range.
    wantString.replace(wantString.find("%1"), 2, "user_name");
    struct Case {
        const char* what;
        std::string body;
        std::string message;
    };
    // A megabyte of '[' that is never closed must be refused as too deep rather than as broken
    // JSON, so the depth limit stops reading before the end of the text. Brackets inside a string
    // count no depth, so that body reaches the login check and fails as a wrong login.
    const Case cases[] = {
        {"nested past the limit", nested(400000), ServerTexts::kTooDeep},
        {"a megabyte of unclosed brackets", std::string(1024 * 1024, '['), ServerTexts::kTooDeep},
        {"a value nested past the limit", asUserName(nested(limit)), ServerTexts::kTooDeep},
        {"a value nested up to the limit", asUserName(nested(limit - 1)), wantString},
        {"brackets inside a string", asUserName("\"" + std::string(5000, '[') + "\\\"{\""), ServerTexts::kLoginWrong},
        {"invalid UTF-8", asUserName("\"\xff\xfe\""), ServerTexts::kNotJson},
        {"a NUL inside a string", std::string("{\"user_name\": \"a\0b\"}", 17), ServerTexts::kNotJson},
    };
    const std::string before = snapshot();
    for (const Case& c : cases)
        EXPECT_EQ(message(call("user_login", c.body)), c.message) << c.what;
    EXPECT_EQ(snapshot(), before);
}

// Each method answers only its own verb. A name must match exactly: a case change, an extra path
// segment or a trailing blank makes it unknown.
TEST_F(RequestTest, VerbsAndUnknownMethods)
{
    EXPECT_TRUE(ok(get("get_all_users")));
    EXPECT_TRUE(ok(get("get_all_organisation")));
    // call() uses the two-argument handle, so this lambda passes Verb::Post explicitly in order to
    // post to methods registered for GET.
    const auto post = [this](const std::string& method) {
        return Json::parse(m_server->handle(Verb::Post, method, "{}").toJson());
    };
    EXPECT_FALSE(ok(post("get_all_users")));
    EXPECT_FALSE(ok(post("get_all_organisation")));
    EXPECT_FALSE(ok(get("user_login")));
    EXPECT_FALSE(ok(get("get_last_log_by_serial")));
    for (const char* unknown : {"", "nothing", "USER_LOGIN", "user_login/x", "user_login "}) {
        const Json reply = call(unknown, std::string("{}"));
        EXPECT_FALSE(ok(reply)) << unknown;
        // Even a refusal keeps the reply's shape: data is still an array.
        EXPECT_TRUE(reply["data"].is_array());
    }
    // Adding or removing a method changes this count. Every added POST method also needs an entry
    // in EveryKeyIsRequiredWithItsJsonType, whose last loop checks coverage.
    EXPECT_EQ(Server::methods().size(), 37u);
}

// A well-formed body for every POST method, in an order in which each succeeds on the fixture's
// world. Every key is then dropped, and given a value of another JSON type, one at a time.
struct Case {
    std::string method;
    // The body is a function, evaluated only when its case runs. Ids looked up inside it, such as
    // userId("newuser1"), therefore exist by then, having been created by an earlier case in the
    // list.
    std::function<Json()> body;
    // Keys whose absence is accepted. They are still checked for type.
    std::vector<std::string> optionalKeys;
};

TEST_F(RequestTest, EveryKeyIsRequiredWithItsJsonType)
{
    // Two reports a day apart give kS1 a last log and a consumption to list, so the log and
    // consumption methods succeed.
    report(kS1, solarMoment(1403, 5, 16, 8), 1000);
    report(kS1, solarMoment(1403, 5, 17, 8), 1250);
    const std::string admin = Server::kMainUserId;
    // A serial none of the fixture's meters has: set_new_device creates it, the next two cases
    // configure it, and delete_device removes it.
    const std::string serial9 = "100000000000009";
    // The order matters. Organisation 010201 is created, edited and then deleted. User newuser1 is
    // created, edited and then deleted. Moving a case before the one that creates its row would
    // make its full body fail.
    const std::vector<Case> cases = {
        {"user_login", [] { return Json{{"user_name", "admin01"}, {"password", "secret01"}}; }, {}},
        {"get_last_log_by_serial", [] { return Json{{"serial", kS1}}; }, {}},
        {"get_last_log_by_contractno", [] { return Json{{"contract_no", "C-1"}}; }, {}},
        {"get_consumed_list_daily_by_serial", [] { return Json{{"serial", kS1}}; }, {}},
        {"get_consumed_list_weekly_by_serial", [] { return Json{{"serial", kS1}}; }, {}},
        {"get_consumed_list_monthly_by_serial", [] { return Json{{"serial", kS1}}; }, {}},
        {"get_consumed_list_daily_by_contractno", [] { return Json{{"contract_no", "C-1"}}; }, {}},
        {"get_consumed_list_weekly_by_contractno", [] { return Json{{"contract_no", "C-1"}}; }, {}},
        {"get_consumed_list_monthly_by_contractno", [] { return Json{{"contract_no", "C-1"}}; }, {}},
        {"get_all_log_devices_of_user",
         [&] { return Json{{"user_id", admin}, {"from_shamsi_date", "1403/05/01"}, {"to_shamsi_date", "1403/05/31"}}; }, {}},
        {"get_last_all_devices_log_of_user", [&] { return Json{{"user_id", admin}}; }, {}},
        {"get_all_device_setting_of_user", [&] { return Json{{"user_id", admin}}; }, {}},
        {"set_new_device_setting",
         [] { return Json{{"serial", kS1}, {"solenoid_valve", "AA"}, {"openness_percent", 40}, {"send_data_time", 3600}, {"sended", true}}; }, {}},
        {"get_period_setting_by_serial", [] { return Json{{"serial", kS1}}; }, {}},
        {"set_auto_valve_setting_by_serial",
         [] { return Json{{"serial", kS2}, {"activated", true}, {"solenoid_valve", "55"}, {"openness_percent", 100},
                          {"days_no", 3}, {"litres_no", 0}, {"send_data_time", "2024-08-10 14:30:00.000"}}; }, {}},
        {"get_all_auto_valve_setting", [] { return Json{{"serial", kS2}}; }, {}},
        {"get_device_setting_history", [] { return Json{{"serial_number", kS1}}; }, {}},
        {"get_all_register_device", [] { return Json{{"from_date", ""}, {"to_Date", ""}}; }, {}},
        {"set_activated_device", [] { return Json{{"serial", kS3}, {"activated", true}}; }, {}},
        {"set_new_device", [&] { return Json{{"serial", serial9}, {"create_date_eng", "2024/05/01"}, {"is_auto_valve_setting", false}}; }, {}},
        {"set_defult_device_setting", [&] { return Json{{"serial", serial9}}; }, {}},
        {"set_device_type", [&] { return Json{{"serial", serial9}, {"is_auto_valve_setting", true}}; }, {}},
        {"set_transfer_device",
         [&] { return Json{{"serial", kS4}, {"transfer_date_eng", "2024/07/01"}, {"organization_id", unitId("0102")},
                           {"file_number", "F4"}, {"connection_type", 2}, {"customer_name", "name"},
                           {"customer_phone", "021"}, {"customer_address", "addr"}, {"sim_card", "SIM4"},
                           {"description", "d"}, {"latitude", "35"}, {"longitude", "51"}, {"contract_no", "C-4"},
                           {"part_no", "p"}, {"national_no", "n"}, {"mobile", "m"}, {"private_code", "pc"},
                           {"company", "co"}}; }, {}},
        {"get_all_my_device_list", [&] { return Json{{"organ_id", unitId("01")}, {"from_date", ""}, {"to_Date", ""}}; },
         {"from_date", "to_Date"}},
        {"edit_contractno",
         [] { return Json{{"serial", kS1}, {"contract_no", "C-11"}, {"company", "c"}, {"part_no", "p"}, {"national_no", "n"},
                          {"mobile", "m"}, {"private_code", "pc"}, {"tell", "t"}, {"address", "a"}}; }, {}},
        {"delete_device", [&] { return Json{{"serial", serial9}}; }, {}},
        {"used_in_device_from_organ", [] { return Json{{"organ_code", "0101"}}; }, {}},
        {"used_in_user_from_organ", [] { return Json{{"organ_code", "0102"}}; }, {}},
        {"set_new_organisation", [&] { return Json{{"parent_id", unitId("0102")}, {"code", "010201"}, {"organ_name", "new"}}; }, {}},
        {"edit_organisation",
         [&] { return Json{{"organ_id", unitId("010201")}, {"parent_id", unitId("0102")}, {"code", "010201"}, {"organ_name", "renamed"}}; }, {}},
        {"delete_organisation", [] { return Json{{"organ_code", "010201%"}}; }, {}},
        {"get_organisation_by_user", [&] { return Json{{"user_id", userId("oper0102")}}; }, {}},
        {"set_new_user", [&] { return Json{{"user_name", "newuser1"}, {"password", "secret09"}, {"organisation_id", unitId("0101")}}; }, {}},
        {"edit_user",
         [&] { return Json{{"user_name", "newuser1"}, {"password", "secret10"}, {"organisation_id", unitId("0101")},
                           {"activated", true}, {"user_id", userId("newuser1")}}; }, {}},
        {"delete_user", [&] { return Json{{"user_id", userId("newuser1")}}; }, {}},
    };

    // Collects the methods that have a case, so the final loop can demand one for every POST
    // method.
    std::set<std::string> covered;
    for (const auto& c : cases) {
        covered.insert(c.method);
        const Json body = c.body();
        // Compared after each refused call, so a refusal must leave the data as it was before this
        // case.
        const std::string before = snapshot();
        for (const auto& [key, value] : body.items()) {
            const bool optional = std::find(c.optionalKeys.begin(), c.optionalKeys.end(), key) != c.optionalKeys.end();
            Json without = body;
            without.erase(key);
            const Json missing = call(c.method, without);
            // Only a missing required key must be refused, and its message must name that key.
            if (!optional) {
                EXPECT_FALSE(ok(missing)) << c.method << " without " << key;
                EXPECT_NE(message(missing).find(key), std::string::npos) << c.method << ": " << message(missing);
            }
            Json wrong = body;
            // Each value switches to another JSON type while reading alike as text. A serial
            // string becomes the number 15, true becomes the string "true", and 40 becomes the
            // string "15". Any refusal therefore comes from the type alone.
            wrong[key] = value.is_string() ? Json(15) : value.is_boolean() ? Json("true") : Json("15");
            const Json mistyped = call(c.method, wrong);
            EXPECT_FALSE(ok(mistyped)) << c.method << " with " << key << " = " << wrong[key].dump();
            EXPECT_NE(message(mistyped).find(key), std::string::npos) << c.method << ": " << message(mistyped);
            // A call without an optional key is accepted and may touch data, so the snapshot is
            // compared only for required keys.
            if (!optional) {
                EXPECT_EQ(snapshot(), before) << c.method << " changed data on a refused call (" << key << ")";
            }
        }
        // After all the refusals, the full body must still succeed, which also shows the refused
        // calls left the state it needs.
        const Json reply = call(c.method, body);
        EXPECT_TRUE(ok(reply)) << c.method << ": " << message(reply);
        EXPECT_TRUE(reply["data"].is_array()) << c.method;
    }
    for (const auto& method : Server::methods()) {
        if (Server::verbOf(method) == Verb::Post) {
            EXPECT_TRUE(covered.count(method)) << method << " has no case";
        }
    }
}

TEST_F(RequestTest, NumbersWrittenWithAFractionCountOnlyWhenWhole)
{
    Json body = {{"serial", kS1}, {"solenoid_valve", "55"}, {"openness_percent", 40.0}, {"send_data_time", 3600}, {"sended", false}};
    EXPECT_TRUE(ok(call("set_new_device_setting", body)));
    body["openness_percent"] = 40.5;
    EXPECT_FALSE(ok(call("set_new_device_setting", body)));
    body["openness_percent"] = 1e300;
    EXPECT_FALSE(ok(call("set_new_device_setting", body)));
}

TEST_F(RequestTest, ValuesNeverReachSqlAsText)
{
    const std::string hostile = "x' OR '1'='1";
    // Quote tricks in the login values must not turn into a match.
    EXPECT_FALSE(ok(call("user_login", Json{{"user_name", hostile}, {"password", hostile}})));
    // "%" and "0_%" as unit codes must not delete anything. The fixture's four units (01, 0101,
    // 010101, 0102) are all still listed afterwards.
    EXPECT_FALSE(ok(call("delete_organisation", Json{{"organ_code", "%"}})));
    EXPECT_FALSE(ok(call("delete_organisation", Json{{"organ_code", "0_%"}})));
    const Json units = get("get_all_organisation");
    EXPECT_EQ(units["data"].size(), 4u);
    // A unit code with a LIKE wildcard matches no subtree.
    EXPECT_TRUE(call("used_in_device_from_organ", Json{{"organ_code", "0_"}})["data"].empty());
}

}  // namespace
}  // namespace nemora::test
