// Meter reports: the latest report of one meter, the consumption lists, and the reports of all
// the meters a user may see.

#include "Consumption.h"
#include "Dates.h"
#include "Handlers.h"
#include "ServerTexts.h"

namespace nemora::handlers {

namespace {

// Columns 0..16 of every report query.
constexpr const char* kReportColumns =
    "r.serial, r.went_volume, r.return_volume, r.daily_flow_max, r.work_hours, r.fluid_temperature,"
    " r.battery_voltage, r.valve_status, r.error_code, r.snr, r.rssi, r.received_at, r.shamsi_date,"
    " r.receive_time, r.openness_percent, r.remaining_days, r.remaining_liters";

// A stored real as the status screen shows it: the shortest text that reads back the same.
std::string realText(double value)
{
    return Json(value).dump();
}

// The status screen's row: some values are read there as text, the battery both as text and
// as a number (a JSON number serves both).
Row statusRow(const Statement& q)
{
    // Columns 11 and 14 to 16 are not read here. The openness and remaining values, as well as the
    // raw timestamp, are left out of the status row.
    return Row{{"Serial", q.text(0)},
               {"WentVolume", q.integer(1)},
               {"ReturnVolume", q.integer(2)},
               {"DailyFlowMax", realText(q.real(3))},
               {"WorkHours", q.integer(4)},
               {"FluidTemperature", realText(q.real(5))},
               {"BatteryVoltage", q.real(6)},
               {"SolenoidValveStatus", q.text(7)},
               {"ErrorCode", q.text(8)},
               {"SNR", q.integer(9)},
               {"RSSI", q.integer(10)},
               {"ReceveShamsiDate", q.text(12)},
               {"ReceveTime", q.text(13)}};
}

// Days from a report's day to today. Rows come ordered by time, so the day of the previous
// row is kept and its count reused.
class DaysAgo {
public:
    explicit DaysAgo(const QDate& today) : m_today(today) {}
    // The day is the first 10 characters of the ISO timestamp. Consecutive rows from the same day
    // reuse one daysBetween result. Only the last day is remembered, so a day that comes back
    // after another is computed again.
    int operator()(std::string_view iso)
    {
        const std::string_view day = iso.substr(0, 10);
        if (!m_known || day != m_day) {
            m_day.assign(day);
            m_days = dates::daysBetween(dates::dayOfIso(std::string(iso)), m_today);
            m_known = true;
        }
        return m_days;
    }

private:
    QDate m_today;
    std::string m_day;
    int m_days = 0;
    // Because m_known starts false, the first call always computes, whatever day it sees.
    bool m_known = false;
};

// The retrieval screen's row, written straight as text (a month of a large fleet is hundreds
// of thousands of rows); columns 17.. carry the meter's unit and owner data.
void writeRetrievalRow(RowList& rows, const Statement& q, DaysAgo& daysAgo)
{
    // Columns 0 to 16 come from kReportColumns and columns 17 to 25 from kOwnerColumns, appended
    // after them in the query. The key order here is the order the keys are written in.
    RowText(rows)
        .text("Serial", q.view(0))
        .integer("WentVolume", q.integer(1))
        .integer("ReturnVolume", q.integer(2))
        .real("DailyFlowMax", q.real(3))
        .integer("WorkHours", q.integer(4))
        .real("FluidTemperature", q.real(5))
        .real("BatteryVoltage", q.real(6))
        .text("SolenoidValveStatus", q.view(7))
        .text("ErrorCode", q.view(8))
        .integer("SNR", q.integer(9))
        .integer("RSSI", q.integer(10))
        .text("ReceveDateTime", q.view(11))
        .text("ReceveShamsiDate", q.view(12))
        .text("ReceveTime", q.view(13))
        .text("OrganName", q.view(17))
        .text("OrganCode", q.view(18))
        .text("FileNumber", q.view(19))
        .integer("PastFewDays", daysAgo(q.view(11)))
        .text("ContractNo", q.view(20))
        .text("Company", q.view(21))
        .text("Mobile", q.view(22))
        .text("PrivateCode", q.view(23))
        .text("PartNo", q.view(24))
        .text("NationalNo", q.view(25))
        .integer("RemainingDays", q.integer(15))
        .integer("RemainingLiters", q.integer(16))
        .integer("OpennesPercent", q.integer(14));
}

// Columns 17 to 25 of the retrieval queries: 17 is the unit name and 18 the unit code, both
// COALESCEd to empty, 19 is the file number, and 20 to 25 are the owner fields.
constexpr const char* kOwnerColumns =
    "COALESCE(o.name, ''), COALESCE(o.code, ''), d.file_number, d.contract_no, d.company, d.mobile,"
    " d.private_code, d.part_no, d.national_no";

// The status and consumption screens show one activated meter.
std::string activeSerial(Connection& db, const std::string& serial)
{
    // A deactivated meter is refused. The serial returned is the one held in the Device record.
    const Device device = requireDevice(db, serial);
    if (!device.activated)
        throw Refusal(ServerTexts::kDeviceInactive);
    return device.serial;
}

// Contract numbers may repeat when a meter is replaced; the activated meter that reported
// last stands for the contract.
std::string serialOfContract(Connection& db, const std::string& contractNo)
{
    if (contractNo.empty())
        throw Refusal(ServerTexts::kContractEmpty);
    // Activated meters with this contract are ordered by their latest report time. NULLS LAST puts
    // meters with no reports after those that have some, and the serial breaks ties.
    auto q = db.prepare("SELECT d.serial FROM devices d WHERE d.contract_no = ? AND d.activated = 1"
                        " ORDER BY (SELECT MAX(r.received_at) FROM reports r WHERE r.serial = d.serial) DESC NULLS LAST,"
                        " d.serial LIMIT 1");
    q.bindAll(contractNo);
    if (q.step())
        return q.text(0);
    // When no activated meter matches, this second query separates a contract that exists only on
    // inactive meters from an unknown contract.
    auto inactive = db.prepare("SELECT 1 FROM devices WHERE contract_no = ? LIMIT 1");
    inactive.bindAll(contractNo);
    if (inactive.step())
        throw Refusal(ServerTexts::kDeviceInactive);
    throw Refusal(ServerTexts::kContractNotFound);
}

Envelope lastLog(Connection& db, const std::string& serial)
{
    // The latest report wins, and id breaks ties between equal timestamps. A meter with no reports
    // gets an ok reply with kNoReports and no rows.
    auto q = db.prepare((std::string("SELECT ") + kReportColumns
                         + " FROM reports r WHERE r.serial = ? ORDER BY r.received_at DESC, r.id DESC LIMIT 1")
                            .c_str());
    q.bindAll(serial);
    if (!q.step())
        return Envelope::ok(ServerTexts::kNoReports);
    return Envelope::ok(ServerTexts::kDone, Row::array({statusRow(q)}));
}

Envelope consumption(Connection& db, const std::string& serial, PeriodKind kind)
{
    // All of the meter's reports are read oldest first as day, solar date and went volume.
    // consumptionPeriods then builds the periods of the requested kind up to today.
    auto q = db.prepare("SELECT received_at, shamsi_date, went_volume FROM reports WHERE serial = ?"
                        " ORDER BY received_at, id");
    q.bindAll(serial);
    std::vector<Reading> readings;
    while (q.step())
        readings.push_back(Reading{dates::dayOfIso(q.text(0)), q.text(1), q.integer(2)});
    const auto periods = consumptionPeriods(kind, readings, dates::today());
    // No periods gives an ok reply with kNoPeriods rather than an empty list.
    if (periods.empty())
        return Envelope::ok(ServerTexts::kNoPeriods);
    Row rows = Row::array();
    for (const auto& p : periods)
        rows.push_back(Row{{"FromShamsiDate", p.from},
                           {"ToShamsiDate", p.to},
                           {"MinWentVolume", p.minWentVolume},
                           {"MaxWentVolume", p.maxWentVolume},
                           {"DataReceiveCount", p.dataReceiveCount}});
    return Envelope::ok(ServerTexts::kDone, std::move(rows));
}

Envelope bySerial(const Request& req, Connection& db, PeriodKind kind)
{
    // The six consumption handlers differ only in the kind passed here and in how the serial is
    // chosen: by an activated serial or by a contract.
    return consumption(db, activeSerial(db, req.text("serial")), kind);
}

Envelope byContract(const Request& req, Connection& db, PeriodKind kind)
{
    return consumption(db, serialOfContract(db, req.text("contract_no")), kind);
}

}  // namespace

Envelope get_last_log_by_serial(const Request& req, Connection& db)
{
    return lastLog(db, activeSerial(db, req.text("serial")));
}

Envelope get_last_log_by_contractno(const Request& req, Connection& db)
{
    return lastLog(db, serialOfContract(db, req.text("contract_no")));
}

Envelope get_consumed_list_daily_by_serial(const Request& req, Connection& db)
{
    return bySerial(req, db, PeriodKind::Daily);
}

Envelope get_consumed_list_weekly_by_serial(const Request& req, Connection& db)
{
    return bySerial(req, db, PeriodKind::Weekly);
}

Envelope get_consumed_list_monthly_by_serial(const Request& req, Connection& db)
{
    return bySerial(req, db, PeriodKind::Monthly);
}

Envelope get_consumed_list_daily_by_contractno(const Request& req, Connection& db)
{
    return byContract(req, db, PeriodKind::Daily);
}

Envelope get_consumed_list_weekly_by_contractno(const Request& req, Connection& db)
{
    return byContract(req, db, PeriodKind::Weekly);
}

Envelope get_consumed_list_monthly_by_contractno(const Request& req, Connection& db)
{
    return byContract(req, db, PeriodKind::Monthly);
}

Envelope get_all_log_devices_of_user(const Request& req, Connection& db)
{
    const std::string userId = req.text("user_id");
    const std::string from = solarBoundOrEmpty(req.text("from_shamsi_date"));
    const std::string to = solarBoundOrEmpty(req.text("to_shamsi_date"));
    // The period check runs before the user lookup, so a reversed period is refused even for an
    // unknown user.
    if (!from.empty() && !to.empty() && from > to)
        throw Refusal(ServerTexts::kDateOrder);
    const UserScope scope = requireUserScope(db, userId);

    // Returns every report of the activated meters in the user's subtree whose solar date is in
    // the period, newest first.
    auto q = db.prepare((std::string("SELECT ") + kReportColumns + ", " + kOwnerColumns
                         + " FROM reports r JOIN devices d ON d.serial = r.serial"
                           " JOIN organisations o ON o.id = d.organisation_id"
                           " WHERE d.activated = 1 AND substr(o.code, 1, length(?1)) = ?1"
                           " AND r.shamsi_date >= ?2 AND r.shamsi_date <= ?3"
                           " ORDER BY r.received_at DESC, r.id DESC")
                            .c_str());
    q.bindAll(scope.code, from, to.empty() ? std::string("9999/99/99") : to);
    // One DaysAgo serves the whole list. Rows come newest first, so rows from the same day are
    // consecutive and share one computation.
    DaysAgo daysAgo(dates::today());
    RowList rows;
    while (q.step())
        writeRetrievalRow(rows, q, daysAgo);
    return listReply(std::move(rows), ServerTexts::kNoReportsInPeriod);
}

Envelope get_last_all_devices_log_of_user(const Request& req, Connection& db)
{
    const UserScope scope = requireUserScope(db, req.text("user_id"));
    // The correlated subquery picks each meter's latest report by time and then by id. The inner
    // join drops meters that never reported, so each listed meter has exactly one row.
    auto q = db.prepare((std::string("SELECT ") + kReportColumns + ", " + kOwnerColumns
                         + " FROM devices d JOIN organisations o ON o.id = d.organisation_id"
                           " JOIN reports r ON r.id = (SELECT x.id FROM reports x WHERE x.serial = d.serial"
                           " ORDER BY x.received_at DESC, x.id DESC LIMIT 1)"
                           " WHERE d.activated = 1 AND substr(o.code, 1, length(?1)) = ?1"
                           " ORDER BY r.received_at DESC, r.id DESC")
                            .c_str());
    q.bindAll(scope.code);
    DaysAgo daysAgo(dates::today());
    RowList rows;
    while (q.step())
        writeRetrievalRow(rows, q, daysAgo);
    return listReply(std::move(rows), ServerTexts::kNoDevicesReported);
}

}  // namespace nemora::handlers
