// Rows written straight as text (RowText) against the same rows dumped from a JSON tree
// (RowList::push_back): the two must give the same bytes, so that a reply reads the same
// whichever way the server wrote it.

#include "DateProc.h"
#include "server/DemoData.h"
#include "server/Server.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

namespace nemora::test {
namespace {

// Builds a string from raw byte values, so the cases can hold bytes that are not valid UTF-8.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += char(v);
    return text;
}

// The 32 C0 control bytes, NUL included, plus DEL: 33 bytes. They are appended one char at a time,
// so the NUL is not lost as it would be in a literal.
std::string everyControlCharacter()
{
    std::string text;
    for (int c = 0; c < 0x20; ++c)
        text += char(c);
    return text + '\x7f';
}

struct TextCase {
    const char* name;
    std::string text;
};

// Built once and shared by the tests below. The list mixes valid text with cut, overlong,
// surrogate and out-of-range UTF-8 sequences.
const std::vector<TextCase>& textCases()
{
    static const std::vector<TextCase> cases = {
        {"empty", ""},
        {"plain", "140312000000100"},
        {"control characters", everyControlCharacter()},
        {"quotes and backslashes", "a\"b\\c\\\"d\\\\\"\""},
        {"escapes mid text", "line\nnext\tcol\rret\bbs\fff\x01\x1f end"},
        {"Persian", "ناحیه شمال «مجتمع» ۱۲۳"},
        {"four-byte UTF-8", "meter \xF0\x9F\x92\xA7 water"},
        {"lone continuation byte", bytes({'a', 0x80, 'b'})},
        {"cut two-byte sequence", bytes({'a', 0xD8})},
        {"cut three-byte sequence", bytes({0xE2, 0x82, 'x', '"'})},
        {"overlong slash", bytes({0xC0, 0xAF, '\n'})},
        {"surrogate", bytes({0xED, 0xA0, 0x80})},
        {"beyond U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80, 'z'})},
        {"invalid then valid Persian", bytes({0xFF}) + "آب\x02"},
        {"invalid byte after escape", bytes({'\\', 0xFE, '"'})},
    };
    return cases;
}

// Both writers' text of a list holding each row.
template <class Fill>
void expectSameText(const std::string& what, const Row& tree, Fill&& fill)
{
    // The tree writer's result is the reference. The direct writer must match it byte for byte,
    // and both texts must parse to equal values.
    RowList old;
    old.push_back(tree);
    RowList direct;
    fill(direct);
    const std::string expected = old.takeJson();
    const std::string written = direct.takeJson();
    EXPECT_EQ(written, expected) << what;
    // With exceptions off, a parse error gives a discarded value instead of throwing.
    const Row parsed = Row::parse(written, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << what;
    EXPECT_EQ(parsed, Row::parse(expected, nullptr, false)) << what;
}

TEST(RowTextTest, TextsComeOutAsTheTreeWritesThem)
{
    for (const TextCase& c : textCases()) {
        // A single text member first, then the same text as a key next to another member, since
        // keys are escaped too.
        expectSameText(c.name, Row{{"Company", c.text}}, [&](RowList& rows) { RowText(rows).text("Company", c.text); });
        // In a key too, and next to other members.
        expectSameText(std::string(c.name) + " (key)", Row{{c.text, 1}, {"b", c.text}},
                       [&](RowList& rows) { RowText(rows).integer(c.text, 1).text("b", c.text); });
    }
}

TEST(RowTextTest, ValidTextReadsBackUnchanged)
{
    for (const TextCase& c : textCases()) {
        RowList rows;
        RowText(rows).text("t", c.text);
        const Row parsed = Row::parse(rows.takeJson(), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << c.name;
        const std::string back = parsed[0]["t"].get<std::string>();
        // Dumping with the replace handler puts U+FFFD where a byte is invalid, while the ignore
        // handler drops that byte. The two dumps are equal only when the text is valid UTF-8.
        if (Json(c.text).dump(-1, ' ', false, Json::error_handler_t::replace) ==
            Json(c.text).dump(-1, ' ', false, Json::error_handler_t::ignore))
            EXPECT_EQ(back, c.text) << c.name;   // valid UTF-8: every byte comes back
        else
            EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos) << c.name;   // replaced
    }
}

TEST(RowTextTest, NumbersComeOutAsTheTreeWritesThem)
{
    // Both int64_t extremes are included, where digit writing most easily differs.
    const int64_t integers[] = {0, 1, -1, 42, -88, 1615235, std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()};
    for (int64_t v : integers)
        expectSameText(std::to_string(v), Row{{"n", v}}, [&](RowList& rows) { RowText(rows).integer("n", v); });

    // Both writers must agree on NaN and the infinities too, which JSON has no number for. They
    // must also agree on -0.0, on denormals, and on where exponent notation starts, for example
    // 1e20 against 1e21.
    const double reals[] = {0.0, -0.0, 2.0, 12.5, 3.49, 2.8, 0.1, 1.0 / 3.0, -273.15, 1e20, 1e21, 1e-5, 1.5e-7,
                            123456789012345678.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(), std::nan(""),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : reals)
        expectSameText(std::to_string(v), Row{{"r", v}}, [&](RowList& rows) { RowText(rows).real("r", v); });
}

// The report lists of the demo, written straight as text, against their rows dumped again from
// the parsed reply: equal bytes mean every value came out as the tree would write it. A meter's
// owner data is given texts that need escaping first.
class RowTextDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random suffix keeps concurrent runs from sharing a database file.
        m_dir = std::filesystem::temp_directory_path() / ("nemora-rowtext-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        // The clock is fixed before the store and demo data are made, so anything they read from
        // it sees that same moment.
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(2024, 8, 7), QTime(10, 15))));
        m_store = std::make_unique<Store>((m_dir / "demo.db").string());
        ASSERT_TRUE(fillDemo(*m_store));
        m_server = std::make_unique<Server>(*m_store);
    }
    void TearDown() override
    {
        // The clock is restored and the server is destroyed before the store, since the server was
        // built on *m_store. A failed removal of the directory is ignored.
        DateProc::ClockSeam().install({});
        m_server.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Server> m_server;
};

TEST_F(RowTextDemoTest, ReportListsAreWhatTheTreeWouldWrite)
{
    {
        auto db = m_store->connection();
        // Gives one demo meter owner texts that need escaping. The national number ends in a lone
        // 0xC3, a cut two-byte sequence, which must come back as "x" followed by U+FFFD.
        auto q = db->prepare("UPDATE devices SET company = ?, mobile = ?, national_no = ? WHERE serial = ?");
        q.bindAll(everyControlCharacter() + "\"q\" \\ «ش»", std::string("09\n12"), bytes({'x', 0xC3}),
                  std::string("140312000000101"));
        q.step();
    }
    const std::string everyReport =
        Json{{"user_id", Server::kMainUserId}, {"from_shamsi_date", ""}, {"to_shamsi_date", ""}}.dump();
    const std::string latest = Json{{"user_id", Server::kMainUserId}}.dump();
    for (const auto& [method, body] : {std::pair{"get_all_log_devices_of_user", everyReport},
                                       std::pair{"get_last_all_devices_log_of_user", latest}}) {
        const std::string text = m_server->handle(method, body).toJson();
        const Row reply = Row::parse(text, nullptr, false);
        ASSERT_FALSE(reply.is_discarded()) << method;
        ASSERT_EQ(reply["settings"]["success"], "1") << method;
        // More than 50 rows, so the comparison covers many written rows and not a single one.
        ASSERT_GT(reply["data"].size(), 50u) << method;

        RowList tree;
        bool escaped = false;
        for (const Row& row : reply["data"]) {
            tree.push_back(row);
            if (row["Serial"] == "140312000000101") {
                escaped = true;
                EXPECT_EQ(row["Company"], everyControlCharacter() + "\"q\" \\ «ش»") << method;
                EXPECT_EQ(row["Mobile"], "09\n12") << method;
                EXPECT_EQ(row["NationalNo"], "x\xEF\xBF\xBD") << method;
            }
        }
        EXPECT_TRUE(escaped) << method;
        // The head runs to the end of the 8-character `,"data":`. The whole reply must then be
        // that head, the rows written again by the tree writer, and a closing brace, which also
        // requires data to be the last member.
        const std::string head = text.substr(0, text.find(",\"data\":") + 8);
        EXPECT_EQ(text, head + tree.takeJson() + "}") << method;
    }
}

}  // namespace
}  // namespace nemora::test
