/*
 * Turns meter setting values into the settings grids' display texts, maps a send interval to its
 * place in a fixed list, tidies number-box entries on exit and on spin presses, checks schedule
 * and manual-order inputs, and builds the JSON request bodies. The checks test their rules in a
 * fixed order and report only the first one broken, with the control that should take the focus.
 * IsSettingPending builds on ValveSettingText and on ContorStatus's reading of the reported valve.
 * The functions are free and stateless; the only stored data is the interval list, built once on
 * first use.
 */
#include "SettingsLogic.h"

#include "ContorStatusLogic.h"

#include "DateProc.h"
#include "SettingsTexts.h"

namespace T = SettingsText;

namespace Settings {

bool IsSerial(const QString& serial)
{
    // Only the length is tested, in UTF-16 code units; any 15 characters, digits or not, pass.
    return serial.size() == SerialLength;
}

QString PastFewDaysText(qint64 days)
{
    if (days == 0)
        return T::Today;
    // A negative count is the server's mark for "never reported": "-1 days ago" would be a lie.
    if (days < 0)
        return QString();
    // For 3 this gives "3" followed by the suffix, whose own leading spaces keep the number apart
    // from the words.
    return QString::number(days) + T::DaysAgoSuffix;
}

QString ValveSettingText(const QString& code)
{
    // The whole code must match exactly, so " 55", "Aa" or "aA" give no text.
    if (code == QLatin1String("55"))
        return T::ValveOpen;
    if (code == QLatin1String("AA") || code == QLatin1String("aa"))
        return T::ValveClosed;
    return QString();
}

QString SendDataTimeText(qint64 seconds)
{
    if (seconds <= 0)
        return QString();
    // Each larger unit is a whole division: 5400 seconds is not below 3600 but is below 86400, so
    // it gives 5400 / 3600 = 1 hour and the 30 minutes are dropped.
    if (seconds < 60)
        return T::EveryPrefix + QString::number(seconds) + T::SecondsSuffix;
    if (seconds < 3600)
        return T::EveryPrefix + QString::number(seconds / 60) + T::MinutesSuffix;
    if (seconds < 86400)
        return T::EveryPrefix + QString::number(seconds / 3600) + T::HoursSuffix;
    // From 86400 up the count is in days: 90000 seconds gives 1 day.
    return T::EveryPrefix + QString::number(seconds / 86400) + T::DaysSuffix;
}

QString CreateDateText(const QString& date, const QString& time)
{
    // Plain joining: the date and time are neither checked nor reformatted, and the prefixes carry
    // all the spacing.
    return ContorSettingText::DatePrefix + date + ContorSettingText::TimePrefix + time;
}

QString PendingSendText(bool sended)
{
    // A false flag gives the same shared text here as in HistorySendText.
    return sended ? ContorSettingText::ReadyToSend : T::NotSent;
}

QString HistorySendText(bool sended)
{
    return sended ? SettingHistoryText::Sent : T::NotSent;
}

// The order matters. With no open or closed setting nothing is pending, whatever the status says.
// A status of only whitespace counts as never reported, so the setting is pending. Otherwise the
// setting and the report are compared: a setting of "55" (open) against a report read as closed
// gives false != true, so it is pending.
bool IsSettingPending(const QString& solenoidValve, const QString& solenoidValveStatus)
{
    const QString setting = ValveSettingText(solenoidValve);
    if (setting.isEmpty())
        return false;   // no open or closed setting to wait for
    if (solenoidValveStatus.trimmed().isEmpty())
        return true;
    const bool reportedOpen = ContorStatus::ReportedValveOpen(solenoidValveStatus);
    // This test relies on ValveOpen and ValveClosed being different texts.
    return reportedOpen != (setting == T::ValveOpen);
}

const QList<SendInterval>& SendIntervals()
{
    // A function-local static, so it is built once on the first call and the returned reference
    // stays valid for the rest of the program; the seconds rise from item to item, which
    // SendIntervalIndex depends on.
    static const QList<SendInterval> intervals = {
        {T::Interval10Minutes, 600},  {T::Interval1Hour, 3600},     {T::Interval2Hours, 7200},
        {T::Interval5Hours, 18000},   {T::Interval12Hours, 43200},  {T::Interval24Hours, 86400},
        {T::Interval2Days, 172800},   {T::Interval7Days, 604800},   {T::Interval14Days, 1209600},
        {T::Interval30Days, 2592000}, {T::Interval45Days, 3888000}, {T::Interval60Days, 5184000},
    };
    return intervals;
}

int SendIntervalIndex(qint64 seconds)
{
    const QList<SendInterval>& intervals = SendIntervals();
    // With 4000 seconds, 600 and 3600 are too small, so 7200 at index 2 is chosen; an exact match
    // such as 3600 picks its own item, index 1.
    for (int i = 0; i < intervals.size(); ++i)
        if (intervals.at(i).seconds >= seconds)
            return i;
    // Anything above 5184000 seconds falls to the last item, index 11.
    return int(intervals.size()) - 1;
}

qint64 WholeNumberOr(const QString& text, qint64 otherwise)
{
    bool ok = false;
    // ok stays false for empty text, text that is not a whole number, or a value beyond qint64.
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : otherwise;
}

QString PercentOnExit(const QString& text)
{
    // Empty text is handled before parsing; otherwise it would fail to parse and become "100".
    if (text.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return QStringLiteral("100");
    if (value > MaxPercent)
        return QStringLiteral("100");
    if (value < 0)
        return QStringLiteral("0");
    // A valid number is returned as typed, not rewritten: "007" stays "007". Examples: "150" gives
    // "100", "-5" gives "0", "abc" gives "100".
    return text;
}

QString CountOnExit(const QString& text, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Empty text fails to parse and so also gives "0"; with a maximum of 365, "400" gives "365".
    if (!ok || value == 0)
        return QStringLiteral("0");
    if (value > maximum)
        return QString::number(maximum);
    return text;
}

std::optional<QString> SpinStep(const QString& text, bool up, qint64 maximum)
{
    // The spin starts from "0" for an empty box, so the box is never left empty after a press.
    const QString start = text.isEmpty() ? QStringLiteral("0") : text;
    bool ok = false;
    const qint64 value = start.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (up && value < maximum)
        return QString::number(value + 1);
    if (!up && value > 0)
        return QString::number(value - 1);
    // At a bound the start text comes back unchanged: up at the maximum, or down at 0. An empty
    // box pressed down therefore gets "0". Otherwise "5" down gives "4", and "" up gives "1".
    return start;
}

// The rules are tested in a fixed order and the first one broken is returned, so the user sees one
// message at a time, starting with the serial, then the date, days, litres and percent.
Check CheckSchedule(const ScheduleInput& input, const QString& todaySolar)
{
    namespace A = AutoValveText;
    if (!IsSerial(input.serial))
        return {T::SerialInvalid, QString()};
    // A date the calendar cannot read would be sent as some other day (or not at all); it is
    // refused like a missing one.
    if (input.fromDate.isEmpty() || !DateProc::IsValidSolarDate(input.fromDate))
        return {A::NoDate, QStringLiteral("edtFromDate")};
    // The two dates are compared as text, character by character, not as calendar dates.
    if (input.fromDate < todaySolar)
        return {A::PastDate, QStringLiteral("edtFromDate")};
    if (input.dayNo.isEmpty())
        return {A::NoDays, QStringLiteral("edtDayNo")};
    // Here a day or litre count that is not a whole number counts as 0.
    const qint64 days = WholeNumberOr(input.dayNo, 0);
    const qint64 litres = WholeNumberOr(input.litreNo, 0);
    // Days "0" with litres "500" pass this rule; only when both are zero or less is the input
    // refused.
    if (days <= 0 && litres <= 0)
        return {A::DaysOrLitres, QStringLiteral("edtDayNo")};
    if (days >= 366)
        return {A::WithinAYear, QStringLiteral("edtDayNo")};
    // The litre box must hold something even when days alone are used, e.g. days "10" with an
    // empty litre box is refused here.
    if (input.litreNo.isEmpty())
        return {A::NoLitres, QStringLiteral("edtLitreNo")};
    if (litres > MaxLitres)
        return {A::TooManyLitres, QStringLiteral("edtLitreNo")};
    if (input.percent.isEmpty())
        return {A::NoPercent, QStringLiteral("edtPercent")};
    // Text that is not a whole number becomes 0 here and so falls within the range.
    const qint64 percent = WholeNumberOr(input.percent, 0);
    if (percent < 0 || percent > MaxPercent)
        return {A::PercentRange, QStringLiteral("edtPercent")};
    // A default Check has an empty message, so ok() is true.
    return {};
}

Check CheckManualOrder(const QString& serial, const QString& percent)
{
    namespace A = AutoValveText;
    // Uses the same serial and percent rules as CheckSchedule, but the focus goes to the manual
    // percent box.
    if (!IsSerial(serial))
        return {T::SerialInvalid, QString()};
    if (percent.isEmpty())
        return {A::NoPercent, QStringLiteral("edtPercentManual")};
    const qint64 value = WholeNumberOr(percent, 0);
    if (value < 0 || value > MaxPercent)
        return {A::PercentRange, QStringLiteral("edtPercentManual")};
    return {};
}

QString ScheduleMoment(const QString& solarDate, const QString& hourMinute)
{
    // DateProc turns the Solar date into Gregorian text, and the time gets fixed zero seconds and
    // milliseconds appended.
    QString moment = DateProc::SolarTextToGregorianText(solarDate) + QLatin1Char(' ') + hourMinute
                     + QStringLiteral(":00.000");
    // Every '/' in the whole moment becomes '-', giving the dash-separated form.
    moment.replace(QLatin1Char('/'), QLatin1Char('-'));
    return moment;
}

QString ValveCode(bool open)
{
    // Always the upper-case "AA", although ValveSettingText also reads a lower-case "aa" as
    // closed.
    return open ? QStringLiteral("55") : QStringLiteral("AA");
}

JsonBody NewSettingBody(const QString& serial, bool open, int opennessPercent, int sendDataTime, bool sended)
{
    // The valve goes as its code ("55" or "AA"), not as a boolean; send_data_time is the interval
    // in seconds.
    return JsonBody()
        .add("serial", serial)
        .add("solenoid_valve", ValveCode(open))
        .add("openness_percent", opennessPercent)
        .add("send_data_time", sendDataTime)
        .add("sended", sended);
}

JsonBody AutoValveBody(const QString& serial, bool open, int opennessPercent, int daysNo, int litresNo,
                       const QString& moment)
{
    // activated is always true here, and send_data_time carries the start-moment text from
    // ScheduleMoment rather than a number of seconds.
    return JsonBody()
        .add("serial", serial)
        .add("activated", true)
        .add("solenoid_valve", ValveCode(open))
        .add("openness_percent", opennessPercent)
        .add("days_no", daysNo)
        .add("litres_no", litresNo)
        .add("send_data_time", moment);
}

}  // namespace Settings
