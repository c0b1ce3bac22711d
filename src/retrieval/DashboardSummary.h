#pragma once
// The dashboard's charts and its printed one-page summary. One chart builder serves both the
// screen and the page, so the page shows the charts the operator saw.
//
//   BarChartParts days = BuildBarChart(Dashboard::DaysChart(meters), false);   // a QChart to show
//   DashboardSummary page = MakeDashboardSummary(meters, limits);              // a PrintableReport
//   PreviewReport(page, this);

#include "DashboardLogic.h"
#include "PrintableReport.h"

class QBarSet;
class QChart;

struct BarChartParts {
    QChart* chart = nullptr;   // the caller's (a view takes it over)
    QBarSet* bars = nullptr;   // emits clicked(index) for a bar, index as in the data
};
// Bars right to left with their counts: vertical bars with the first at the right and each count
// above its bar, or horizontal bars with the first on top, each name and count at the right and
// the bar growing to the left. Every name shows whole.
BarChartParts BuildBarChart(const Dashboard::BarChartData& data, bool horizontal);

class DashboardSummary : public PrintableReport {
public:
    QString lblDate;            // the report date, yyyy/mm/dd
    QString lblUser;            // the operator's unit
    Dashboard::Thresholds limits;
    Dashboard::TileCounts tiles;
    QVector<Dashboard::UnitCounts> units;   // worst first
    Dashboard::BarChartData days;
    Dashboard::BarChartData battery;
    Dashboard::BarChartData errors;

    // Unit rows that fit on the page; the rest are named as a count under the table.
    static int UnitRowsOnPage();

    QString documentTitle() const override;
    // A4 portrait, 10 mm margins.
    QPageLayout pageLayout() const override;
    bool Render(QPagedPaintDevice* device) const override;
};

// The summary of these meters under these limits, dated today, for the current user.
DashboardSummary MakeDashboardSummary(const QVector<Dashboard::MeterReport>& meters, const Dashboard::Thresholds& limits);
