// Every server method the client knows, called through the client's own gateway against the
// real server process: the call must succeed, and each reply row must load with the readers of
// the screen that asks for it. The mutating methods work on a unit, a user and a meter that the
// run creates itself and removes again, so the demo data stays as it was.

#include "ClientReads.h"
#include "ServerSuite.h"

#include "DateProc.h"
#include "MSGs.h"
#include "ScopeGuard.h"
#include "untDm.h"

#include <QJsonObject>
#include <QSet>

#include <functional>
#include <iostream>
#include <optional>

namespace {

using e2e::Call;
using e2e::MethodUse;

// What the run learns on its way and the later calls send.
struct Context {
    QString userId, organId;             // the administrator, after login
    // Taken from the first device-list row that is both activated and transferred and has a
    // non-empty contract number. Every serial body and contract-number body of the demo-meter
    // steps sends these.
    QString serial, contractNo;          // a deployed, active demo meter with reports
    // Collected from get_all_organisation and get_all_register_device, so that freeUnitCode and
    // freeSerial can pick values not already present.
    QStringList unitCodes, serials;
    // unitCode is chosen before the unit exists. unitId is known only once
    // get_organisation_by_user lists the new unit, and every later unit, user and transfer body
    // depends on it.
    QString unitCode, unitId;            // the unit the run creates
    // Listed names are lowercased before they are compared with this one, so it must stay
    // lowercase for the clash check to catch a taken name.
    QString userName = QStringLiteral("e2e_operator");
    // Read from get_all_users after set_new_user. The edit, the second login and the deletion of
    // the user all send it.
    QString userId2;                     // the user the run creates
    // Chosen by freeSerial, and empty if every candidate is already registered.
    QString testSerial;                  // the meter the run registers
};

// One call of the scenario. The same method may appear in several steps with different bodies and
// checks.
struct Step {
    QString method;
    // When false, an empty reply still passes. Every step marked false is a no-rows call.
    bool rowsGuaranteed;   // the demo data or an earlier step makes at least one row certain
    // Called just before the request, so it sees what earlier steps stored in the context. An
    // empty function sends an empty body.
    std::function<JsonBody(const Context&)> body;
    // Runs only after the call succeeded and, for a guaranteed step, returned rows. For a no-rows
    // call it receives an empty array.
    std::function<void(const QJsonArray&, Context&)> after;   // takes what later steps need
};

// A missing key or a non-string value reads as an empty string, as QJsonValue::toString does. A
// row that is not an object reads as empty too.
QString text(const QJsonValue& row, const char* key)
{
    return row.toObject().value(QLatin1String(key)).toString();
}

// Today's date as Gregorian text, converted from the DateProc solar date. Creation dates, transfer
// dates and the schedule start use it.
QString todayGregorian()
{
    return DateProc::SolarTextToGregorianText(DateProc::TodaySolar());
}

// The first "01NN" code that is free and that no other code begins with.
QString freeUnitCode(const QStringList& codes)
{
    // Counts down from 99 to 10, so 0199 is tried first. A candidate clashes when any existing
    // code starts with it. For example, 0150 is refused if 015001 exists, so no other code begins
    // with what delete_organisation later sends before its trailing '%'.
    for (int n = 99; n >= 10; --n) {
        const QString code = QStringLiteral("01%1").arg(n);
        bool clash = false;
        for (const QString& existing : codes)
            clash = clash || existing.startsWith(code);
        if (!clash)
            return code;
    }
    // Empty when all 90 candidates clash, and the get_all_organisation step then fails its
    // assertion.
    return {};
}

QString freeSerial(const QStringList& serials)
{
    // Tries 99 fixed fifteen-digit serials in increasing order and takes the first not already
    // registered. This is an exact match, unlike the prefix test for unit codes.
    for (qint64 n = 990000000000001; n < 990000000000100; ++n) {
        const QString serial = QString::number(n);
        if (!serials.contains(serial))
            return serial;
    }
    return {};
}

// Single-key bodies shared by the steps that look a meter up by serial or by contract number.
JsonBody serialBody(const QString& serial) { return JsonBody().add("serial", serial); }
JsonBody contractBody(const QString& contract) { return JsonBody().add("contract_no", contract); }

// Each step sends what its calling screen sends, keys in the screen's order.
std::vector<Step> scenario()
{
    std::vector<Step> steps;
    // Appends a step. after defaults to an empty function, so steps with nothing to check or
    // record leave it out.
    const auto add = [&steps](const QString& method, bool rows, std::function<JsonBody(const Context&)> body,
                              std::function<void(const QJsonArray&, Context&)> after = {}) {
        steps.push_back({method, rows, std::move(body), std::move(after)});
    };

    // --- the administrator's session and the demo meters --------------------------------------
    add(Method::user_login, true,
        [](const Context&) { return JsonBody().add("user_name", "admin01").add("password", "nemora01"); },
        [](const QJsonArray& rows, Context& c) {
            // The administrator's ids feed every later user_id, organ_id and parent_id. rows.at(0)
            // relies on the runner skipping after for an empty reply, which it does because this
            // step has rowsGuaranteed set.
            c.userId = text(rows.at(0), "UserID");
            c.organId = text(rows.at(0), "OrganID");
            // The administrator must sit in unit 01. freeUnitCode places the run's unit under
            // codes beginning 01, and the administrator's unit id becomes its parent.
            EXPECT_EQ(text(rows.at(0), "Code"), QStringLiteral("01"));
        });
    // The meter picker sends the unit alone.
    add(Method::get_all_my_device_list, true,
        [](const Context& c) { return JsonBody().add("organ_id", c.organId); },
        [](const QJsonArray& rows, Context& c) {
            // Stops at the first qualifying meter, so the later status and consumption steps can
            // query it both by serial and by contract number.
            for (const QJsonValue& row : rows) {
                const QJsonObject o = row.toObject();
                if (o.value("Activated").toBool() && o.value("Transferred").toBool() &&
                    !o.value("ContractNo").toString().isEmpty()) {
                    c.serial = o.value("SerialNumber").toString();
                    c.contractNo = o.value("ContractNo").toString();
                    break;
                }
            }
            // An ASSERT inside the lambda only returns from the lambda. The runner's loop carries
            // on, and later steps then send an empty serial.
            ASSERT_FALSE(c.serial.isEmpty()) << "no active deployed meter with a contract number";
        });
    // The my-devices screen adds its two date bounds.
    add(Method::get_all_my_device_list, true, [](const Context& c) {
        // Same method as the step before, with the empty date bounds added. The key to_Date keeps
        // its capital D here and in every other body that sends it.
        return JsonBody().add("organ_id", c.organId).add("from_date", "").add("to_Date", "");
    });

    // --- status and consumption of a demo meter -------------------------------------------------
    add(Method::get_last_log_by_serial, true, [](const Context& c) { return serialBody(c.serial); });
    add(Method::get_last_log_by_contractno, true, [](const Context& c) { return contractBody(c.contractNo); });
    // The gauges take the newest period only when it ends where the screen looks for it.
    const auto newestEndsToday = [](const QJsonArray& rows, Context&) {
        // Reads only the first row, so the server must return the newest period first. Weekly
        // periods must end on today's solar date.
        const QString today = DateProc::TodaySolar();
        EXPECT_EQ(text(rows.at(0), "ToShamsiDate"), today);
    };
    const auto newestEndsTodayOrYesterday = [](const QJsonArray& rows, Context&) {
        const QString today = DateProc::TodaySolar();
        const QString end = text(rows.at(0), "ToShamsiDate");
        // Daily periods may end today or yesterday, yesterday being today's solar date moved by -1
        // day through DateProc.
        EXPECT_TRUE(end == today || end == DateProc::AddDaysToSolarDate(today, -1)) << end.toStdString();
    };
    const auto newestEndsOnTheMonthsFirst = [](const QJsonArray& rows, Context&) {
        // left(7) keeps the year and month of the solar text. For a today of 1405/09/20, the
        // expected end is 1405/09/01.
        EXPECT_EQ(text(rows.at(0), "ToShamsiDate"), DateProc::TodaySolar().left(7) + QLatin1String("/01"));
    };
    // Each granularity gets the same check whether the meter is looked up by serial or by contract
    // number.
    add(Method::get_consumed_list_daily_by_serial, true, [](const Context& c) { return serialBody(c.serial); },
        newestEndsTodayOrYesterday);
    add(Method::get_consumed_list_weekly_by_serial, true, [](const Context& c) { return serialBody(c.serial); },
        newestEndsToday);
    add(Method::get_consumed_list_monthly_by_serial, true, [](const Context& c) { return serialBody(c.serial); },
        newestEndsOnTheMonthsFirst);
    add(Method::get_consumed_list_daily_by_contractno, true,
        [](const Context& c) { return contractBody(c.contractNo); }, newestEndsTodayOrYesterday);
    add(Method::get_consumed_list_weekly_by_contractno, true,
        [](const Context& c) { return contractBody(c.contractNo); }, newestEndsToday);
    add(Method::get_consumed_list_monthly_by_contractno, true,
        [](const Context& c) { return contractBody(c.contractNo); }, newestEndsOnTheMonthsFirst);

    // --- lists of the administrator's screens ---------------------------------------------------
    add(Method::get_all_log_devices_of_user, true,
        [](const Context& c) {
            // A seven-day window ending today: today and the six days before it.
            const QString today = DateProc::TodaySolar();
            return JsonBody()
                .add("user_id", c.userId)
                .add("from_shamsi_date", DateProc::AddDaysToSolarDate(today, -6))
                .add("to_shamsi_date", today);
        },
        [](const QJsonArray& rows, Context&) {
            // The dates are compared as plain strings, which orders them by date only while every
            // part has a fixed width.
            const QString today = DateProc::TodaySolar();
            const QString first = DateProc::AddDaysToSolarDate(today, -6);
            for (const QJsonValue& row : rows) {
                const QString day = text(row, "ReceveShamsiDate");
                // Only the first row outside the window is reported, then the loop stops.
                if (day < first || day > today) {
                    ADD_FAILURE() << "a report of " << day.toStdString() << " outside the period";
                    break;
                }
            }
        });
    add(Method::get_last_all_devices_log_of_user, true, [](const Context& c) { return JsonBody().add("user_id", c.userId); });
    add(Method::get_all_device_setting_of_user, true, [](const Context& c) { return JsonBody().add("user_id", c.userId); });
    // Every registered serial is gathered so freeSerial can choose one the run may register
    // without a clash.
    add(Method::get_all_register_device, true,
        [](const Context&) { return JsonBody().add("from_date", "").add("to_Date", ""); },
        [](const QJsonArray& rows, Context& c) {
            for (const QJsonValue& row : rows)
                c.serials << text(row, "SerialNumber");
            c.testSerial = freeSerial(c.serials);
        });
    // The body is empty because this method is fetched with GET. The run's unit code is chosen
    // here from the full list of codes.
    add(Method::get_all_organisation, true, {}, [](const QJsonArray& rows, Context& c) {
        for (const QJsonValue& row : rows)
            c.unitCodes << text(row, "Code");
        c.unitCode = freeUnitCode(c.unitCodes);
        ASSERT_FALSE(c.unitCode.isEmpty()) << "no free unit code under 01";
    });
    add(Method::get_all_users, true, {}, [](const QJsonArray& rows, Context& c) {
        // Fails once for each listed user whose lowercased name equals the run's user name, which
        // would make set_new_user collide.
        for (const QJsonValue& row : rows)
            EXPECT_NE(text(row, "UserName").toLower(), c.userName) << "the run's user name is taken";
    });

    // --- a unit of the run's own ---------------------------------------------------------------
    add(Method::set_new_organisation, false, [](const Context& c) {
        // Creates the unit under the administrator's own unit. Nothing is read back from this
        // no-rows call.
        return JsonBody().add("parent_id", c.organId).add("code", c.unitCode).add("organ_name", "E2E unit");
    });
    // The unit picker finds it among the administrator's units.
    add(Method::get_organisation_by_user, true,
        [](const Context& c) { return JsonBody().add("user_id", c.userId); },
        [](const QJsonArray& rows, Context& c) {
            // Matches on the code the run chose, because the creating call returns no id. A unit
            // that is not found leaves unitId empty, and the assertion below fails.
            for (const QJsonValue& row : rows)
                if (text(row, "Code") == c.unitCode) {
                    c.unitId = text(row, "ID");
                    EXPECT_EQ(text(row, "ParentID"), c.organId);
                }
            ASSERT_FALSE(c.unitId.isEmpty()) << "the new unit " << c.unitCode.toStdString() << " is not listed";
        });
    // Resends parent and code unchanged and alters only the name, which the next listing verifies.
    add(Method::edit_organisation, false, [](const Context& c) {
        return JsonBody()
            .add("organ_id", c.unitId)
            .add("parent_id", c.organId)
            .add("code", c.unitCode)
            .add("organ_name", "E2E unit renamed");
    });
    // Looks the unit up by id rather than by code. If the id is not listed, name stays empty and
    // the check fails.
    add(Method::get_all_organisation, true, {}, [](const QJsonArray& rows, Context& c) {
        QString name;
        for (const QJsonValue& row : rows)
            if (text(row, "ID") == c.unitId)
                name = text(row, "OrganName");
        EXPECT_EQ(name, QStringLiteral("E2E unit renamed"));
    });

    // --- a user in it --------------------------------------------------------------------------
    add(Method::set_new_user, false, [](const Context& c) {
        // The new user belongs to the run's unit. Its password is changed by edit_user and then
        // proven by the second login.
        return JsonBody().add("user_name", c.userName).add("password", "secret1").add("organisation_id", c.unitId);
    });
    // Matches the name exactly, case included, unlike the clash check above.
    add(Method::get_all_users, true, {}, [](const QJsonArray& rows, Context& c) {
        for (const QJsonValue& row : rows)
            if (text(row, "UserName") == c.userName) {
                c.userId2 = text(row, "UserID");
                EXPECT_EQ(text(row, "OrganisationID"), c.unitId);
            }
        ASSERT_FALSE(c.userId2.isEmpty()) << "the new user is not listed";
    });
    // Changes the password while sending activated as true, and the following login must succeed
    // with the new password.
    add(Method::edit_user, false, [](const Context& c) {
        return JsonBody()
            .add("user_name", c.userName)
            .add("password", "secret2")
            .add("organisation_id", c.unitId)
            .add("activated", true)
            .add("user_id", c.userId2);
    });
    // The edited password is the one that works now.
    add(Method::user_login, true,
        [](const Context& c) { return JsonBody().add("user_name", c.userName).add("password", "secret2"); },
        [](const QJsonArray& rows, Context& c) {
            // A login as the new user must report the run's unit as its own, by both code and id.
            EXPECT_EQ(text(rows.at(0), "UserID"), c.userId2);
            EXPECT_EQ(text(rows.at(0), "Code"), c.unitCode);
            EXPECT_EQ(text(rows.at(0), "OrganID"), c.unitId);
        });

    // --- a meter: registered, typed, deployed into the unit, given owner data --------------------
    add(Method::set_new_device, false, [](const Context& c) {
        // Registers the free serial with today's date and without automatic valve setting. The
        // next two steps give it default settings and then switch it to automatic.
        return JsonBody()
            .add("serial", c.testSerial)
            .add("create_date_eng", todayGregorian())
            .add("is_auto_valve_setting", false);
    });
    add(Method::set_defult_device_setting, false, [](const Context& c) { return serialBody(c.testSerial); });
    add(Method::set_device_type, false,
        [](const Context& c) { return JsonBody().add("serial", c.testSerial).add("is_auto_valve_setting", true); });
    // Deploys the meter into the run's unit with owner data. The contract and owner fields are
    // overwritten afterwards by edit_contractno.
    add(Method::set_transfer_device, false, [](const Context& c) {
        return JsonBody()
            .add("serial", c.testSerial)
            .add("transfer_date_eng", todayGregorian())
            .add("organization_id", c.unitId)
            .add("file_number", "F-1")
            .add("connection_type", 1)
            .add("customer_name", "E2E customer")
            .add("customer_phone", "02100000000")
            .add("customer_address", "E2E address")
            .add("sim_card", "0912000000")
            .add("description", "")
            .add("latitude", "35.7")
            .add("longitude", "51.4")
            .add("contract_no", "C-1")
            .add("part_no", "P-1")
            .add("national_no", "N-1")
            .add("mobile", "09120000000")
            .add("private_code", "K-1")
            .add("company", "E2E company");
    });
    // Deactivates and then reactivates the meter, so both values of activated are sent. The device
    // list later expects it to be active.
    add(Method::set_activated_device, false,
        [](const Context& c) { return JsonBody().add("serial", c.testSerial).add("activated", false); });
    add(Method::set_activated_device, false,
        [](const Context& c) { return JsonBody().add("serial", c.testSerial).add("activated", true); });
    // The device-list step below checks the contract number and the tell value sent here.
    add(Method::edit_contractno, false, [](const Context& c) {
        return JsonBody()
            .add("serial", c.testSerial)
            .add("contract_no", "C-2")
            .add("company", "E2E company 2")
            .add("part_no", "P-2")
            .add("national_no", "N-2")
            .add("mobile", "09120000002")
            .add("private_code", "K-2")
            .add("tell", "02100000002")
            .add("address", "E2E address 2");
    });
    // Listing the run's unit alone must give exactly the one meter the run deployed, carrying the
    // edited contract number and phone.
    add(Method::get_all_my_device_list, true,
        [](const Context& c) { return JsonBody().add("organ_id", c.unitId).add("from_date", "").add("to_Date", ""); },
        [](const QJsonArray& rows, Context& c) {
            // ASSERT_EQ ends the lambda before rows.at(0) is reached if the count differs.
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(text(rows.at(0), "SerialNumber"), c.testSerial);
            EXPECT_EQ(text(rows.at(0), "ContractNo"), QStringLiteral("C-2"));
            EXPECT_EQ(text(rows.at(0), "Tell"), QStringLiteral("02100000002"));
            EXPECT_TRUE(rows.at(0).toObject().value("Activated").toBool());
        });

    // --- its settings --------------------------------------------------------------------------
    add(Method::set_new_device_setting, false, [](const Context& c) {
        // send_data_time is an integer here, and the next step reads it back as Period 3600. The
        // schedule step sends the same key as date-time text.
        return JsonBody()
            .add("serial", c.testSerial)
            .add("solenoid_valve", "AA")
            .add("openness_percent", 40)
            .add("send_data_time", 3600)
            .add("sended", true);
    });
    add(Method::get_period_setting_by_serial, true, [](const Context& c) { return serialBody(c.testSerial); },
        [](const QJsonArray& rows, Context&) { EXPECT_EQ(ReadJsonField::AsInteger(rows.at(0), "Period"), 3600); });
    add(Method::get_device_setting_history, true,
        [](const Context& c) { return JsonBody().add("serial_number", c.testSerial); },
        [](const QJsonArray& rows, Context&) {
            // The newest history row must be the setting just sent.
            EXPECT_EQ(text(rows.at(0), "SolenoidValve"), QStringLiteral("AA"));
            EXPECT_EQ(ReadJsonField::AsInteger(rows.at(0), "OpennessPercent"), 40);
        });
    add(Method::set_auto_valve_setting_by_serial, false, [](const Context& c) {
        // The schedule dialog's start moment: Gregorian date, blank, hh:mm and ":00.000".
        QString start = todayGregorian() + QLatin1Char(' ') + DateProc::NowHourMinute() + QLatin1String(":00.000");
        // Turns slashes into dashes. If todayGregorian gives 2026/12/11 and NowHourMinute gives
        // 14:29, the start becomes 2026-12-11 14:29:00.000.
        start.replace(QLatin1Char('/'), QLatin1Char('-'));
        return JsonBody()
            .add("serial", c.testSerial)
            .add("activated", true)
            .add("solenoid_valve", "55")
            .add("openness_percent", 100)
            .add("days_no", 3)
            .add("litres_no", 0)
            .add("send_data_time", start);
    });
    // The schedule list must show this meter and the day count just set.
    add(Method::get_all_auto_valve_setting, true, [](const Context& c) { return serialBody(c.testSerial); },
        [](const QJsonArray& rows, Context& c) {
            EXPECT_EQ(text(rows.at(0), "DeviceSerial"), c.testSerial);
            EXPECT_EQ(ReadJsonField::AsInteger(rows.at(0), "DaysNo"), 3);
        });

    // --- what the tree screen checks before deleting the unit ------------------------------------
    add(Method::used_in_device_from_organ, true, [](const Context& c) { return JsonBody().add("organ_code", c.unitCode); },
        [](const QJsonArray& rows, Context& c) { EXPECT_EQ(text(rows.at(0), "SerialNumber"), c.testSerial); });
    // The unit is looked up by code, and both the run's meter and the run's user must still be
    // found in it.
    add(Method::used_in_user_from_organ, true, [](const Context& c) { return JsonBody().add("organ_code", c.unitCode); },
        [](const QJsonArray& rows, Context& c) { EXPECT_EQ(text(rows.at(0), "UserName"), c.userName); });

    // --- and away again ------------------------------------------------------------------------
    add(Method::delete_device, false, [](const Context& c) { return serialBody(c.testSerial); });
    // The user goes after the meter and before the unit, so the unit is empty when it is deleted.
    add(Method::delete_user, false, [](const Context& c) { return JsonBody().add("user_id", c.userId2); });
    // The code is sent with a trailing '%'. freeUnitCode made sure no other code begins with the
    // run's code.
    add(Method::delete_organisation, false,
        [](const Context& c) { return JsonBody().add("organ_code", c.unitCode + QLatin1Char('%')); });
    // The final listing must no longer contain the run's unit code.
    add(Method::get_all_organisation, true, {}, [](const QJsonArray& rows, Context& c) {
        for (const QJsonValue& row : rows)
            EXPECT_NE(text(row, "Code"), c.unitCode) << "the deleted unit is still listed";
    });
    return steps;
}

// Names the gateway operation for a step's trace text. It returns "?" only for a value outside the
// enum.
const char* callName(Call call)
{
    switch (call) {
    case Call::PostRows: return "CallPostMethod";
    case Call::PostNoRows: return "CallPostMethodWithOutResult";
    case Call::Get: return "CallGetMethod";
    }
    return "?";
}

// The client table must match MethodCatalogue, with the same names in the same order, and every
// catalogue method must appear in at least one scenario step.
TEST(E2eClientMethods, ListEveryCatalogueMethodOnceInItsOrder)
{
    QStringList listed;
    for (const MethodUse& use : e2e::clientMethods())
        listed << use.method;
    // QStringList equality checks order and duplicates, so a missing, extra or moved entry fails.
    EXPECT_EQ(listed, MethodCatalogue());

    // Exactly the two unit and user lists are fetched with GET; a rows method has reads.
    for (const MethodUse& use : e2e::clientMethods()) {
        SCOPED_TRACE(use.method.toStdString());
        // Both checks hold both ways: GET exactly for the two list methods, and empty reads
        // exactly for the no-rows calls.
        EXPECT_EQ(use.call == Call::Get,
                  use.method == Method::get_all_users || use.method == Method::get_all_organisation);
        EXPECT_EQ(use.call == Call::PostNoRows, use.reads.empty());
    }

    QSet<QString> run;
    // The scenario is only built here, never run, so no body or after function is called.
    for (const Step& step : scenario())
        run.insert(step.method);
    for (const QString& method : MethodCatalogue())
        EXPECT_TRUE(run.contains(method)) << method.toStdString() << " is not called by the run";
}

// The check is only as good as its readers: a value the screen cannot load must fail it, one it
// can load must pass, whatever JSON type the server chose.
TEST(E2eClientMethods, RowCheckFailsExactlyWhereTheScreenCannotLoadTheRow)
{
    using e2e::Reader;
    // Each case holds one row, the reads applied to it, and a fragment the failure text must
    // contain.
    struct Case {
        const char* row;
        e2e::RowReads reads;
        const char* failure;   // nullptr: the row loads
    };
    // A numeric text passes as an integer, and one value passes when read as text and as real. A
    // fraction, null, a missing key, "yes" as Boolean, 40000 as small integer, a slash-separated
    // date-time and an object as text all fail.
    const QList<Case> cases = {
        {R"({"Period":86400})", {{"Period", Reader::Integer}}, nullptr},
        {R"({"Period":"86400"})", {{"Period", Reader::Integer}}, nullptr},
        {R"({"BatteryVoltage":3.52})", {{"BatteryVoltage", Reader::Text}, {"BatteryVoltage", Reader::Real}}, nullptr},
        {R"({"Period":1.5})", {{"Period", Reader::Integer}}, "Period read as integer"},
        {R"({"Period":null})", {{"Period", Reader::Integer}}, "Period read as integer"},
        {R"({"DeviceSerial":"1"})", {{"Period", Reader::Integer}}, "field \"Period\" not found"},
        {R"({"Sended":"yes"})", {{"Sended", Reader::Boolean}}, "Sended read as Boolean"},
        {R"({"OpennesPercent":40000})", {{"OpennesPercent", Reader::SmallInt}}, "OpennesPercent read as small integer"},
        {R"({"ReceveDateTime":"1405/09/20 10:00:00"})", {{"ReceveDateTime", Reader::DateTime}},
         "ReceveDateTime read as date-time"},
        {R"({"ReceveDateTime":"2026-12-11T14:29:00"})", {{"ReceveDateTime", Reader::DateTime}}, nullptr},
        {R"({"UserID":{"id":"1"}})", {{"UserID", Reader::Text}}, "UserID read as text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The row is wrapped in a one-element array, the shape of a reply's data.
        const QJsonArray rows{QJsonDocument::fromJson(c.row).object()};
        const ::testing::AssertionResult outcome = e2e::rowsReadable(rows, c.reads);
        if (!c.failure) {
            EXPECT_TRUE(outcome);
        } else {
            EXPECT_FALSE(outcome);
            // Searches for the fragment only, because rowsReadable adds the row number, the error
            // and the value around it.
            EXPECT_NE(std::string(outcome.message()).find(c.failure), std::string::npos) << outcome.message();
        }
    }
}

class E2eCatalogue : public ServerSuite {};

TEST_F(E2eCatalogue, EveryMethodSucceedsAndItsRowsLoadWithTheScreensReaders)
{
    TDm& gateway = CreateDm();
    gateway.setBaseAddress(baseUrl());
    // Every call waits at most 15000 ms.
    gateway.setTimeoutMs(15000);

    // The gateway shows a box only for a transport failure with a body; none may come up here.
    QStringList boxes;
    // Any box the gateway requests is captured as caption and text and answered with mrOk, so the
    // step can fail on it instead of blocking.
    ScopedSeam recordBoxes(MessagePresenterSeam(), [&boxes](const MessageBoxRequest& box) {
        boxes << box.caption + QStringLiteral(": ") + box.text;
        return int(mrOk);
    });
    // Runs at scope exit, including after a failed ASSERT, so the gateway is deleted before the
    // fixture's teardown.
    ScopeGuard dropGateway([] {
        // The gateway's idle keep-alive connection would hold up the server's stop for seconds.
        delete Dm;
        Dm = nullptr;
    });

    // Shared across all steps: bodies read it and after functions write it, so the order of the
    // steps matters.
    Context context;
    QSet<QString> succeeded;
    const std::vector<Step> steps = scenario();
    for (size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        const MethodUse* use = e2e::useOf(step.method);
        // A step whose method is missing from the client table ends the whole test.
        ASSERT_NE(use, nullptr) << step.method.toStdString();
        const JsonBody body = step.body ? step.body(context) : JsonBody();
        // The trace gives the step number, method and gateway operation, and for a POST the JSON
        // body, such as "step 2: get_all_my_device_list via CallPostMethod body ...".
        const std::string what = "step " + std::to_string(index + 1) + ": " + step.method.toStdString() + " via " +
                                 callName(use->call) +
                                 (use->call == Call::Get ? std::string() : " body " + body.toJson().toStdString());
        SCOPED_TRACE(what);

        bool result = false;
        QString message;
        std::optional<QJsonArray> rows;
        // Cleared for each step, so a box is charged to the step that raised it.
        boxes.clear();
        // A JsonFieldError here means the reply envelope itself did not read. The step is counted
        // as failed and the loop moves to the next one.
        try {
            switch (use->call) {
            case Call::PostRows: rows = gateway.CallPostMethod(use->method, result, message, body); break;
            case Call::PostNoRows: gateway.CallPostMethodWithOutResult(use->method, result, message, body); break;
            case Call::Get: rows = gateway.CallGetMethod(use->method, result, message); break;
            }
        } catch (const JsonFieldError& error) {
            ADD_FAILURE() << "the envelope does not read: " << error.what();
            continue;
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        // A refused call skips the row checks and after, so whatever after would have stored stays
        // empty for later steps.
        if (!result) {
            ADD_FAILURE() << "refused: \"" << message.toStdString() << "\"";
            continue;
        }
        if (use->call != Call::PostNoRows) {
            // An ASSERT at this level ends the whole test.
            ASSERT_TRUE(rows.has_value()) << "no data array";
            // An empty reply to a guaranteed step skips after, because several after functions
            // index rows.at(0).
            if (step.rowsGuaranteed && rows->isEmpty()) {
                ADD_FAILURE() << "no rows (message \"" << message.toStdString() << "\")";
                continue;
            }
            // Unreadable rows are reported, but the step still runs after and still counts as
            // succeeded.
            EXPECT_TRUE(e2e::rowsReadable(*rows, use->reads));
        }
        if (step.after) {
            try {
                // No-rows steps pass an empty array.
                step.after(rows.value_or(QJsonArray()), context);
            } catch (const JsonFieldError& error) {
                ADD_FAILURE() << error.what();
            }
        }
        // A method counts as succeeded if any one of its steps reaches this point.
        succeeded.insert(step.method);
    }

    // Every catalogue method must have succeeded at least once over the run.
    for (const QString& method : MethodCatalogue())
        EXPECT_TRUE(succeeded.contains(method)) << method.toStdString() << " never succeeded";

    // On any failure, the server's request log is printed after the results.
    if (HasFailure())
        std::cerr << "server log:\n" << requestLog().toStdString();
}

}  // namespace
