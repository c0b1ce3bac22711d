// The consumption half of the status screen against the scripted server: the three tables with
// their calculated consumption, gauges on a fixed day, views, average, the per-table date
// filter, navigation, export, report and charts.
#include "StatusScreenFixture.h"

#include "ListGrid.h"
#include "Seams.h"
#include "SolarDateEdit.h"
#include "ConsumptionReport.h"
#include "ShownTexts.h"
#include "Gauge.h"
#include "untChartCircle.h"
#include "untChartLine.h"
#include "untErrorInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using ContorStatus::DateFilter;
using ContorStatus::Period;
namespace T = StatusShown;

namespace {

// Daily rows ending today, weekly rows ending today, monthly rows starting this month.
const QByteArray kDaily = PeriodRowsJson({{"1402/05/17", "1402/05/17", 1000, 1010},
                                          {"1402/05/16", "1402/05/16", 989, 1000},
                                          {"1402/05/15", "1402/05/15", 977, 989}});
// Each weekly row runs seven days, so the newest one, 1402/05/11 to 1402/05/17, ends on the fixed
// day and feeds the weekly gauge with 1010 - 900 = 110. The four consumptions are 110, 100, 300
// and 50.
const QByteArray kWeekly = PeriodRowsJson({{"1402/05/11", "1402/05/17", 900, 1010},
                                           {"1402/05/04", "1402/05/10", 800, 900},
                                           {"1402/04/28", "1402/05/03", 500, 800},
                                           {"1402/04/21", "1402/04/27", 450, 500}});
// The current-month row has the first of the month as both its from and to date. Its consumption,
// 1010 - 700 = 310, is what the monthly gauge shows. The older month consumed 700 - 100 = 600.
const QByteArray kMonthly = PeriodRowsJson({{"1402/05/01", "1402/05/01", 700, 1010},
                                            {"1402/04/01", "1402/04/31", 100, 700}});

}  // namespace

// Fixture for the consumption half of the status screen. Its helpers fetch controls by object name
// on each call, so every check reads what the screen currently shows.
class ConsumptionViewsTest : public StatusScreenTest {
protected:
    // Scripts the latest-report reply with one row and the three period lists above, then
    // refreshes for the fixture's serial. Every test that calls it starts from the same tables and
    // the daily view.
    void loadAll()
    {
        scriptRefresh(JsonText({ReportRowObject(1)}), kDaily, kWeekly, kMonthly);
        refreshSerial();
    }
    // Object names are used as they stand; a missing control makes find return nothing, and the
    // assertions fail on that.
    ListGrid* grid() const { return find<ListGrid>("grd"); }
    TSolarDateEdit* fromDate() const { return find<TSolarDateEdit>("edtFromDate"); }
    TSolarDateEdit* toDate() const { return find<TSolarDateEdit>("edtToDate"); }
    QString average() const { return label("lblAvrage")->text(); }
    QString count() const { return label("lblCount")->text(); }
};

TEST_F(ConsumptionViewsTest, TablesHoldTheRepliesWithTheirConsumptionInOrder)
{
    loadAll();
    const ConsumptionRows daily = screen->periodRows(Period::Daily);
    ASSERT_EQ(daily.size(), 3);
    EXPECT_EQ(daily[0].FromDate, "1402/05/17");
    // The oldest daily row consumed 989 - 977 = 12, so Consumed() is MaxWentVolume minus
    // MinWentVolume.
    EXPECT_EQ(daily[2].Consumed(), 12);
    EXPECT_EQ(daily[0].DataReceiveCount, "1");
    EXPECT_EQ(screen->periodRows(Period::Weekly).size(), 4);
    EXPECT_EQ(screen->periodRows(Period::Monthly).size(), 2);
    // The daily view on the grid, columns in their order and titles.
    ASSERT_EQ(grid()->rowCount(), 3);
    // The columns in order: from date, to date, minimum, maximum, consumption and receive count.
    // Consumption is column 4.
    const QStringList titles = {T::FromDateTitle, T::ToDateTitle, T::MinWentVolumeTitle, T::MaxWentVolumeTitle,
                                T::ConsumedTitle, T::DataReceiveCountTitle};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString().startsWith(titles[c]), true) << c;
    EXPECT_EQ(grid()->cellText(0, 0), "1402/05/17");
    // Row 0 shows 1010 - 1000 = 10 and row 1 shows 1000 - 989 = 11, in the reply's order.
    EXPECT_EQ(grid()->cellText(0, 4), "10");
    EXPECT_EQ(grid()->cellText(1, 4), "11");
    EXPECT_EQ(label("lblCaptionAvarage")->text(), T::DailyAverageCaption);
    // The three daily consumptions are 10, 11 and 12; their sum of 33 divided by 3 gives 11,
    // followed by a space and the unit.
    EXPECT_EQ(average(), QStringLiteral("11 ") + T::Litre);
    EXPECT_EQ(count(), T::CountPrefix + "3");
}

// Each case refreshes with its own lists and checks which gauges count as current on the fixed
// day. Empty gauges must read 0, with an empty date label.
TEST_F(ConsumptionViewsTest, GaugesShowOnlyTheCurrentPeriods)
{
    struct Case {
        const char* what;
        QByteArray daily, weekly, monthly;
        bool dailyFilled, weeklyFilled, monthlyFilled;
    };
    // A daily row from yesterday still fills its gauge, while the weekly and monthly rows of the
    // previous period do not. In the third case the weekly list is empty and the monthly call is
    // refused (empty reply text). The gauges still end up empty rather than showing the earlier
    // case's values.
    const Case cases[] = {
        {"current", kDaily, kWeekly, kMonthly, true, true, true},
        {"yesterday / last week / last month",
         PeriodRowsJson({{"1402/05/16", "1402/05/16", 0, 20}}), PeriodRowsJson({{"1402/05/10", "1402/05/16", 0, 20}}),
         PeriodRowsJson({{"1402/04/01", "1402/04/31", 0, 20}}), true, false, false},
        {"two days ago", PeriodRowsJson({{"1402/05/15", "1402/05/15", 0, 20}}), "[]", QByteArray(), false, false, false},
    };
    for (const Case& c : cases) {
        scriptRefresh(JsonText({ReportRowObject(1)}), c.daily, c.weekly, c.monthly);
        refreshSerial();
        // Object names of each gauge with its value label and date label, paired with whether this
        // case should fill it.
        const struct { const char* gauge; const char* value; const char* date; bool filled; } gauges[] = {
            {"GagetDaily", "lblDailyValue", "lblDailyDate", c.dailyFilled},
            {"GagetWeekly", "lblWeeklyValue", "lblWeeklyDate", c.weeklyFilled},
            {"GagetMonthly", "lblMonthlyValue", "lblMonthlyDate", c.monthlyFilled},
        };
        for (const auto& g : gauges) {
            auto* gauge = find<TGauge>(g.gauge);
            // A filled gauge is only required to be above zero here; the exact numbers are checked
            // after the loop.
            if (g.filled) {
                EXPECT_GT(gauge->value(), 0) << c.what << ' ' << g.gauge;
                EXPECT_TRUE(label(g.value)->text().endsWith(T::GaugeValueSuffix)) << c.what << ' ' << g.gauge;
                EXPECT_TRUE(label(g.date)->text().startsWith(T::GaugeDatePrefix)) << c.what << ' ' << g.gauge;
            } else {
                EXPECT_EQ(gauge->value(), 0) << c.what << ' ' << g.gauge;
                EXPECT_EQ(label(g.value)->text(), "0") << c.what << ' ' << g.gauge;
                EXPECT_TRUE(label(g.date)->text().isEmpty()) << c.what << ' ' << g.gauge;
            }
        }
    }
    // The exact texts of a filled gauge.
    loadAll();
    // 1010 - 900 from the newest weekly row.
    EXPECT_EQ(find<TGauge>("GagetWeekly")->value(), 110);
    EXPECT_EQ(label("lblWeeklyValue")->text(), QStringLiteral("110") + T::GaugeValueSuffix);
    EXPECT_EQ(label("lblWeeklyDate")->text(), T::GaugeDatePrefix + "1402/05/11" + T::GaugeDateJoin + "1402/05/17");
    // The gauge's own text has one decimal place: the monthly 310 reads "310.0".
    EXPECT_EQ(find<TGauge>("GagetMonthly")->valueText(), "310.0");
}

// Each view button replaces the grid with its table and recomputes caption, count and average. It
// also puts the cursor back on the first row.
TEST_F(ConsumptionViewsTest, ViewsSwitchTablesCaptionsAndAverages)
{
    loadAll();
    struct Case { const char* button; const char* type; QString caption; int rows; qint64 average; };
    // The averages are integer divisions: weekly 560 / 4 = 140 and monthly 910 / 2 = 455. The loop
    // ends on the daily view, so switching back restores 11.
    const Case cases[] = {
        {"AdvSmoothButton2", "Weekly", T::WeeklyAverageCaption, 4, (110 + 100 + 300 + 50) / 4},
        {"AdvSmoothButton3", "Monthly", T::MonthlyAverageCaption, 2, (310 + 600) / 2},
        {"btnShowDaily", "Daily", T::DailyAverageCaption, 3, 11},
    };
    for (const Case& c : cases) {
        find<QToolButton>(c.button)->click();
        EXPECT_EQ(screen->fReportType, c.type);
        EXPECT_EQ(label("lblCaptionAvarage")->text(), c.caption);
        EXPECT_EQ(grid()->rowCount(), c.rows);
        EXPECT_EQ(count(), T::CountPrefix + QString::number(c.rows));
        EXPECT_EQ(average(), QString::number(c.average) + " " + T::Litre);
        EXPECT_EQ(grid()->currentRow(), 0) << c.type;
    }
    // The caption itself carries the separator before the average, so nothing is added between
    // them.
    EXPECT_EQ(T::WeeklyAverageCaption.endsWith(QStringLiteral(": ")), true);
}

// A row whose maximum is below its minimum keeps its negative consumption in both the grid and the
// average.
TEST_F(ConsumptionViewsTest, NegativeConsumptionLowersTheAverage)
{
    scriptRefresh(JsonText({ReportRowObject(1)}),
                  PeriodRowsJson({{"1402/05/17", "1402/05/17", 0, 1000}, {"1402/05/16", "1402/05/16", 500, 300}}));
    refreshSerial();
    // 300 - 500 = -200.
    EXPECT_EQ(grid()->cellText(1, 4), "-200");
    // (1000 + -200) / 2 = 400.
    EXPECT_EQ(average(), QStringLiteral("400 ") + T::Litre);
}

// A filter applied in one view belongs to that table only. It survives view switches and refreshes
// until it is cleared in its own view.
TEST_F(ConsumptionViewsTest, EachTableKeepsItsOwnDateFilter)
{
    // Records every message box instead of showing it, so an unexpected box shows up in boxes.
    BoxRecorder boxes;
    loadAll();
    find<QToolButton>("AdvSmoothButton2")->click();   // weekly
    fromDate()->setText("1402/05/01");
    toDate()->setText("1402/05/17");
    // The weekly rows 05/11–05/17 and 05/04–05/10 lie inside 1402/05/01–1402/05/17; the row from
    // 04/28 to 05/03 starts before the range and is left out. That leaves 2 rows, averaging (110 +
    // 100) / 2 = 105.
    screen->AdvSmoothButton12Click();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(count(), T::CountPrefix + "2");
    EXPECT_EQ(average(), QStringLiteral("105 ") + T::Litre);
    EXPECT_EQ(screen->dateFilter(Period::Weekly), (DateFilter{"1402/05/01", "1402/05/17"}));
    // No filter is stored for a table until a filter is applied in its own view.
    EXPECT_FALSE(screen->dateFilter(Period::Daily));
    EXPECT_FALSE(screen->dateFilter(Period::Monthly));

    // Daily and monthly show all their rows (3 and 2), while returning to weekly brings its
    // filtered 2 rows and their average back.
    find<QToolButton>("btnShowDaily")->click();
    EXPECT_EQ(grid()->rowCount(), 3);
    find<QToolButton>("AdvSmoothButton3")->click();
    EXPECT_EQ(grid()->rowCount(), 2);
    find<QToolButton>("AdvSmoothButton2")->click();
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(average(), QStringLiteral("105 ") + T::Litre);

    // A refresh reloads the rows and keeps the filter; the date boxes go back to the year.
    loadAll();
    // A refresh goes back to the daily view and puts the from box back to the first day of the
    // year. The weekly filter stored earlier still applies once weekly is chosen again.
    EXPECT_EQ(screen->fReportType, "Daily");
    EXPECT_EQ(fromDate()->text(), "1402/01/01");
    find<QToolButton>("AdvSmoothButton2")->click();
    EXPECT_EQ(grid()->rowCount(), 2);

    // Clearing works on the current view only.
    screen->AdvSmoothButton13Click();
    // Clearing drops only the weekly filter, so all 4 weekly rows return. The date boxes reset to
    // the year start and the fixed day.
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_FALSE(screen->dateFilter(Period::Weekly));
    EXPECT_EQ(fromDate()->text(), "1402/01/01");
    EXPECT_EQ(toDate()->text(), kToday);
    EXPECT_EQ(count(), T::CountPrefix + "4");
}

// A valid daily filter is applied first, so the test can show that a reversed range leaves it in
// place.
TEST_F(ConsumptionViewsTest, AReversedRangeShowsTheErrorAndChangesNothing)
{
    BoxRecorder boxes;
    loadAll();
    fromDate()->setText("1402/05/16");
    toDate()->setText("1402/05/17");
    // 05/16–05/17 keeps the two newest daily rows.
    screen->AdvSmoothButton12Click();
    ASSERT_EQ(grid()->rowCount(), 2);
    const QString averageBefore = average();

    // The from date is after the to date, which is refused.
    fromDate()->setText("1402/06/01");
    toDate()->setText("1402/05/01");
    screen->AdvSmoothButton12Click();
    // Exactly one box is shown, an error box with the start-after-end text.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, T::StartAfterEndError);
    EXPECT_EQ(boxes.boxes[0].icon, int(miError));
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(average(), averageBefore);
    EXPECT_EQ(count(), T::CountPrefix + "2");
    // The stored daily filter is still the earlier one, not the refused range.
    EXPECT_EQ(screen->dateFilter(Period::Daily), (DateFilter{"1402/05/16", "1402/05/17"}));
}

// With both boxes empty, the filter runs from the first day of today's year to today. A row from
// the year before drops out.
TEST_F(ConsumptionViewsTest, EmptyDateBoxesFilterByTheYearSoFar)
{
    scriptRefresh(JsonText({ReportRowObject(1)}),
                  PeriodRowsJson({{"1402/05/17", "1402/05/17", 0, 5}, {"1401/12/29", "1401/12/29", 0, 7}}));
    refreshSerial();
    fromDate()->setText(QString());
    toDate()->setText(QString());
    // The boxes are filled in as 1402/01/01 and the fixed day before filtering.
    screen->AdvSmoothButton12Click();
    EXPECT_EQ(fromDate()->text(), "1402/01/01");
    EXPECT_EQ(toDate()->text(), kToday);
    // Only the 1402/05/17 row remains, consumption 5 - 0 = 5, so the average is 5.
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(average(), QStringLiteral("5 ") + T::Litre);
}

// Leaving either date box rewrites its text with two-digit month and day; an empty box stays
// empty.
TEST_F(ConsumptionViewsTest, DateBoxesAreTidiedOnLeaving)
{
    loadAll();
    struct Case { const char* typed; const char* tidy; };
    const Case cases[] = {{"1402/5/7", "1402/05/07"}, {"", ""}};
    for (const Case& c : cases) {
        fromDate()->setText(c.typed);
        screen->edtFromDateExit();
        EXPECT_EQ(fromDate()->text(), c.tidy);
        toDate()->setText(c.typed);
        screen->edtToDateExit();
        EXPECT_EQ(toDate()->text(), c.tidy);
    }
}

// Navigation runs on the three daily rows. The expected rows show button 6 stepping back and 11
// stepping forward, both stopping at the ends, while 9 jumps to the last row and 10 to the first.
TEST_F(ConsumptionViewsTest, NavigationStopsAtTheEnds)
{
    loadAll();
    struct Step { const char* button; int row; };
    // Button 6 on row 0 and button 11 on the last row leave the row as it is.
    const Step steps[] = {
        {"AdvSmoothButton6", 0},  {"AdvSmoothButton11", 1}, {"AdvSmoothButton9", 2},
        {"AdvSmoothButton11", 2}, {"AdvSmoothButton6", 1},  {"AdvSmoothButton10", 0},
    };
    for (const Step& s : steps) {
        find<QToolButton>(s.button)->click();
        EXPECT_EQ(grid()->currentRow(), s.row) << s.button;
    }
}

// Export writes the current view to an xlsx file in the chosen folder. The file name starts with
// the screen's prefix and ends with the fixed day's digits.
TEST_F(ConsumptionViewsTest, ExportWritesTheGridUnderTheScreenPrefix)
{
    loadAll();
    QTemporaryDir dir;
    // Every box is answered Yes, so the confirmation question lets the export go ahead.
    BoxRecorder boxes(mrYes);
    {
        // Inside this block the folder chooser returns the temporary directory without any dialog;
        // the old chooser comes back when the block ends.
        ScopedSeam chooser(FolderChooserSeam(), [&](QWidget*, const QString&) { return dir.path(); });
        find<QToolButton>("AdvSmoothButton2")->click();
        button("AdvSmoothButton7")->click();
    }
    // 1402/05/17 with the slashes dropped gives 14020517.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Consumed_List 14020517.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    ASSERT_FALSE(boxes.boxes.isEmpty());
    // The first box asks before writing and the last one reports the result, so the export is
    // asked about before it is done.
    EXPECT_EQ(boxes.boxes.first().icon, int(miQuestion));
    EXPECT_EQ(boxes.boxes.last().icon, int(miInformation));
}

// The report gets the grid rows of the current view (monthly here), today's date and the meter
// serial behind a prefix.
TEST_F(ConsumptionViewsTest, ReportListsTheGridRowsUnderTheMeterSerial)
{
    loadAll();
    ConsumptionReport shown;
    int previews = 0;
    {
        ScopedSeam preview(ReportPreviewSeam(), [&](const PrintableReport& report, QWidget*) {
            // A reference dynamic_cast throws std::bad_cast if the previewed report is not a
            // ConsumptionReport, so a wrong report type fails the test. The copy outlives the
            // seam.
            shown = dynamic_cast<const ConsumptionReport&>(report);
            ++previews;
        });
        find<QToolButton>("AdvSmoothButton3")->click();
        button("AdvSmoothButton8")->click();
    }
    ASSERT_EQ(previews, 1);
    // The fixture's fixed day, the same day that ends the scripted periods.
    EXPECT_EQ(shown.lblDate, kToday);
    // The serial the fixture refreshed with, after the report's meter prefix.
    EXPECT_EQ(shown.lblDeviceName, T::ReportMeterPrefix + kSerial);
    ASSERT_EQ(shown.rows.size(), 2);
    EXPECT_EQ(shown.rows[0].FromDate, "1402/05/01");
    EXPECT_EQ(shown.rows[1].Consumed(), 600);
}

// Charts use the rows shown in the current view. An empty view opens no chart window, and charts
// open as child windows that do not block the screen.
TEST_F(ConsumptionViewsTest, ChartsOpenWithoutBlockingAndOnlyForRows)
{
    // No rows in the current view: nothing opens.
    scriptRefresh(JsonText({ReportRowObject(1)}), "[]", kWeekly, kMonthly);
    refreshSerial();
    // Button 4 opens a line chart and button 1 a pie chart; with the daily list empty neither
    // opens.
    button("AdvSmoothButton4")->click();
    button("AdvSmoothButton1")->click();
    EXPECT_TRUE(screen->findChildren<TfrmChartLine*>().isEmpty());
    EXPECT_TRUE(screen->findChildren<TfrmChartCircle*>().isEmpty());

    find<QToolButton>("AdvSmoothButton2")->click();
    fromDate()->setText("1402/05/01");
    toDate()->setText(kToday);
    // Filtering weekly to 05/01 through today leaves 2 rows (110 and 100) as the chart input.
    screen->AdvSmoothButton12Click();
    button("AdvSmoothButton4")->click();
    button("AdvSmoothButton1")->click();
    button("AdvSmoothButton4")->click();
    const auto lines = screen->findChildren<TfrmChartLine*>();
    ASSERT_EQ(lines.size(), 2);   // several at once
    EXPECT_EQ(lines[0]->fReportType, "Weekly");
    EXPECT_EQ(lines[0]->ReportCount, 2);
    // The line chart starts with a zero point before the rows, so 2 rows give 3 values.
    EXPECT_EQ(lines[0]->chartData().values.size(), 3);   // the leading zero and the two rows shown
    const auto pies = screen->findChildren<TfrmChartCircle*>();
    ASSERT_EQ(pies.size(), 1);
    EXPECT_EQ(pies[0]->chartData().pieSlots.size(), 2);
    // The charts are not modal; the status screen stays enabled while they are open.
    EXPECT_TRUE(screen->isEnabled());   // the status screen stays usable
    // Closing destroys the window only after close returns, so the check below waits up to 2000 ms
    // for the count to drop to one.
    lines[0]->close();
    // destroyed when closed
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->findChildren<TfrmChartLine*>().size() == 1; }, 2000));
}

// However a refresh for another meter fails, nothing of the meter before stays on screen under
// the new serial: not its rows in any view, nor their average and count, nor its gauges.
TEST_F(ConsumptionViewsTest, AFailedRefreshForAnotherMeterLeavesNothingOfTheMeterBefore)
{
    // WentVolume as text makes reading the latest report throw JsonFieldError, which the test
    // catches around the refresh.
    QJsonObject brokenRow = ReportRowObject(2);
    brokenRow["WentVolume"] = "not a number";
    const QByteArray brokenReport = JsonText({brokenRow});
    const QByteArray goodReport = JsonText({ReportRowObject(2)});
    const QByteArray brokenDaily =
        R"([{"FromShamsiDate":"1402/05/17","ToShamsiDate":"1402/05/17","MinWentVolume":"x","MaxWentVolume":1,"DataReceiveCount":1}])";
    // Each case first loads the full meter, so it starts with something that has to disappear.
    const QByteArray failed;   // an empty reply text scripts a refused call
    struct Case {
        const char* what;
        QByteArray report, daily, weekly, monthly;
        const char* viewBefore;
    };
    // Each case names the view that is open before the failing refresh, so the weekly and monthly
    // tables are checked while they are on screen as well as after a switch.
    const Case cases[] = {
        {"every call refused, weekly view", failed, failed, failed, failed, "AdvSmoothButton2"},
        {"every call refused, monthly view", failed, failed, failed, failed, "AdvSmoothButton3"},
        {"no rows anywhere", "[]", "[]", "[]", "[]", "AdvSmoothButton2"},
        {"a broken latest report", brokenReport, kDaily, kWeekly, kMonthly, "AdvSmoothButton3"},
        {"a broken daily list", goodReport, brokenDaily, kWeekly, kMonthly, "AdvSmoothButton2"},
    };
    const struct { const char* gauge; const char* value; const char* date; } gauges[] = {
        {"GagetDaily", "lblDailyValue", "lblDailyDate"},
        {"GagetWeekly", "lblWeeklyValue", "lblWeeklyDate"},
        {"GagetMonthly", "lblMonthlyValue", "lblMonthlyDate"},
    };
    const QString emptyAverage = QStringLiteral("0 ") + T::Litre;
    const QString emptyCount = T::CountPrefix + "0";
    // The server script is cleared before each load, so replies left over from the case before
    // cannot answer this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.clear();
        loadAll();
        find<QToolButton>(c.viewBefore)->click();
        // These preconditions show the first meter's rows and weekly gauge are on screen, so the
        // later zeros come from the failed refresh.
        ASSERT_GT(grid()->rowCount(), 0);
        ASSERT_GT(find<TGauge>("GagetWeekly")->value(), 0);

        m_server.clear();
        // An empty QByteArray makes a call fail outright, while "[]" answers with an empty list.
        scriptRefresh(c.report, c.daily, c.weekly, c.monthly);
        try {
            // Another 15-character serial, so the refresh is for a different meter.
            refreshSerial(QStringLiteral("999999999999999"));
        } catch (const JsonFieldError&) {
            // a broken reply ends the refresh; the application's handler drops it
        }

        // The view on screen, as the refresh left it.
        EXPECT_EQ(grid()->rowCount(), 0);
        EXPECT_EQ(average(), emptyAverage);
        EXPECT_EQ(count(), emptyCount);
        for (const auto& g : gauges) {
            EXPECT_EQ(find<TGauge>(g.gauge)->value(), 0) << g.gauge;
            EXPECT_EQ(label(g.value)->text(), "0") << g.gauge;
            EXPECT_TRUE(label(g.date)->text().isEmpty()) << g.gauge;
        }
        // Every other view too.
        for (const char* view : {"btnShowDaily", "AdvSmoothButton2", "AdvSmoothButton3"}) {
            find<QToolButton>(view)->click();
            // With a broken daily list, daily rows of the new meter read before the bad one may
            // stay, so only that view is skipped. The weekly and monthly views must still be
            // empty.
            const bool brokenDailyRows = QByteArray(c.what) == "a broken daily list" && QByteArray(view) == "btnShowDaily";
            if (brokenDailyRows)
                continue;   // the new meter's rows read before the bad one may stand
            EXPECT_EQ(grid()->rowCount(), 0) << view;
            EXPECT_EQ(average(), emptyAverage) << view;
            EXPECT_EQ(count(), emptyCount) << view;
        }
    }
}

// Every label that shows a text of the server shows it character for character: markup in a
// date or an error code is not rendered.
TEST_F(ConsumptionViewsTest, ServerTextsInLabelsAreNeverMarkup)
{
    // The dates in the server's replies carry markup, and the checks compare the label texts with
    // the raw strings.
    const QString markedFrom = QStringLiteral("<b>1402/05/17</b>");
    const QByteArray daily = PeriodRowsJson({{"<b>1402/05/17</b>", "1402/05/17", 1000, 1010},
                                             {"<i>1402/05/16</i>", "1402/05/16", 989, 1000}});
    // The second argument puts markup into the report row's error code, which the error dialog
    // shows later.
    scriptRefresh(JsonText({ReportRowObject(1, "<u>00A0</u>")}), daily, kWeekly, kMonthly);
    refreshSerial();

    QLabel* gaugeDate = label("lblDailyDate");
    ASSERT_TRUE(gaugeDate);
    // The gauge date label keeps the marked from date exactly as sent, followed by the fixed day
    // as the to date.
    EXPECT_EQ(gaugeDate->text(), T::GaugeDatePrefix + markedFrom + T::GaugeDateJoin + kToday);
    EXPECT_FALSE(RendersMarkup(gaugeDate));

    button("AdvSmoothButton4")->click();
    button("AdvSmoothButton1")->click();
    const auto lines = screen->findChildren<TfrmChartLine*>();
    const auto pies = screen->findChildren<TfrmChartCircle*>();
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(pies.size(), 1);
    // The report-type label of each chart and the two pie labels must show a closing tag as text
    // and not render it.
    QList<QLabel*> chartLabels{control<QLabel>(lines[0], "lblReportType"), control<QLabel>(pies[0], "lblReportType"),
                               control<QLabel>(pies[0], "lbl1"), control<QLabel>(pies[0], "lbl2")};
    for (QLabel* chartLabel : chartLabels) {
        ASSERT_TRUE(chartLabel);
        SCOPED_TRACE(chartLabel->objectName().toStdString());
        // The literal "</" must survive in the text; a label that rendered the markup would still
        // report the raw text, so RendersMarkup is checked too.
        EXPECT_TRUE(chartLabel->text().contains(QStringLiteral("</"))) << chartLabel->text().toStdString();
        EXPECT_FALSE(RendersMarkup(chartLabel));
    }
    for (auto* w : lines)
        w->close();
    for (auto* w : pies)
        w->close();

    QString code;
    // It starts true so the final check fails if the dialog was never answered.
    bool codeRendered = true;
    ModalAnswerer<TfrmErrorInfo> answer([&](TfrmErrorInfo* dialog) {
        auto* lblError = dialog->findChild<QLabel*>("lblError");
        code = lblError->text();
        codeRendered = RendersMarkup(lblError) || RendersMarkup(dialog->findChild<QLabel*>("lblSerial"));
        dialog->reject();
    });
    button("btnShowError")->click();
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(code, "<u>00A0</u>");
    EXPECT_FALSE(codeRendered);
}

// Sort markers reorder only the view they are set on. Switching views drops them, and the average
// ignores the order.
TEST_F(ConsumptionViewsTest, TitleMarkersSortTheShownTableByEveryMarkedColumn)
{
    scriptRefresh(JsonText({ReportRowObject(1)}),
                  PeriodRowsJson({{"1402/05/17", "1402/05/17", 0, 20}, {"1402/05/16", "1402/05/16", 0, 30},
                                  {"1402/05/15", "1402/05/15", 0, 20}, {"1402/05/14", "1402/05/14", 0, 10}}),
                  kWeekly);
    refreshSerial();
    auto column = [this](int c) {
        QStringList texts;
        for (int r = 0; r < grid()->rowCount(); ++r)
            texts << grid()->cellText(r, c);
        return texts;
    };
    // Daily consumptions in table order are 20, 30, 20, 10.
    grid()->setSortMarkers({{4, true}});   // Consumed, descending
    EXPECT_EQ(column(4), (QStringList{"30", "20", "20", "10"}));
    // Ascending by consumption, and the two rows of 20 ordered by from date.
    grid()->setSortMarkers({{4, false}, {0, false}});   // then FromDate among equals
    EXPECT_EQ(column(4), (QStringList{"10", "20", "20", "30"}));
    // The two rows of 20 are 05/15 and 05/17, so FromDate puts 05/15 first.
    EXPECT_EQ(column(0).mid(1, 2), (QStringList{"1402/05/15", "1402/05/17"}));
    // Another view starts unmarked, in its table's order, and its markers order it alone.
    find<QToolButton>("AdvSmoothButton2")->click();
    // Weekly starts unmarked, in reply order 110, 100, 300, 50.
    EXPECT_TRUE(grid()->sortMarkers().isEmpty());
    EXPECT_EQ(column(4), (QStringList{"110", "100", "300", "50"}));
    grid()->setSortMarkers({{4, false}});
    EXPECT_EQ(column(4), (QStringList{"50", "100", "110", "300"}));
    find<QToolButton>("btnShowDaily")->click();
    // Back on daily, the earlier markers no longer apply and the table order returns.
    EXPECT_EQ(column(4), (QStringList{"20", "30", "20", "10"}));
    // The average does not depend on the order.
    EXPECT_EQ(average(), QStringLiteral("20 ") + T::Litre);
}
