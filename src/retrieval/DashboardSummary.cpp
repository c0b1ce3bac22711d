#include "DashboardSummary.h"

#include "DashboardTexts.h"
#include "DateProc.h"
#include "untGlobals.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <QValueAxis>

namespace T = DashboardText;
using namespace Dashboard;

// --- the charts -----------------------------------------------------------------------------

BarChartParts BuildBarChart(const BarChartData& data, bool horizontal)
{
    auto* chart = new QChart;
    // Right to left comes from the reversed band axis; a mirrored chart measures its labels
    // wrongly.
    chart->setLayoutDirection(Qt::LeftToRight);
    chart->setTitle(data.title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(QColor(0x1a, 0x1a, 0x1a));
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(2, 0, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);

    auto* set = new QBarSet(data.title);
    set->setColor(QColor(0x2b, 0x6c, 0xb0));
    set->setBorderColor(QColor(0x1f, 0x4f, 0x82));
    set->setLabelColor(QColor(0x1a, 0x1a, 0x1a));
    for (int v : data.values)
        *set << v;

    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    series->setBarWidth(horizontal ? 0.7 : 0.6);
    chart->addSeries(series);

    QFont small = chart->titleFont();
    small.setBold(false);
    small.setPointSizeF(small.pointSizeF() * 0.8);

    // The bands stand on a value axis with a named interval per bar: reversed, it puts the first
    // bar at the right (or on top) and shows every name whole, however close the bars. A bar
    // category axis does neither: it ignores reversing and hides or cuts names taller or wider
    // than their band.
    auto* bands = new QCategoryAxis;
    bands->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // A little room before the first bar and more past the last, so that no name stands at the
    // very edge, where the axis would hide it, and the last name ("بیش از 30") may be a little
    // wider than its band.
    bands->setStartValue(-0.5);
    bands->setRange(-0.55, data.labels.size() - 0.2);
    for (int i = 0; i < data.labels.size(); ++i) {
        // Beside a horizontal bar its count goes with its name; a vertical bar carries its own.
        const QString label = horizontal ? T::BarWithCount.arg(data.labels.at(i)).arg(data.values.value(i))
                                         : data.labels.at(i);
        bands->append(label, i + 0.5);
    }
    bands->setReverse(true);
    bands->setGridLineVisible(false);
    bands->setTruncateLabels(false);
    bands->setLabelsFont(small);
    bands->setLabelsColor(QColor(0x1a, 0x1a, 0x1a));
    bands->setLinePenColor(QColor(0x9a, 0xa3, 0xad));

    // The counts are written on or beside the bars; their axis only scales them.
    auto* counts = new QValueAxis;
    const int tallest = qMax(data.maximum(), 1);
    counts->setRange(0, horizontal ? tallest * 1.05 : tallest * 1.4);
    counts->setVisible(false);

    if (horizontal) {
        // The names at the right, the bars growing to the left, the first bar on top.
        counts->setReverse(true);
        chart->addAxis(bands, Qt::AlignRight);
        chart->addAxis(counts, Qt::AlignBottom);
    } else {
        // The first band at the right, each bar's count above it.
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->setLabelsFormat(QStringLiteral("@value"));
        QFont figures = small;
        figures.setPointSizeF(small.pointSizeF() * 1.1);
        set->setLabelFont(figures);
        // The tallest bar leaves its figure's height free above it, whatever size the chart is
        // drawn at.
        const qreal figureHeight = QFontMetricsF(figures).height() + 6;
        QObject::connect(chart, &QChart::plotAreaChanged, counts, [counts, tallest, figureHeight](const QRectF& area) {
            const qreal free = qBound(0.1, figureHeight / qMax(1.0, area.height()), 0.6);
            counts->setRange(0, tallest / (1 - free));
        });
        chart->addAxis(bands, Qt::AlignBottom);
        chart->addAxis(counts, Qt::AlignLeft);
    }
    series->attachAxis(bands);
    series->attachAxis(counts);
    return {chart, set};
}

// --- the page -----------------------------------------------------------------------------

namespace {

constexpr double kMargin = 10;
constexpr double kWidth = 210 - 2 * kMargin;    // 190
constexpr double kHeight = 297 - 2 * kMargin;   // 277
constexpr double kTilesTop = 20;
constexpr double kTileHeight = 22;
constexpr double kUnitsTop = 48;
constexpr double kUnitRow = 6.5;
constexpr double kUnitRowsAtMost = 14;
constexpr double kChartsSmallest = 112;   // the two rows of charts need at least this much height

QFont PageFont(double points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                      QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

class Mm {
public:
    explicit Mm(const QPaintDevice* device) : m_x(device->logicalDpiX() / 25.4), m_y(device->logicalDpiY() / 25.4) {}
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(left * m_x, top * m_y, width * m_x, height * m_y);
    }
    double y(double mm) const { return mm * m_y; }

private:
    double m_x;
    double m_y;
};

void Text(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    QTextOption option(align);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(r, text, option);
}

// A chart drawn from its data into a rectangle of the page, at the size it would have on a screen.
void PaintChart(QPainter& p, const QRectF& target, const BarChartData& data, bool horizontal)
{
    BarChartParts parts = BuildBarChart(data, horizontal);
    QGraphicsScene scene;
    scene.addItem(parts.chart);   // the scene owns it now
    const QSizeF size(target.width() / p.device()->logicalDpiX() * 96, target.height() / p.device()->logicalDpiY() * 96);
    parts.chart->setBackgroundVisible(false);
    parts.chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&p, target, scene.sceneRect());
}

}  // namespace

int DashboardSummary::UnitRowsOnPage()
{
    // Under the table's title and header row, above the charts, with a line for the rest.
    const double room = kHeight - kChartsSmallest - 6 - (kUnitsTop + 7 + kUnitRow) - kUnitRow;
    return qMin(int(kUnitRowsAtMost), int(room / kUnitRow));
}

QString DashboardSummary::documentTitle() const
{
    return T::SummaryTitle;
}

QPageLayout DashboardSummary::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin),
                       QPageLayout::Millimeter);
}

bool DashboardSummary::Render(QPagedPaintDevice* device) const
{
    if (!device)
        return false;
    device->setPageLayout(pageLayout());
    QPainter p;
    if (!p.begin(device))
        return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Mm mm(device);
    const QColor ink(0x1a, 0x1a, 0x1a);
    const QColor muted(0x55, 0x5f, 0x6b);
    const QPen rule(QColor(0x9a, 0xa3, 0xad), mm.y(0.2));

    // Title, date and user.
    p.setPen(ink);
    p.setFont(PageFont(16, true));
    Text(p, mm.rect(0, 0, kWidth, 10), T::SummaryTitle);
    p.setFont(PageFont(9, false));
    p.setPen(muted);
    Text(p, mm.rect(0, 10, kWidth, 6), T::SummaryUser + lblUser, Qt::AlignRight | Qt::AlignVCenter);
    Text(p, mm.rect(0, 10, kWidth, 6), T::SummaryDate + lblDate, Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(muted, mm.y(0.3)));
    p.drawLine(mm.rect(0, 17, kWidth, 0).topLeft(), mm.rect(0, 17, kWidth, 0).topRight());

    // Tiles, right to left: all meters, then the four findings.
    struct TileText {
        QString caption;
        int count;
        QColor accent;
    };
    const TileText tileTexts[] = {
        {T::TileTotal, tiles.total, QColor(0x4a, 0x55, 0x68)},
        {TileCaption(Tile::Silent, limits), tiles.silent, QColor(0x8a, 0x5a, 0x00)},
        {TileCaption(Tile::LowBattery, limits), tiles.lowBattery, QColor(0xb0, 0x5a, 0x00)},
        {TileCaption(Tile::Error, limits), tiles.error, QColor(0xb0, 0x24, 0x24)},
        {TileCaption(Tile::ValveClosed, limits), tiles.valveClosed, QColor(0x2b, 0x6c, 0xb0)},
    };
    const double gap = 3;
    const double tileWidth = (kWidth - 4 * gap) / 5;
    double right = kWidth;
    for (int i = 0; i < 5; ++i) {
        const TileText& t = tileTexts[i];
        const QRectF box = mm.rect(right - tileWidth, kTilesTop, tileWidth, kTileHeight);
        p.setPen(QPen(t.accent, mm.y(0.4)));
        p.setBrush(QColor(0xf6, 0xf8, 0xfa));
        p.drawRoundedRect(box, mm.y(1.5), mm.y(1.5));
        p.setPen(ink);
        p.setFont(PageFont(8, false));
        Text(p, mm.rect(right - tileWidth, kTilesTop + 1, tileWidth, 6), t.caption);
        p.setPen(t.accent);
        p.setFont(PageFont(17, true));
        Text(p, mm.rect(right - tileWidth, kTilesTop + 6.5, tileWidth, 9), QString::number(t.count));
        p.setPen(muted);
        p.setFont(PageFont(7.5, false));
        // Under the count of all meters, how many need a visit; under the others, their share.
        const QString under = i == 0 ? T::TotalAttention.arg(tiles.attention)
                                     : T::ShareOfAll.arg(ShareText(t.count, tiles.total));
        Text(p, mm.rect(right - tileWidth, kTilesTop + 15.5, tileWidth, 5), under);
        right -= tileWidth + gap;
    }
    p.setBrush(Qt::NoBrush);

    // The per-unit table, worst first.
    p.setPen(ink);
    p.setFont(PageFont(10.5, true));
    Text(p, mm.rect(0, kUnitsTop, kWidth, 7), T::UnitsTitle, Qt::AlignRight | Qt::AlignVCenter);
    const QString titles[] = {T::UnitName, T::UnitMeters, T::UnitAttention, T::UnitSilent, T::UnitLowBattery, T::UnitError, T::UnitValveClosed};
    const double widths[] = {58, 20, 24, 22, 22, 22, 22};
    auto row = [&](double top, const QStringList& cells, bool header) {
        double x = kWidth;
        for (int c = 0; c < 7; ++c) {
            const QRectF r = mm.rect(x - widths[c], top, widths[c], kUnitRow);
            p.setPen(rule);
            p.setBrush(header ? QColor(0xe6, 0xea, 0xef) : QColor(Qt::white));
            p.drawRect(r);
            p.setPen(ink);
            Text(p, r.adjusted(mm.y(1), 0, -mm.y(1), 0), cells.value(c),
                 c == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            x -= widths[c];
        }
    };
    double top = kUnitsTop + 7;
    p.setFont(PageFont(8, true));
    row(top, QStringList(std::begin(titles), std::end(titles)), true);
    top += kUnitRow;
    p.setFont(PageFont(8, false));
    const int shown = qMin(int(units.size()), UnitRowsOnPage());
    for (int i = 0; i < shown; ++i, top += kUnitRow) {
        const UnitCounts& u = units.at(i);
        row(top,
            {u.organName.isEmpty() ? T::NoUnit : u.organName, QString::number(u.meters), QString::number(u.attention),
             QString::number(u.silent), QString::number(u.lowBattery), QString::number(u.error), QString::number(u.valveClosed)},
            false);
    }
    if (units.size() > shown) {
        p.setPen(muted);
        Text(p, mm.rect(0, top, kWidth, kUnitRow), T::SummaryMore.arg(units.size() - shown), Qt::AlignRight | Qt::AlignVCenter);
        top += kUnitRow;
    }
    // The charts take the rest of the page.
    const double kChartsTop = top + 6;
    const double kChartsHeight = (kHeight - kChartsTop - 3) * 0.48;
    const double kErrorsHeight = kHeight - kChartsTop - 3 - kChartsHeight;
    p.setBrush(Qt::NoBrush);

    // The charts: days and battery side by side (days at the right), the error bits under them.
    const double half = (kWidth - 4) / 2;
    PaintChart(p, mm.rect(kWidth - half, kChartsTop, half, kChartsHeight), days, false);
    PaintChart(p, mm.rect(0, kChartsTop, half, kChartsHeight), battery, false);
    PaintChart(p, mm.rect(0, kHeight - kErrorsHeight, kWidth, kErrorsHeight), errors, true);
    p.setPen(rule);
    p.drawRect(mm.rect(kWidth - half, kChartsTop, half, kChartsHeight));
    p.drawRect(mm.rect(0, kChartsTop, half, kChartsHeight));
    p.drawRect(mm.rect(0, kHeight - kErrorsHeight, kWidth, kErrorsHeight));
    return p.end();
}

DashboardSummary MakeDashboardSummary(const QVector<MeterReport>& meters, const Thresholds& limits)
{
    DashboardSummary page;
    page.lblDate = DateProc::TodaySolar();
    page.lblUser = CurrentUser.OrganName;
    page.limits = limits;
    page.tiles = CountTiles(meters, limits);
    page.units = CountByUnit(meters, limits);
    page.days = DaysChart(meters);
    page.battery = BatteryChart(meters);
    page.errors = ErrorBitsChart(meters);
    return page;
}
