// Reports of the meters: the latest report of one meter, all reports of a user's meters in a
// Solar period, the latest report of each, and the consumption lists as the status screen's
// gauges read them.

#include "RowShapes.h"
#include "ServerFixture.h"
#include "DateProc.h"
#include "server/ServerTexts.h"

#include <set>

namespace nemora::test {
namespace {

// Fixture with two helpers for the period-log call and for comparing which meters appear in a
// reply.
class ReportsTest : public ServerFixture {
protected:
    // Collects the `key` value of every row under "data" into a set, so duplicates collapse and
    // row order is dropped; use it only to check which meters appear, not how often or in what
    // order.
    std::set<std::string> serialsOf(const Json& reply, const char* key = "Serial")
    {
        std::set<std::string> serials;
        for (const auto& row : reply["data"])
            serials.insert(row[key].get<std::string>());
        return serials;
    }
    // The bounds are passed as given, so an empty text reaches the server as an open bound.
    Json logs(const std::string& user, const std::string& from, const std::string& to)
    {
        return call("get_all_log_devices_of_user", Json{{"user_id", user}, {"from_shamsi_date", from}, {"to_shamsi_date", to}});
    }
};

// kS1 reports twice; the 05/17 08:30:05 report is its latest, and kS3's later report belongs to a
// different meter.
TEST_F(ReportsTest, LatestReportOfOneMeter)
{
    report(kS1, solarMoment(1403, 5, 16, 8), 1000, "55", "0", 3.3);
    report(kS1, solarMoment(1403, 5, 17, 8, 30, 5), 1250, "AA", "12", 2.85);
    report(kS3, solarMoment(1403, 5, 17, 9), 50);

    // The same latest row must come back whether the meter is found by its serial or by its
    // contract C-1.
    for (const Json& reply : {call("get_last_log_by_serial", Json{{"serial", kS1}}),
                              call("get_last_log_by_contractno", Json{{"contract_no", "C-1"}})}) {
        ASSERT_TRUE(ok(reply)) << message(reply);
        ASSERT_EQ(reply["data"].size(), 1u);
        const Json& row = reply["data"][0];
        EXPECT_TRUE(hasShape(row, kStatusRow));
        // 1250 comes from the newer report, not the 1000 of 05/16, so the pick goes by time.
        EXPECT_EQ(row["WentVolume"], 1250);
        EXPECT_EQ(row["ReceveShamsiDate"], "1403/05/17");
        EXPECT_EQ(row["ReceveTime"], "08:30:05");
        EXPECT_EQ(row["SolenoidValveStatus"], "AA");
        EXPECT_EQ(row["ErrorCode"], "12");
        EXPECT_EQ(row["DailyFlowMax"], "1.25");
        EXPECT_EQ(row["FluidTemperature"], "18.5");
        EXPECT_DOUBLE_EQ(row["BatteryVoltage"].get<double>(), 2.85);
    }

    // Each row names a call, its body and the exact text it must fail with. The serial lengths are
    // 14, 16 and 15 digits: the first two fail on length, while the 15-digit one passes that check
    // and fails only because no such meter exists.
    const struct {
        const char* method;
        Json body;
        const char* expected;
    } refusals[] = {
        {"get_last_log_by_serial", {{"serial", ""}}, ServerTexts::kSerialEmpty},
        {"get_last_log_by_serial", {{"serial", "10000000000001"}}, ServerTexts::kSerialLength},
        {"get_last_log_by_serial", {{"serial", "1000000000000011"}}, ServerTexts::kSerialLength},
        {"get_last_log_by_serial", {{"serial", "999999999999999"}}, ServerTexts::kDeviceNotFound},
        {"get_last_log_by_serial", {{"serial", kS3}}, ServerTexts::kDeviceInactive},
        {"get_last_log_by_contractno", {{"contract_no", ""}}, ServerTexts::kContractEmpty},
        {"get_last_log_by_contractno", {{"contract_no", "C-3"}}, ServerTexts::kDeviceInactive},
        {"get_last_log_by_contractno", {{"contract_no", "C-99"}}, ServerTexts::kContractNotFound},
        {"get_consumed_list_daily_by_serial", {{"serial", kS3}}, ServerTexts::kDeviceInactive},
        {"get_consumed_list_monthly_by_contractno", {{"contract_no", ""}}, ServerTexts::kContractEmpty},
    };
    // The method and body are streamed with each failure, so the table row that broke can be
    // identified.
    for (const auto& r : refusals) {
        const Json reply = call(r.method, r.body);
        EXPECT_FALSE(ok(reply)) << r.method << " " << r.body.dump();
        EXPECT_EQ(message(reply), r.expected) << r.method << " " << r.body.dump();
    }

    // A meter that never reported answers with no rows and says so.
    const Json none = call("get_last_log_by_serial", Json{{"serial", kS2}});
    // Success with empty data, unlike an unknown serial, which is a failure.
    EXPECT_TRUE(ok(none));
    EXPECT_TRUE(none["data"].empty());
    EXPECT_EQ(message(none), ServerTexts::kNoReports);
}

// kS2 is moved onto contract C-1, and its other contract fields are sent empty. C-1 then has kS1
// (100 on 05/10) and kS2 (900 on 05/12). The later kS2 wins until it is deactivated, and then the
// lookup falls back to kS1.
TEST_F(ReportsTest, AContractFollowsItsActiveMeterThatReportedLast)
{
    report(kS1, solarMoment(1403, 5, 10), 100);
    report(kS2, solarMoment(1403, 5, 12), 900);
    ASSERT_TRUE(ok(call("edit_contractno", Json{{"serial", kS2}, {"contract_no", "C-1"}, {"company", ""}, {"part_no", ""},
                                                {"national_no", ""}, {"mobile", ""}, {"private_code", ""}, {"tell", ""},
                                                {"address", ""}})));
    EXPECT_EQ(call("get_last_log_by_contractno", Json{{"contract_no", "C-1"}})["data"][0]["WentVolume"], 900);
    ASSERT_TRUE(ok(call("set_activated_device", Json{{"serial", kS2}, {"activated", false}})));
    EXPECT_EQ(call("get_last_log_by_contractno", Json{{"contract_no", "C-1"}})["data"][0]["WentVolume"], 100);
}

// kS1 reports at the last second of 05/10 and the first second of 05/11, so both ends of a day are
// tested. For example, 05/11..05/12 gives kS1's two reports plus kS2's for 3 rows, and
// 05/10..05/10 still catches the 23:59:59 report, so the upper bound covers its whole day. kS3 is
// inactive and never counts.
TEST_F(ReportsTest, PeriodIsInclusiveAndOnlyForActiveMetersOfTheUsersUnits)
{
    report(kS1, solarMoment(1403, 5, 10, 23, 59, 59), 10);
    report(kS1, solarMoment(1403, 5, 11, 0, 0, 0), 20);
    report(kS1, solarMoment(1403, 5, 12, 8), 30);
    report(kS2, solarMoment(1403, 5, 11, 9), 500);
    report(kS3, solarMoment(1403, 5, 11, 9), 70);   // inactive

    const std::string admin = Server::kMainUserId;
    // The oper0102 user only sees kS2 (see the set check below), so its month holds one row.
    const std::string oper = userId("oper0102");
    const struct {
        std::string user, from, to;
        size_t rows;
    } cases[] = {
        {admin, "1403/05/11", "1403/05/12", 3},
        {admin, "1403/05/10", "1403/05/10", 1},
        {admin, "1403/5/11", "1403/5/11", 2},      // unpadded texts as typed
        {admin, "1403/05/13", "1403/05/31", 0},
        {admin, "", "", 4},                        // no bounds
        {admin, "1403/05/12", "", 1},
        {admin, "1403/01/01", "1403/12/30", 4},    // the year preset, also in a year of 29 Esfand days
        {oper, "1403/05/01", "1403/05/31", 1},
    };
    // Every case must succeed, and an empty result must also carry the no-reports-in-period text.
    for (const auto& c : cases) {
        const Json reply = logs(c.user, c.from, c.to);
        ASSERT_TRUE(ok(reply)) << message(reply);
        EXPECT_EQ(reply["data"].size(), c.rows) << c.from << " .. " << c.to;
        if (c.rows == 0) {
            EXPECT_EQ(message(reply), ServerTexts::kNoReportsInPeriod);
        }
    }
    // With no bounds, every row this user gets must belong to kS2.
    EXPECT_EQ(serialsOf(logs(oper, "", "")), std::set<std::string>{kS2});

    const Json all = logs(admin, "1403/05/01", "1403/05/31");
    ASSERT_EQ(all["data"].size(), 4u);
    for (const auto& row : all["data"])
        EXPECT_TRUE(hasShape(row, kRetrievalRow));
    // Most recent first; the owner and unit data of the meter come along.
    const Json& newest = all["data"][0];
    // PastFewDays counts days back to today, 1403/05/17 (the date the consumption test below calls
    // today). The newest row, 05/12, gives 5, and the oldest, kS1's 05/10 23:59:59, gives 7.
    EXPECT_EQ(newest["Serial"], kS1);
    EXPECT_EQ(newest["ReceveDateTime"], solarMoment(1403, 5, 12, 8).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(newest["PastFewDays"], 5);
    EXPECT_EQ(newest["OrganCode"], "010101");
    EXPECT_EQ(newest["OrganName"], "unit A1");
    EXPECT_EQ(newest["ContractNo"], "C-1");
    EXPECT_EQ(all["data"][3]["PastFewDays"], 7);

    // The expected texts are matched as substrings. The malformed dates are expected to appear
    // inside the message, while the order, user and inactive cases use fixed texts.
    const struct {
        std::string user, from, to, expected;
    } refusals[] = {
        {admin, "1403/05/12", "1403/05/11", ServerTexts::kDateOrder},
        {admin, "1403-05-01", "1403/05/31", "1403-05-01"},
        {admin, "1403/13/01", "1403/05/31", "1403/13/01"},
        {admin, "1403/05/01", "tomorrow", "tomorrow"},
        {"nobody", "1403/05/01", "1403/05/31", ServerTexts::kUserNotFound},
        {userId("sleepy01"), "1403/05/01", "1403/05/31", ServerTexts::kUserInactive},
    };
    // find rather than equality, because the message may wrap the offending text in more words.
    for (const auto& r : refusals) {
        const Json reply = logs(r.user, r.from, r.to);
        EXPECT_FALSE(ok(reply)) << r.from << " " << r.to;
        EXPECT_NE(message(reply).find(r.expected), std::string::npos) << message(reply);
    }
}

// Only the latest report of each active meter counts. kS1's 05/14 report hides its 05/10 one, and
// kS3 is left out as inactive, so 2 rows remain, newest first.
TEST_F(ReportsTest, LatestReportOfEachMeter)
{
    report(kS1, solarMoment(1403, 5, 10), 10);
    report(kS1, solarMoment(1403, 5, 14), 40);
    report(kS2, solarMoment(1403, 5, 16), 500);
    report(kS3, solarMoment(1403, 5, 17), 70);

    const Json admin = call("get_last_all_devices_log_of_user", Json{{"user_id", Server::kMainUserId}});
    ASSERT_TRUE(ok(admin));
    ASSERT_EQ(admin["data"].size(), 2u);
    EXPECT_EQ(admin["data"][0]["Serial"], kS2);
    EXPECT_EQ(admin["data"][1]["WentVolume"], 40);
    // 3 is today 05/17 minus kS1's latest report on 05/14.
    EXPECT_EQ(admin["data"][1]["PastFewDays"], 3);
    for (const auto& row : admin["data"])
        EXPECT_TRUE(hasShape(row, kRetrievalRow));
    // The oper0102 user's latest-of-each list holds only kS2.
    EXPECT_EQ(serialsOf(call("get_last_all_devices_log_of_user", Json{{"user_id", userId("oper0102")}})),
              std::set<std::string>{kS2});
}

// What the status screen tests before it fills a gauge: the end of the first row against today.
struct GaugeCheck {
    // The daily gauge accepts a first row that ends today or yesterday, with yesterday computed by
    // the Solar date helper. The rows must not be empty, since rows[0] is read without a check.
    static bool daily(const Json& rows, const std::string& today)
    {
        const std::string to = rows[0]["ToShamsiDate"];
        return to == today || to == DateProc::AddDaysToSolarDate(QString::fromStdString(today), -1).toStdString();
    }
    // A weekly list must end exactly on today.
    static bool weekly(const Json& rows, const std::string& today) { return rows[0]["ToShamsiDate"] == today; }
    // Builds the first day of today's month from its text. For "1403/05/17", substr(0, 7) is
    // "1403/05", so the target is "1403/05/01"; this needs a zero-padded today.
    static bool monthly(const Json& rows, const std::string& today)
    {
        return rows[0]["ToShamsiDate"] == today.substr(0, 7) + "/01";
    }
};

// From 04/25 the readings run 5000, 5100, …, so 04/31 reads 5600, 05/10 reads 6600 and today reads
// 7300.
TEST_F(ReportsTest, ConsumptionAcrossASolarMonthBoundary)
{
    // One report a day at 08:00 from 1403/04/25 to 1403/05/17 (today), 100 litres a day.
    QDateTime at = solarMoment(1403, 4, 25, 8);
    int64_t went = 5000;
    // The loop runs up to the fixture's now, which must fall on 05/17 after 08:00 for today's
    // report to exist, as the 24-row count requires.
    while (at <= m_now) {
        report(kS1, at, went);
        went += 100;
        at = at.addDays(1);
    }
    const std::string today = "1403/05/17";
    const Json daily = call("get_consumed_list_daily_by_serial", Json{{"serial", kS1}});
    const Json weekly = call("get_consumed_list_weekly_by_contractno", Json{{"contract_no", "C-1"}});
    const Json monthly = call("get_consumed_list_monthly_by_serial", Json{{"serial", kS1}});
    // Pointers let the loop walk the three replies without copying each Json into the initializer
    // list.
    for (const Json* reply : {&daily, &weekly, &monthly}) {
        ASSERT_TRUE(ok(*reply)) << message(*reply);
        for (const auto& row : (*reply)["data"])
            EXPECT_TRUE(hasShape(row, kConsumptionRow));
    }

    ASSERT_EQ(daily["data"].size(), 24u);   // 7 days of month 04 (31 days) and 17 of month 05
    EXPECT_TRUE(GaugeCheck::daily(daily["data"], today));
    // Today's minimum 7200 is yesterday's reading, so a day is measured from the reading before
    // it.
    EXPECT_EQ(daily["data"][0], Json({{"FromShamsiDate", today}, {"ToShamsiDate", today}, {"MinWentVolume", 7200},
                                      {"MaxWentVolume", 7300}, {"DataReceiveCount", 1}}));
    EXPECT_EQ(daily["data"][16]["FromShamsiDate"], "1403/05/01");
    EXPECT_EQ(daily["data"][17]["FromShamsiDate"], "1403/04/31");
    // 05/01 starts from 04/31's reading of 5600, across the month boundary.
    EXPECT_EQ(daily["data"][16]["MinWentVolume"], 5600);   // measured from the reading of 04/31
    EXPECT_EQ(daily["data"].back()["MinWentVolume"], 5000); // nothing before the first report

    // The newest week is 05/11..05/17. It runs from 05/10's reading of 6600 to 7300, a span of
    // 700, with 7 reports. Earlier weeks step back by 7 days regardless of months, so 04/28..05/03
    // spans both.
    ASSERT_GE(weekly["data"].size(), 3u);
    EXPECT_TRUE(GaugeCheck::weekly(weekly["data"], today));
    EXPECT_EQ(weekly["data"][0]["FromShamsiDate"], "1403/05/11");
    EXPECT_EQ(weekly["data"][0]["MaxWentVolume"].get<int64_t>() - weekly["data"][0]["MinWentVolume"].get<int64_t>(), 700);
    EXPECT_EQ(weekly["data"][0]["DataReceiveCount"], 7);
    EXPECT_EQ(weekly["data"][1]["FromShamsiDate"], "1403/05/04");
    EXPECT_EQ(weekly["data"][2]["FromShamsiDate"], "1403/04/28");
    EXPECT_EQ(weekly["data"][2]["ToShamsiDate"], "1403/05/03");

    // Only the complete month 04 is listed; it ends on the first day of the current month.
    ASSERT_EQ(monthly["data"].size(), 1u);
    EXPECT_TRUE(GaugeCheck::monthly(monthly["data"], today));
    EXPECT_EQ(monthly["data"][0], Json({{"FromShamsiDate", "1403/04/01"}, {"ToShamsiDate", "1403/05/01"},
                                        {"MinWentVolume", 5000}, {"MaxWentVolume", 5600}, {"DataReceiveCount", 7}}));
}

TEST_F(ReportsTest, ConsumptionAcrossASolarYearBoundary)
{
    // Now moves to the third day of 1404, so the report loop and "today" cross Nowruz.
    setNow(solarMoment(1404, 1, 3, 21, 30));
    const std::string today = "1404/01/03";
    // Every six hours from 1403/11/20 on, 25 litres each time.
    QDateTime at = solarMoment(1403, 11, 20, 3);
    // Reports fall at 03:00, 09:00, 15:00 and 21:00, all before 21:30, so every day, today
    // included, gets 4 reports that each add 25.
    int64_t went = 0;
    while (at <= m_now) {
        report(kS2, at, went);
        went += 25;
        at = at.addSecs(6 * 3600);
    }
    const Json daily = call("get_consumed_list_daily_by_contractno", Json{{"contract_no", "C-2"}});
    const Json weekly = call("get_consumed_list_weekly_by_serial", Json{{"serial", kS2}});
    const Json monthly = call("get_consumed_list_monthly_by_contractno", Json{{"contract_no", "C-2"}});

    EXPECT_TRUE(GaugeCheck::daily(daily["data"], today));
    EXPECT_EQ(daily["data"][0]["DataReceiveCount"], 4);
    // 100 is 4 × 25, measured from the previous day's 21:00 reading.
    EXPECT_EQ(daily["data"][0]["MaxWentVolume"].get<int64_t>() - daily["data"][0]["MinWentVolume"].get<int64_t>(), 100);
    // The fourth row is the day before 1404/01/01, taken from the date helper so Esfand's length
    // isn't written into the test.
    EXPECT_EQ(daily["data"][3]["ToShamsiDate"], DateProc::AddDaysToSolarDate("1404/01/01", -1).toStdString());

    EXPECT_TRUE(GaugeCheck::weekly(weekly["data"], today));
    // The week spans today and the six days before it: 7 days × 4 = 28 reports.
    EXPECT_EQ(weekly["data"][0]["FromShamsiDate"], DateProc::AddDaysToSolarDate("1404/01/03", -6).toStdString());
    EXPECT_EQ(weekly["data"][0]["DataReceiveCount"], 28);

    // Only Bahman and Esfand are complete months; each row's end is the first day of the next
    // month.
    ASSERT_EQ(monthly["data"].size(), 2u);
    EXPECT_TRUE(GaugeCheck::monthly(monthly["data"], today));
    EXPECT_EQ(monthly["data"][0]["FromShamsiDate"], "1403/12/01");
    EXPECT_EQ(monthly["data"][0]["ToShamsiDate"], "1404/01/01");
    EXPECT_EQ(monthly["data"][1]["FromShamsiDate"], "1403/11/01");
    EXPECT_EQ(monthly["data"][1]["ToShamsiDate"], "1403/12/01");
    // Esfand's reports, measured from the last reading of Bahman.
    const int64_t esfandDays = DateProc::SolarTextToDate("1404/01/01").toJulianDay()
                               - DateProc::SolarTextToDate("1403/12/01").toJulianDay();
    // Esfand's length comes from the Julian day difference, so the count and span hold whether it
    // has 29 or 30 days.
    EXPECT_EQ(monthly["data"][0]["DataReceiveCount"], 4 * esfandDays);
    EXPECT_EQ(monthly["data"][0]["MaxWentVolume"].get<int64_t>() - monthly["data"][0]["MinWentVolume"].get<int64_t>(),
              100 * esfandDays);
}

// A meter without reports still succeeds, with no rows and the no-periods text.
TEST_F(ReportsTest, ConsumptionOfAMeterWithoutReports)
{
    const Json reply = call("get_consumed_list_weekly_by_serial", Json{{"serial", kS2}});
    EXPECT_TRUE(ok(reply));
    EXPECT_TRUE(reply["data"].empty());
    EXPECT_EQ(message(reply), ServerTexts::kNoPeriods);
}

}  // namespace
}  // namespace nemora::test
