// The dashboard tab as an operator uses it: its limits remembered between two openings, its
// parts readable on a small screen with the split the operator sets, its charts naming every bar
// whole and leading to its meters, and against the reference server with its demo data, counts
// that agree with what the data retrieval screen lists under the same filters.
#include "DashboardLogic.h"
#include "DashboardSummary.h"
#include "ListGrid.h"
#include "ListScreen.h"
#include "RetrievalScreens.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "untDashboardReport.h"
#include "untGetReport.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace Dashboard;

TEST(DashboardScreen, ChangedLimitsAreRememberedForTheNextOpening)
{
    // The inner block destroys the first screen before the second is built. So the second can only
    // get 9 and 25 from the store that TempParamStore sets up for this test.
    TempParamStore store;
    CreateDm();
    {
        TfrmDashboardReport first;
        auto* days = first.findChild<QSpinBox*>("spnSilentDays");
        auto* battery = first.findChild<QSpinBox*>("spnLowBattery");
        ASSERT_TRUE(days && battery);
        EXPECT_EQ(days->value(), 3);
        EXPECT_EQ(battery->value(), 20);
        EXPECT_EQ(first.findChild<QLabel*>("tileSilentCaption")->text(), "بدون ارسال بیش از 3 روز");
        EXPECT_EQ(first.findChild<QLabel*>("tileTotalShare")->text(), "0 کنتور نیازمند بازدید");
        days->setValue(9);
        battery->setValue(25);
        // The captions follow a spin box as soon as its value changes, without reopening the
        // screen.
        EXPECT_EQ(first.findChild<QLabel*>("tileSilentCaption")->text(), "بدون ارسال بیش از 9 روز");
        EXPECT_EQ(first.findChild<QLabel*>("tileLowBatteryCaption")->text(), "باطری کمتر از 25 درصد");
    }
    TfrmDashboardReport second;
    EXPECT_EQ(second.findChild<QSpinBox*>("spnSilentDays")->value(), 9);
    EXPECT_EQ(second.findChild<QSpinBox*>("spnLowBattery")->value(), 25);
    // The screen's own limits, not only its controls, come back from the store.
    EXPECT_EQ(second.limits().silentDays, 9);
}

namespace {

// The tab of the main window on a 1366x768 screen.
const QSize kSmallScreenTab(1350, 578);

void Settle()
{
    // Events are processed several times because showing or resizing a widget posts layout events,
    // and handling those posts more.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The rows of a view that show whole.
int RowsShown(const QAbstractItemView* view, int rowHeight)
{
    // Integer division counts only whole rows: a viewport of 130 pixels with 25-pixel rows shows
    // 5.
    return view->viewport()->height() / rowHeight;
}

// The texts the chart shows, each with where it stands.
QMap<QString, QPointF> ShownTexts(QChartView* view)
{
    // Texts are keyed by content, so of two visible items with the same text only the later one's
    // position is kept. The position is the item's centre in scene coordinates, which lets the
    // caller compare where labels stand.
    QMap<QString, QPointF> shown;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            shown.insert(text->toPlainText(), text->mapToScene(text->boundingRect().center()));
    return shown;
}

MeterReport Report(int days, double volts, const char* error)
{
    // The unit and the open valve are fixed; only days, volts and the error code vary.
    MeterReport m;
    m.serial = QStringLiteral("140312000000001");
    m.organName = QStringLiteral("مرکز");
    m.pastFewDays = days;
    m.batteryVoltage = volts;
    m.errorCode = QString::fromLatin1(error);
    m.valveStatus = QStringLiteral("55");
    return m;
}

}  // namespace

TEST(DashboardScreen, OnASmallScreenTheUnitsAndTheMetersShowFiveRowsEachWithEveryTitleWhole)
{
    TempParamStore store;
    CreateDm();
    TfrmDashboardReport screen;
    screen.resize(kSmallScreenTab);
    screen.show();
    Settle();

    auto* units = screen.findChild<QTableWidget*>("grdUnits");
    ASSERT_NE(units, nullptr);
    // At the small tab size, both the unit table and the meter grid must show at least five whole
    // rows.
    EXPECT_GE(RowsShown(units, units->verticalHeader()->defaultSectionSize()), 5);
    EXPECT_GE(RowsShown(screen.grd(), screen.grd()->verticalHeader()->defaultSectionSize()), 5);
    const QFontMetrics titles(units->horizontalHeader()->font());
    int columns = 0;
    for (int c = 0; c < units->columnCount(); ++c) {
        const QString title = units->horizontalHeaderItem(c)->text();
        // Each column must be wider than its title as the header font draws it. Together the
        // columns must still fit inside the viewport.
        EXPECT_GT(units->columnWidth(c), titles.horizontalAdvance(title)) << title.toStdString();
        columns += units->columnWidth(c);
    }
    EXPECT_LE(columns, units->viewport()->width()) << "no column is pushed out of sight";
    for (const char* name : {"chtDays", "chtBattery", "chtErrors"})
        EXPECT_GE(screen.findChild<QChartView*>(name)->width(), 200) << name;
}

TEST(DashboardScreen, TheOperatorsSplitBetweenFiguresAndMetersIsKeptWhenTheWindowGrows)
{
    TempParamStore store;
    CreateDm();
    TfrmDashboardReport screen;
    screen.resize(kSmallScreenTab);
    screen.show();
    Settle();
    auto* split = screen.findChild<QSplitter*>("splGrid");
    ASSERT_NE(split, nullptr);
    // The splitter holds the figures at index 0 and the meter grid at index 1.
    ASSERT_EQ(split->count(), 2);
    EXPECT_EQ(split->widget(1), screen.grd());

    // Dragged 40 pixels down, the handle stays where the operator left it when the window grows.
    const int figures = split->sizes().at(0);
    QWidget* handle = split->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle + QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, 40));
    Settle();
    // The drag moves the handle by exactly 40 pixels.
    EXPECT_EQ(split->sizes().at(0), figures + 40);
    screen.resize(kSmallScreenTab + QSize(0, 200));
    Settle();
    // All 200 extra pixels go to the grid, and the figures keep the height the operator gave them.
    EXPECT_EQ(split->sizes().at(0), figures + 40);
}

TEST(DashboardCharts, OnASmallScreenEveryBarIsNamedWholeAndTheFirstStandsWhereReadingStarts)
{
    TempParamStore store;
    CreateDm();
    TfrmDashboardReport screen;
    screen.resize(kSmallScreenTab);
    screen.show();
    Settle();

    // Days 0, 0, 45 and 5 fill the day bands. Codes "0002" (bit 2) and "0030" (bits 5 and 6) give
    // the counts that the horizontal chart's names carry in parentheses.
    const QVector<MeterReport> meters = {Report(0, 3.6, "0"), Report(0, 3.6, "0002"), Report(45, 2.9, "0030"),
                                         Report(5, 2.0, "0")};
    const struct {
        const char* view;
        BarChartData data;
        bool horizontal;
        QStringList names;   // first to last
    } charts[] = {
        {"chtDays", DaysChart(meters), false, {"امروز", "1-3", "4-7", "8-30", "بیش از 30"}},
        {"chtBattery", BatteryChart(meters), false, {"0-20", "21-40", "41-60", "61-80", "81-100"}},
        {"chtErrors", ErrorBitsChart(meters), true,
         {"برگشت سیال (0)", "کمبود باطری (1)", "خطا دمای سیال (0)", "خطا خشکی لوله (0)", "ریست مجدد (1)",
          "وضعیت شیر برقی (1)", "خطا نشتی (0)", "خطای دستکاری (0)"}},
    };
    for (const auto& c : charts) {
        SCOPED_TRACE(c.view);
        QChartView view;
        view.resize(screen.findChild<QChartView*>(c.view)->size());
        // Each chart is rebuilt from known data in a fresh view of the same size as the screen's
        // view, so the labels checked are those of these four reports.
        view.setChart(BuildBarChart(c.data, c.horizontal).chart);
        view.show();
        Settle();
        const QMap<QString, QPointF> shown = ShownTexts(&view);
        for (const QString& name : c.names)
            EXPECT_TRUE(shown.contains(name)) << name.toStdString();
        // U+2026 is the ellipsis that marks a shortened label, and no shown text may contain one.
        for (const QString& text : shown.keys())
            EXPECT_FALSE(text.contains(QChar(0x2026))) << "cut short: " << text.toStdString();
        // On the horizontal chart the first name must stand higher (smaller y) than the last. On
        // the upright charts the first must stand further right, where right-to-left reading
        // starts.
        if (c.horizontal)
            EXPECT_LT(shown.value(c.names.first()).y(), shown.value(c.names.last()).y()) << "the first on top";
        else
            EXPECT_GT(shown.value(c.names.first()).x(), shown.value(c.names.last()).x()) << "the first at the right";
    }
}

TEST(DashboardCharts, ABarClickedListsTheMetersOfItsBand)
{
    TempParamStore store;
    CreateDm();
    TfrmDashboardReport screen;
    const struct {
        const char* view;
        int bar;
        Choice::Kind kind;
        int value;
        const char* heading;
    } clicks[] = {
        {"chtDays", 0, Choice::DaysBandChoice, 0, "فهرست کنتورها : روزهای گذشته از آخرین ارسال : امروز  (0 کنتور)"},
        {"chtBattery", 4, Choice::BatteryBandChoice, 4, "فهرست کنتورها : درصد باطری : 81-100  (0 کنتور)"},
        {"chtErrors", 1, Choice::ErrorBitChoice, 2, "فهرست کنتورها : کمبود باطری (LOW_BATT_ERR)  (0 کنتور)"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.view);
        QChart* chart = screen.findChild<QChartView*>(c.view)->chart();
        auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
        ASSERT_NE(series, nullptr);
        // The signal a mouse click gives is emitted directly, with the bar's index.
        emit series->barSets().value(0)->clicked(c.bar);
        EXPECT_EQ(screen.choice().kind, c.kind);
        // On the two band charts the bar index equals the choice's value. On the error chart, bar
        // 1 maps to bit 2, because its keys are 1-based bit numbers.
        EXPECT_EQ(screen.choice().value, c.value);
        // The heading names the chart and the bar, and ends with the count of listed meters, which
        // is 0 in each of these cases.
        EXPECT_EQ(screen.findChild<QLabel*>("lblChoice")->text(), QString::fromUtf8(c.heading));
    }
}

namespace {

// The rows the data retrieval screen lists for its latest-report kind after `filter` set its
// controls (everything else as it starts).
int Listed(TfrmGetReport* screen, const std::function<void()>& filter)
{
    // Setting every check box on and emptying both edits makes each call start from the unfiltered
    // list, so filters do not add up from one call to the next. The voltage condition combo is not
    // reset here.
    for (const char* name : {"chkIsError", "chkUnError", "chkOpen", "chkClose"})
        screen->findChild<QCheckBox*>(name)->setChecked(true);
    for (const char* name : {"edtBatteryVoltage", "edtPastFewDays"})
        screen->findChild<QLineEdit*>(name)->clear();
    filter();
    screen->btnRefreshClick();
    return screen->list()->ds().count();
}

int TileCount(QWidget* dashboard, const char* tile)
{
    // Reads the number in the label named after the tile plus "Count"; text that is not a number
    // reads as 0.
    return dashboard->findChild<QLabel*>(QLatin1String(tile) + QLatin1String("Count"))->text().toInt();
}

}  // namespace

TEST(DashboardEndToEnd, TheTilesCountWhatTheRetrievalScreenListsUnderTheSameFilters)
{
    TempParamStore store;
    LiveGateway live;
    QString why;
    // The test needs the reference server: the gateway must start and the admin must log in, or
    // the test stops with the reason.
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));

    ScopedScreenRegistry registry;
    RegisterRetrievalScreens();
    // Both screens are made through the registry by class name. Each gets up to 20 seconds for its
    // first load before anything is counted.
    std::unique_ptr<QWidget> made(CreateScreen(QStringLiteral("TfrmDashboardReport"), nullptr));
    auto* dashboard = qobject_cast<TfrmDashboardReport*>(made.get());
    ASSERT_NE(dashboard, nullptr);
    dashboard->resize(1340, 640);
    dashboard->show();
    ASSERT_TRUE(WaitForFirstLoad(dashboard, 20000));
    ASSERT_FALSE(dashboard->meters().isEmpty());
    // The demo's batteries are nearly all full or nearly empty: a high limit makes the
    // low-battery comparison about more than the few empty ones.
    dashboard->findChild<QSpinBox*>("spnLowBattery")->setValue(95);

    std::unique_ptr<QWidget> other(CreateScreen(QStringLiteral("TfrmGetReport"), nullptr));
    auto* retrieval = qobject_cast<TfrmGetReport*>(other.get());
    ASSERT_NE(retrieval, nullptr);
    retrieval->show();
    ASSERT_TRUE(WaitForFirstLoad(retrieval, 20000));
    // The retrieval screen is switched to its latest-report kind before any listing is compared.
    retrieval->findChild<QRadioButton*>("rbGetLastData")->setChecked(true);

    const int total = Listed(retrieval, [] {});
    // The total tile, the dashboard's own list and the unfiltered retrieval list must all agree.
    EXPECT_EQ(TileCount(dashboard, "tileTotal"), total);
    EXPECT_EQ(dashboard->meters().size(), total);

    // Silent: more than N days, the retrieval screen's "at least N + 1 days".
    const int n = dashboard->limits().silentDays;
    EXPECT_EQ(TileCount(dashboard, "tileSilent"), Listed(retrieval, [&] {
                  retrieval->findChild<QLineEdit*>("edtPastFewDays")->setText(QString::number(n + 1));
              }));
    // Below 95 %: at most 3.55 V, the voltage of 94 % (the demo's voltages have two decimals).
    const int low = Listed(retrieval, [&] {
        retrieval->findChild<QComboBox*>("cmbBatteryVoltageCondition")->setEditText("کوچکتر مساوی");
        // On the 2.8 V to 3.6 V scale, 94 % is 3.552 V. So 3.55 V is 93.75 %, which rounds to 94
        // and is low, while 3.56 V is 95 % and is not. With two-decimal voltages, "at most 3.55"
        // therefore picks exactly the low meters.
        retrieval->findChild<QLineEdit*>("edtBatteryVoltage")->setText("3.55");
    });
    // Listed does not reset this combo, so its condition is put back before the next calls.
    retrieval->findChild<QComboBox*>("cmbBatteryVoltageCondition")->setEditText("بزرگتر مساوی");
    // Each comparison must count at least one meter, so a filter that matched nothing on both
    // sides cannot pass unnoticed.
    EXPECT_GT(low, 0);
    EXPECT_EQ(TileCount(dashboard, "tileLowBattery"), low);
    // Unchecking chkUnError narrows the list for the error count; unchecking chkOpen below does
    // the same for the closed count.
    const int errors = Listed(retrieval, [&] { retrieval->findChild<QCheckBox*>("chkUnError")->setChecked(false); });
    EXPECT_GT(errors, 0);
    EXPECT_EQ(TileCount(dashboard, "tileError"), errors);
    const int closed = Listed(retrieval, [&] { retrieval->findChild<QCheckBox*>("chkOpen")->setChecked(false); });
    EXPECT_GT(closed, 0);
    EXPECT_EQ(TileCount(dashboard, "tileValveClosed"), closed);

    // A click on the error tile lists those meters, and the grid says what it lists.
    QTest::mouseClick(dashboard->findChild<QWidget*>("tileError"), Qt::LeftButton);
    // A click on the tile replaces the grid's list with that tile's meters, and every listed code
    // must pass HasError.
    EXPECT_EQ(dashboard->list()->ds().count(), errors);
    EXPECT_EQ(dashboard->findChild<QLabel*>("lblChoice")->text(),
              QStringLiteral("فهرست کنتورها : دارای خطا  (%1 کنتور)").arg(errors));
    for (int r = 0; r < dashboard->list()->ds().count(); ++r)
        EXPECT_TRUE(Dashboard::HasError(dashboard->list()->ds().row(r).text(QStringLiteral("ErrorCode"))));
}
