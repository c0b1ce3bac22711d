/*
 * Turns a period kind and a table of consumption rows, most recent first, into what the line and
 * pie windows draw: point values, the visible range, legend slots and a heading with its date
 * range. Each builder checks the kind against the three known ones and returns a default result
 * with known false for any other. ForReportType makes the same three-way choice for tables and
 * headings. Both headings take their range from the oldest row in use to the newest row's ToDate.
 */
#include "ChartData.h"

#include "MetersTexts.h"

namespace {

// The daily charts look at one month of days at a time.
constexpr int kDailyVisiblePositions = 31;
// The pie shows up to seven daily periods but only six weekly or monthly ones.
constexpr int kDailySlices = 7;
constexpr int kOtherSlices = 6;

// The one of three that a period kind names, matched exactly; `unknown` for any other kind.
template <typename T>
const T& ForReportType(const QString& reportType, const T& daily, const T& weekly, const T& monthly,
                       const T& unknown)
{
    // Exact QString equality, so a kind in another letter case falls through to unknown.
    if (reportType == ReportTypeDaily)
        return daily;
    if (reportType == ReportTypeWeekly)
        return weekly;
    if (reportType == ReportTypeMonthly)
        return monthly;
    return unknown;
}

// Returned by reference through ForReportType, so it must outlive the call, which a
// namespace-scope object does.
const QString kNoHeading;

bool IsKnownType(const QString& reportType)
{
    return reportType == ReportTypeDaily || reportType == ReportTypeWeekly || reportType == ReportTypeMonthly;
}

}  // namespace

const ConsumptionRows& ChartRowsFor(const QString& reportType, const ConsumptionRows& daily,
                                    const ConsumptionRows& weekly, const ConsumptionRows& monthly)
{
    // A function-local static, so the returned reference stays valid after the call.
    static const ConsumptionRows none;
    return ForReportType(reportType, daily, weekly, monthly, none);
}

QString LineChartHeading(const QString& reportType)
{
    return ForReportType(reportType, ChartText::LineDaily, ChartText::LineWeekly, ChartText::LineMonthly, kNoHeading);
}

QString PieChartHeading(const QString& reportType)
{
    return ForReportType(reportType, ChartText::PieDaily, ChartText::PieWeekly, ChartText::PieMonthly, kNoHeading);
}

QString ChartHeadingWithRange(const QString& heading, const QString& fromDate, const QString& toDate)
{
    return heading + QLatin1Char(' ') + ChartText::FromDated + fromDate + QLatin1Char(' ') + ChartText::ToDated + toDate;
}

QString ChartPointLabel(double value)
{
    return QString::asprintf("%g", value);
}

LineChartData BuildLineChartData(const QString& reportType, int reportCount, const ConsumptionRows& rows)
{
    LineChartData data;
    if (!IsKnownType(reportType))
        return data;
    data.known = true;
    data.visibleFrom = 1;
    // Daily always shows 31 positions: 10 rows still give positions 1..31, with 21 of them empty.
    data.visibleTo = reportType == ReportTypeDaily ? kDailyVisiblePositions : reportCount;

    data.values.reserve(rows.size() + 1);
    // The zero at position 0 puts the first row at position 1, which matches visibleFrom.
    data.values.append(0.0);
    for (const ConsumptionRow& row : rows)
        data.values.append(double(row.Consumed()));

    // Rows are newest first, so the last row's FromDate is the earliest date. With no rows both
    // dates are empty and only the heading words remain.
    const QString from = rows.isEmpty() ? QString() : rows.last().FromDate;
    const QString to = rows.isEmpty() ? QString() : rows.first().ToDate;
    data.heading = ChartHeadingWithRange(LineChartHeading(reportType), from, to);
    return data;
}

PieChartData BuildPieChartData(const QString& reportType, const ConsumptionRows& rows)
{
    PieChartData data;
    if (!IsKnownType(reportType))
        return data;
    data.known = true;

    const int limit = reportType == ReportTypeDaily ? kDailySlices : kOtherSlices;
    // With 20 weekly rows and a limit of 6, n is 6 and the six newest periods are used. With 3
    // rows, slots 4..7 stay hidden.
    const int n = qMin(int(rows.size()), limit);
    data.pieSlots.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ConsumptionRow& row = rows.at(i);
        PieSlot slot;
        slot.label = ChartText::SlotFrom + row.FromDate + ChartText::SlotTo + row.ToDate;
        slot.consumed = row.Consumed();
        slot.box = QString::number(slot.consumed);
        data.pieSlots.append(slot);
    }

    // The range starts at the oldest slice actually shown, rows.at(n - 1), not at the oldest row
    // of the table.
    const QString from = n > 0 ? rows.at(n - 1).FromDate : QString();
    const QString to = rows.isEmpty() ? QString() : rows.first().ToDate;
    data.heading = ChartHeadingWithRange(PieChartHeading(reportType), from, to);
    return data;
}
