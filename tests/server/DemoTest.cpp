// The demo data: the accounts log in, every method answers with its rows, and the status
// screen's gauges find a latest period for the meters, whatever day the data was made on.

#include "RowShapes.h"
#include "DateProc.h"
#include "server/Dates.h"
#include "server/DemoData.h"
#include "server/LiveReporter.h"
#include "server/Server.h"

#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace nemora::test {
namespace {

// Each run is parameterised on a solar date written "yyyy/mm/dd". SetUp builds a fresh database
// filled with demo data as seen from that day, so every test checks the data against the parameter
// day and not against the real clock.
class DemoTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A random number in the directory name keeps concurrent runs from sharing a database
        // file.
        m_dir = std::filesystem::temp_directory_path() / ("nemora-demo-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        int y = 0, m = 0, d = 0;
        // sscanf leaves a field at 0 if the parameter does not match the pattern, so a malformed
        // parameter gives a date of zeros rather than an error here.
        std::sscanf(GetParam(), "%d/%d/%d", &y, &m, &d);
        // After this call, y, m and d are used as a Gregorian date for QDate.
        DateProc::SolarToGregorian(y, m, d);
        // Fixing the clock at 10:15 before fillDemo runs makes the generated dates, and the report
        // times checked later, depend only on the parameter. For example, the live test expects
        // "10:15:30" after moving the clock 30 s.
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(y, m, d), QTime(10, 15))));
        m_store = std::make_unique<Store>((m_dir / "demo.db").string());
        ASSERT_TRUE(fillDemo(*m_store));
        // The server is built on *m_store only after the fill, so its first calls see the demo
        // rows.
        m_server = std::make_unique<Server>(*m_store);
    }
    void TearDown() override
    {
        // An empty clock restores the real clock, so later suites are not pinned to this test's
        // day.
        DateProc::ClockSeam().install({});
        // The server was built on *m_store, so it is destroyed before the store.
        m_server.reset();
        m_store.reset();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(m_dir, ignored);
    }
    // The request body is serialised to text, passed through the server as a wire call would be,
    // and the reply envelope is parsed back into Json.
    Json call(const std::string& method, const Json& body) { return Json::parse(m_server->handle(method, body.dump()).toJson()); }
    // A GET call carries no body, so an empty string is passed.
    Json get(const std::string& method) { return Json::parse(m_server->handle(Verb::Get, method, "").toJson()); }
    Json login(const DemoAccount& account)
    {
        return call("user_login", Json{{"user_name", account.userName}, {"password", account.password}});
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Server> m_server;
};

TEST_P(DemoTest, AccountsUnitsAndMeters)
{
    // A second fill on a database that already holds data must report false and add nothing.
    EXPECT_FALSE(fillDemo(*m_store));   // only an empty database is filled

    const auto& accounts = demoAccounts();
    // accounts[0] is the administrator whose unit code is the root "01". accounts[1] logs in as an
    // operator, and accounts[2] must be refused with success "0".
    const Json admin = login(accounts[0]);
    ASSERT_EQ(admin["settings"]["success"], "1");
    EXPECT_EQ(admin["data"][0]["Code"], "01");
    EXPECT_EQ(admin["data"][0]["UserID"], Server::kMainUserId);
    const Json oper = login(accounts[1]);
    ASSERT_EQ(oper["settings"]["success"], "1");
    EXPECT_EQ(oper["data"][0]["Code"].get<std::string>().size(), 4u);
    EXPECT_EQ(login(accounts[2])["settings"]["success"], "0");
    for (const auto& account : accounts) {
        EXPECT_GE(account.userName.size(), 6u);
        EXPECT_GE(account.password.size(), 6u);
    }

    // The depth of a unit is its code length halved. For example, "01020304" has 8 characters and
    // gives depth 4.
    size_t deepest = 0;
    const Json units = get("get_all_organisation");
    for (const auto& unit : units["data"])
        deepest = std::max(deepest, unit["Code"].get<std::string>().size() / 2);
    EXPECT_GE(deepest, 4u);

    // With both date bounds empty, the test expects the whole register back, at least 55 devices.
    const Json devices = call("get_all_register_device", Json{{"from_date", ""}, {"to_Date", ""}});
    int autoValve = 0, inactive = 0, undeployed = 0;
    for (const auto& row : devices["data"]) {
        EXPECT_TRUE(hasShape(row, kRegisteredRow));
        // Each bool adds 0 or 1, so these count the matching rows.
        autoValve += row["IsAutoValveSetting"].get<bool>();
        inactive += !row["Activated"].get<bool>();
        undeployed += !row["Transferred"].get<bool>();
        // Dates are zero-padded "yyyy/mm/dd" text, so string order matches date order and no row
        // may be created after the parameter day.
        EXPECT_LE(row["CreateDate"].get<std::string>(), GetParam());
    }
    EXPECT_GE(devices["data"].size(), 55u);
    EXPECT_GE(autoValve, 5);
    EXPECT_GE(inactive, 2);
    EXPECT_GE(undeployed, 2);
}

TEST_P(DemoTest, ReportsHistoryAndGauges)
{
    const std::string today = GetParam();
    // On "1404/01/01" this steps back across the year boundary to the last day of the previous
    // year.
    const std::string yesterday = DateProc::AddDaysToSolarDate(QString::fromStdString(today), -1).toStdString();
    // The daily history must reach at least 120 days before the parameter day.
    const std::string longAgo = DateProc::AddDaysToSolarDate(QString::fromStdString(today), -120).toStdString();
    const Json latest = call("get_last_all_devices_log_of_user", Json{{"user_id", Server::kMainUserId}});
    ASSERT_GE(latest["data"].size(), 45u);

    int errors = 0, lowBattery = 0, closed = 0;
    for (const auto& row : latest["data"]) {
        ASSERT_TRUE(hasShape(row, kRetrievalRow));
        // ErrorCode is compared as text, and any value other than "0" counts.
        errors += row["ErrorCode"] != "0";
        lowBattery += row["BatteryVoltage"].get<double>() < 2.9;
        closed += row["SolenoidValveStatus"] != "55";
        const std::string serial = row["Serial"];

        const Json daily = call("get_consumed_list_daily_by_serial", Json{{"serial", serial}});
        const Json weekly = call("get_consumed_list_weekly_by_serial", Json{{"serial", serial}});
        const Json monthly = call("get_consumed_list_monthly_by_serial", Json{{"serial", serial}});
        ASSERT_FALSE(daily["data"].empty()) << serial;
        // Rows come newest first, so [0] is the latest daily period.
        const std::string dailyEnd = daily["data"][0]["ToShamsiDate"];
        // The newest daily period may end on the parameter day or on the day before, and both are
        // accepted.
        EXPECT_TRUE(dailyEnd == today || dailyEnd == yesterday) << serial << " " << dailyEnd;
        EXPECT_EQ(weekly["data"][0]["ToShamsiDate"], today) << serial;
        // The monthly period is keyed by the first day of the month. For example, "1403/05/17"
        // gives "1403/05/01".
        EXPECT_EQ(monthly["data"][0]["ToShamsiDate"], today.substr(0, 7) + "/01") << serial;
        // back() is the oldest row, and it must start no later than 120 days ago.
        EXPECT_LE(daily["data"].back()["FromShamsiDate"].get<std::string>(), longAgo) << serial;
        for (const auto& r : weekly["data"])
            EXPECT_LE(r["MinWentVolume"], r["MaxWentVolume"]);
    }
    EXPECT_GE(errors, 2);
    EXPECT_GE(lowBattery, 1);
    EXPECT_GE(closed, 2);

    const Json settings = call("get_all_device_setting_of_user", Json{{"user_id", Server::kMainUserId}});
    int schedules = 0, histories = 0;
    for (const auto& row : settings["data"]) {
        ASSERT_TRUE(hasShape(row, kSettingListRow));
        const std::string serial = row["DeviceSerial"];
        // A serial counts toward histories when it has more than one setting record.
        histories += call("get_device_setting_history", Json{{"serial_number", serial}})["data"].size() > 1;
        // Schedules are fetched only for meters with auto-valve setting on.
        if (row["IsAutoValveSetting"].get<bool>()) {
            const Json list = call("get_all_auto_valve_setting", Json{{"serial", serial}});
            for (const auto& s : list["data"])
                EXPECT_TRUE(hasShape(s, kScheduleRow));
            schedules += static_cast<int>(list["data"].size());
        }
    }
    EXPECT_GE(histories, 5);
    EXPECT_GE(schedules, 5);
}

TEST_P(DemoTest, LiveMetersReportAndObeyTheirValve)
{
    const auto serials = demoLiveSerials();
    // The reporter drives only the demo's live serials, on a 30 s period. The test calls
    // reportOnce directly rather than relying on the thread.
    LiveReporter live(*m_store, serials, std::chrono::seconds(30));
    const std::string meter = serials[0];
    // The latest log row before the setting change, kept to compare the counter afterwards.
    Json before = call("get_last_log_by_serial", Json{{"serial", meter}})["data"][0];
    ASSERT_EQ(call("set_new_device_setting", Json{{"serial", meter}, {"solenoid_valve", "AA"}, {"openness_percent", 100},
                                                  {"send_data_time", 600}, {"sended", true}})["settings"]["success"], "1");
    // Moving the clock 30 s forward makes the report land at 10:15:30 on the same day.
    DateProc::ClockSeam().install(DateProc::FixedClock(DateProc::CurrentDateTime().addSecs(30)));
    // reportOnce returns how many meters reported, and one report per live serial is expected.
    EXPECT_EQ(live.reportOnce(), static_cast<int>(serials.size()));
    const Json after = call("get_last_log_by_serial", Json{{"serial", meter}})["data"][0];
    // The new report must carry the valve status just set.
    EXPECT_EQ(after["SolenoidValveStatus"], "AA");
    // WentVolume is expected to be unchanged across this report.
    EXPECT_EQ(after["WentVolume"], before["WentVolume"]);
    EXPECT_EQ(after["ReceveShamsiDate"], GetParam());
    EXPECT_EQ(after["ReceveTime"], "10:15:30");

    // The thread starts and stops without a tick.
    live.start();
    // stop is expected to return even when called right after start.
    live.stop();
}

// A day in the middle of a month, the first day of a year, and the last day of a year.
INSTANTIATE_TEST_SUITE_P(Days, DemoTest, ::testing::Values("1403/05/17", "1404/01/01", "1403/12/30"));

// The large fleet of the load figures: every meter there, a report a day over the year, spread
// over the unit tree and seen through the report methods, with the fleet's own oddities.
class DemoFleetTest : public ::testing::Test {
protected:
    // The fleet size passed to fillDemoFleet and the number of meters every count below is checked
    // against.
    static constexpr int kMeters = 40;
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("nemora-fleet-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        // The clock is pinned to m_now before the fill, so the fleet's year of reports ends on
        // that day.
        DateProc::ClockSeam().install(DateProc::FixedClock(m_now));
        m_store = std::make_unique<Store>((m_dir / "fleet.db").string());
        ASSERT_TRUE(fillDemoFleet(*m_store, kMeters));
        m_server = std::make_unique<Server>(*m_store);
    }
    void TearDown() override
    {
        DateProc::ClockSeam().install({});
        m_server.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    Json call(const std::string& method, const Json& body) { return Json::parse(m_server->handle(method, body.dump()).toJson()); }
    std::string userId(const DemoAccount& account)
    {
        // Returns the UserID of the first row of a login reply.
        return call("user_login", Json{{"user_name", account.userName}, {"password", account.password}})["data"][0]["UserID"];
    }

    // The Gregorian day the fleet is generated for. The catch-up test moves the clock forward from
    // it.
    const QDateTime m_now{QDate(2024, 8, 7), QTime(10, 15)};
    std::filesystem::path m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Server> m_server;
};

TEST_F(DemoFleetTest, EveryMeterReportsDailyOverTheYearAndTheAdministratorSeesThem)
{
    // The fleet fill also refuses a database that already holds data.
    EXPECT_FALSE(fillDemoFleet(*m_store, kMeters));   // only an empty database is filled
    const std::string admin = userId(demoAccounts()[0]);
    ASSERT_FALSE(admin.empty());

    const Json last = call("get_last_all_devices_log_of_user", Json{{"user_id", admin}});
    ASSERT_EQ(last["settings"]["success"], "1");
    // One latest row per meter is expected, with no meter missing or repeated.
    ASSERT_EQ(last["data"].size(), static_cast<size_t>(kMeters));
    std::set<std::string> serials, units;
    int silentNow = 0;
    for (const auto& row : last["data"]) {
        EXPECT_TRUE(hasShape(row, kRetrievalRow)) << row.dump();
        serials.insert(row["Serial"].get<std::string>());
        units.insert(row["OrganCode"].get<std::string>());
        // A meter counts as silent when its PastFewDays is over 1.
        silentNow += row["PastFewDays"].get<int>() > 1;
    }
    EXPECT_EQ(serials.size(), static_cast<size_t>(kMeters));
    EXPECT_GT(units.size(), 4u);
    EXPECT_GE(silentNow, 1);   // a meter that stopped reporting a few days ago

    const Json all = call("get_all_log_devices_of_user",
                          Json{{"user_id", admin}, {"from_shamsi_date", ""}, {"to_shamsi_date", ""}});
    ASSERT_EQ(all["settings"]["success"], "1");
    std::map<std::string, std::set<std::string>> days;
    std::map<std::string, int64_t> went;   // the next report's counter, rows coming newest first
    int errors = 0, closed = 0, lowBattery = 0;
    for (const auto& row : all["data"]) {
        const std::string serial = row["Serial"];
        // insert returns false for a day already seen, which would mean a meter reported twice on
        // one day.
        EXPECT_TRUE(days[serial].insert(row["ReceveShamsiDate"].get<std::string>()).second) << "two reports a day";
        const int64_t volume = row["WentVolume"];
        // Because rows arrive newest first, each older counter must not exceed the newer one seen
        // before it. In other words, the counter never falls over time.
        if (went.count(serial))
            EXPECT_LE(volume, went[serial]) << serial;
        went[serial] = volume;
        errors += row["ErrorCode"] != "0";
        closed += row["SolenoidValveStatus"] == "AA";
        lowBattery += row["BatteryVoltage"].get<double>() < 2.9;
    }
    ASSERT_EQ(days.size(), static_cast<size_t>(kMeters));
    // The window is kDemoFleetDays days ending on m_now, so its first day lies kDemoFleetDays - 1
    // days back.
    const std::string firstDay = dates::solarText(m_now.date().addDays(-(kDemoFleetDays - 1)));
    int everyDay = 0;
    for (const auto& [serial, seen] : days) {
        EXPECT_GE(seen.size(), static_cast<size_t>(kDemoFleetDays - 12)) << serial;   // silent for days at most
        // std::set keeps the zero-padded dates sorted, so begin() is a meter's earliest report.
        EXPECT_GE(*seen.begin(), firstDay);
        everyDay += seen.size() == static_cast<size_t>(kDemoFleetDays);
    }
    // At most four meters may have any gap in their year of reports.
    EXPECT_GE(everyDay, kMeters - 4);
    EXPECT_GT(errors, 0);
    EXPECT_GT(closed, 0);
    EXPECT_GT(lowBattery, 0);

    // An operator sees the meters of the units under its own, and no others.
    const Json share = call("get_last_all_devices_log_of_user", Json{{"user_id", userId(demoAccounts()[1])}});
    ASSERT_EQ(share["settings"]["success"], "1");
    EXPECT_GT(share["data"].size(), 0u);
    EXPECT_LT(share["data"].size(), static_cast<size_t>(kMeters));
    for (const auto& row : share["data"])
        EXPECT_EQ(row["OrganCode"].get<std::string>().rfind(demoAccounts()[1].unitCode, 0), 0u) << row.dump();
}

TEST_F(DemoFleetTest, IsBroughtUpToDateOnALaterDay)
{
    // Two days after the fill, catchUpDemo has days to add.
    DateProc::ClockSeam().install(DateProc::FixedClock(m_now.addDays(2)));
    // The optional holds the number of reports added, and at least one per meter is expected.
    const auto added = catchUpDemo(*m_store);
    ASSERT_TRUE(added.has_value());
    EXPECT_GE(*added, kMeters);
    const Json last = call("get_last_all_devices_log_of_user", Json{{"user_id", userId(demoAccounts()[0])}});
    int today = 0;
    for (const auto& row : last["data"])
        today += row["ReceveShamsiDate"] == dates::solarText(m_now.date().addDays(2));
    EXPECT_GE(today, kMeters - 4);
}

TEST(DemoFleet, SizesOutOfRangeAreRefused)
{
    const auto dir = std::filesystem::temp_directory_path() / ("nemora-fleet-size-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    {
        Store store((dir / "fleet.db").string());
        // Zero, negative and over-maximum sizes must throw invalid_argument before anything is
        // written.
        for (int meters : {0, -1, kDemoFleetMaxMeters + 1})
            EXPECT_THROW(fillDemoFleet(store, meters), std::invalid_argument) << meters;
        // The store must still be empty after all three refusals.
        EXPECT_TRUE(store.isEmpty());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace nemora::test
