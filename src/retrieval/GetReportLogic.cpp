/*
 * Builds the parts of the report retrieval screen that need no window: the report table's fields,
 * the load request and the filter conditions. ReportFields gives each field its type, grid column
 * and reply key, puts the keys in the reply's order and adds a derive step that fills four keyless
 * fields from the two volume counters. ReportRequest chooses one of two methods by `allData`.
 * BuildFilterLines reads each non-empty numeric box through ReadTypedNumber, names the unreadable
 * ones instead of failing, and filters on error or valve only when exactly one box of that pair is
 * checked.
 */
#include "GetReportLogic.h"

#include "ContorStatusLogic.h"
#include "DateProc.h"
#include "ListQuery.h"
#include "RetrievalTexts.h"
#include "untGlobals.h"

#include <QRegularExpression>

namespace T = GetReportText;

namespace GetReport {

// --- the table ------------------------------------------------------------------------------

QString ErrorCodeText(const QString& errorCode)
{
    // Only "0", alone or with one blank on one side, shows as no error; any other code shows the
    // single error text.
    if (errorCode == QLatin1String("0") || errorCode == QLatin1String("0 ") || errorCode == QLatin1String(" 0"))
        return QString();
    return T::HasError;
}

QString ValveStateText(const QString& solenoidValveStatus)
{
    return ContorStatus::ReportedValveOpen(solenoidValveStatus) ? T::ValveOpen : T::ValveClosed;
}

ListFields ReportFields()
{
    using F = ListField;
    // Turns a function of a field's stored text into a display callback; the field name becomes a
    // QString once, not on every row.
    const auto text = [](const char* field, QString (*shown)(const QString&)) {
        return [name = QString::fromLatin1(field), shown](const RowView& row) { return shown(row.text(name)); };
    };
    // A field with no column is read but not shown in the grid; a field with no key is absent from
    // the reply and is filled by the derive step below.
    ListFields fields{{
        F::Text("Serial", 15).title(T::SerialTitle).column(3).key("Serial"),
        F::Integer("WentVolume").title(T::WentVolumeTitle).column(4).key("WentVolume"),
        F::Integer("ReturnVolume").title(T::ReturnVolumeTitle).column(7).key("ReturnVolume"),
        F::Float("DailyFlowMax").title(T::DailyFlowMaxTitle).column(10).key("DailyFlowMax"),
        F::Integer("WorkHours").title(T::WorkHoursTitle).column(11).key("WorkHours"),
        F::Float("FluidTemperature").title(T::FluidTemperatureTitle).column(12).key("FluidTemperature"),
        F::Float("BatteryVoltage").title(T::BatteryVoltageTitle).column(13).key("BatteryVoltage")
            .display([](const RowView& row) {
                // The battery column shows a percent computed from the stored voltage, while the
                // stored value stays the voltage.
                return ContorStatus::BatteryPercentText(row.real(QStringLiteral("BatteryVoltage")));
            }),
        F::Text("SolenoidValveStatus", 4).title(T::SolenoidValveStatusTitle).column(14).key("SolenoidValveStatus")
            .display(text("SolenoidValveStatus", ValveStateText)),
        F::Text("ErrorCode", 2).title(T::ErrorCodeTitle).column(16).key("ErrorCode")
            .display(text("ErrorCode", ErrorCodeText)),
        F::Integer("SNR").title(T::SNRTitle).column(17).key("SNR"),
        F::Text("RSSI", 20).title(T::RSSITitle).column(18).key("RSSI", ReadAs::Integer),
        F::DateTime("ReceveDateTime").key("ReceveDateTime"),
        F::Text("ReceveShamsiDate", 10).title(T::ReceveShamsiDateTitle).column(0).key("ReceveShamsiDate"),
        F::Text("ReceveTime", 8).title(T::ReceveTimeTitle).column(1).key("ReceveTime"),
        F::Text("OrganName", 150).title(T::OrganNameTitle).column(19).key("OrganName"),
        F::Text("OrganCode", 100).key("OrganCode"),
        F::Text("FileNumber", 20).title(T::FileNumberTitle).column(20).key("FileNumber"),
        F::Integer("PastFewDays").title(T::PastFewDaysTitle).column(2).key("PastFewDays"),
        F::Float("WentVolume2").title(T::WentVolume2Title).column(5),
        F::Float("ReturnVolume2").title(T::ReturnVolume2Title).column(8),
        F::Text("ContractNo", 20).title(T::ContractNoTitle).column(21).key("ContractNo"),
        F::Text("Company", 50).key("Company"),
        F::Text("PartNo", 20).title(T::PartNoTitle).column(22).key("PartNo"),
        F::Text("NationalNo", 20).key("NationalNo"),
        F::Text("PrivateCode", 20).title(T::PrivateCodeTitle).column(23).key("PrivateCode"),
        F::Text("Mobile", 20).title(T::MobileTitle).column(24).key("Mobile"),
        F::Text("ccRaft", 20).title(T::ccRaftTitle).column(6),
        F::Text("ccBargasht", 20).title(T::ccBargashtTitle).column(9),
        F::SmallInt("OpennesPercent").title(T::OpennesPercentTitle).column(15).key("OpennesPercent"),
        F::SmallInt("RemainingDays").title(T::RemainingDaysTitle).column(25).key("RemainingDays"),
        F::LargeInt("RemainingLiters").title(T::RemainingLitersTitle).column(26).key("RemainingLiters"),
    }};
    // The reply's keys come in their own order, which differs from the table's.
    fields.keyOrder({"Serial", "WentVolume", "ReturnVolume", "DailyFlowMax", "WorkHours", "FluidTemperature",
                     "BatteryVoltage", "SolenoidValveStatus", "ErrorCode", "SNR", "RSSI", "ReceveDateTime",
                     "ReceveShamsiDate", "ReceveTime", "OrganName", "OrganCode", "FileNumber", "PastFewDays",
                     "ContractNo", "Company", "Mobile", "PrivateCode", "PartNo", "NationalNo", "RemainingDays",
                     "RemainingLiters", "OpennesPercent"});
    // Indexes are looked up once here and copied into the derive lambda, so the names are not
    // searched again for each row.
    const int went = fields.index("WentVolume");
    const int back = fields.index("ReturnVolume");
    const int went2 = fields.index("WentVolume2");
    const int back2 = fields.index("ReturnVolume2");
    const int raft = fields.index("ccRaft");
    const int bargasht = fields.index("ccBargasht");
    // Example: WentVolume 12345 gives WentVolume2 12.345 and ccRaft "12345000"; ReturnVolume fills
    // the other two the same way.
    fields.derive([=](RowBuffer& row) {
        const qint64 w = row.integer(went);
        const qint64 r = row.integer(back);
        row.setReal(went2, double(w) / 1000.0);
        row.setReal(back2, double(r) / 1000.0);
        // In 64 bits: a 32-bit counter times 1000 does not fit 32 bits.
        row.setText(raft, QString::number(w * 1000));
        row.setText(bargasht, QString::number(r * 1000));
    });
    return fields;
}

// --- the request ----------------------------------------------------------------------------

ListRequest ReportRequest(bool allData, const QString& userID, const QString& fromDate, const QString& toDate)
{
    if (!allData)
        return {Method::get_last_all_devices_log_of_user, false, [userID] { return JsonBody().add("user_id", userID); }};
    // The dates go into the body as given; nothing here checks that `fromDate` comes before
    // `toDate`.
    return {Method::get_all_log_devices_of_user, false, [userID, fromDate, toDate] {
                return JsonBody()
                    .add("user_id", userID)
                    .add("from_shamsi_date", fromDate)
                    .add("to_shamsi_date", toDate);
            }};
}

// --- the filters ----------------------------------------------------------------------------

QString OperatorOf(const QString& listText)
{
    if (listText == T::GreaterOrEqual)
        return QStringLiteral(">=");
    if (listText == T::LessOrEqual)
        return QStringLiteral("<=");
    if (listText == T::NotEqual)
        return QStringLiteral("<>");
    return QStringLiteral("=");
}

namespace {

// Persian and Arabic-Indic digits to ASCII, the Arabic decimal mark to ".", the Arabic thousands
// mark to ",".
QString AsciiNumberText(const QString& text)
{
    QString result = LatinDigits(text);
    result.replace(QChar(0x066B), QLatin1Char('.'));
    result.replace(QChar(0x066C), QLatin1Char(','));
    return result;
}

}  // namespace

std::optional<double> ReadTypedNumber(const QString& text, bool wholeOnly)
{
    // Trimmed first, because both patterns are anchored at both ends and a leading or trailing
    // blank would fail them.
    QString s = AsciiNumberText(text.trimmed());
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // The grouped form wins, so "1,250" reads as 1250, not 1.25; with a single comma that cannot
    // be grouping and no point, "3,2" becomes "3.2".
    if (grouped.match(s).hasMatch())
        s.remove(QLatin1Char(','));
    else if (s.count(QLatin1Char(',')) == 1 && !s.contains(QLatin1Char('.')))
        s.replace(QLatin1Char(','), QLatin1Char('.'));   // a comma typed for the decimal point
    // Leftovers such as "1,2,3" or "12a" fail here; "5." and ".5" pass.
    if (!plain.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = s.toDouble(&ok);
    // A whole number must equal its truncation: "2.0" passes as 2, while "2.5", or "3,2" read as
    // 3.2, gives nullopt.
    if (!ok || (wholeOnly && value != double(qint64(value))))
        return std::nullopt;
    return value;
}

QString TypedNumberPattern(bool wholeOnly)
{
    // Both patterns accept blanks and commas while typing; only the non-whole one accepts a point
    // or the Arabic decimal mark.
    return wholeOnly ? QStringLiteral("[-+]?[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669},\\x{066C} ]*")
                     : QStringLiteral("[-+]?[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669},.\\x{066B}\\x{066C} ]*");
}

// Lines are added in a fixed order: serial, organ code, the numeric filters in the state's order,
// then error and valve.
FilterLines BuildFilterLines(const FilterState& state)
{
    FilterLines result;
    if (!state.serial.isEmpty())
        result.lines << Cond::equals(QStringLiteral("Serial"), state.serial);
    if (!state.organCode.isEmpty())
        result.lines << Cond::prefix(QStringLiteral("OrganCode"), state.organCode);
    for (const NumericFilter& filter : state.numeric) {
        // An empty box means no filter and no rejection, but a box of blanks is not empty: it
        // trims to nothing, fails the patterns and is rejected.
        if (filter.boxText.isEmpty())
            continue;
        const std::optional<double> value = ReadTypedNumber(filter.boxText, filter.wholeOnly);
        if (!value) {
            result.rejected << filter.caption;
            continue;
        }
        // A whole-only bound is bound as a 64-bit integer, so the comparison gets an integer
        // rather than a double.
        const QVariant bound = filter.wholeOnly ? QVariant(qint64(*value)) : QVariant(*value);
        result.lines << Cond::compare(filter.field, OperatorOf(filter.listText), bound);
    }
    // ErrorCode is text: the 0 below compares as the text "0".
    if (state.isError != state.unError)
        result.lines << Cond::line(state.isError ? QStringLiteral("AND ErrorCode <> 0 ")
                                                 : QStringLiteral("AND ((ErrorCode = 0) or (ErrorCode = '')) "));
    // The valve is judged by its first two characters, as the grid shows it: "55AA" is open.
    if (state.open != state.close)
        result.lines << Cond::line(state.open ? QStringLiteral("AND substr(SolenoidValveStatus, 1, 2) = '55' ")
                                              : QStringLiteral("AND substr(SolenoidValveStatus, 1, 2) <> '55' "));
    // Lines are returned even when some filters were rejected; whether to run the query is left to
    // the caller.
    return result;
}

}  // namespace GetReport
