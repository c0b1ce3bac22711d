/*
 * Lays out and paints the consumption report with a QPainter on any paged device, measuring in
 * millimetres that are converted through the device's logical DPI. Render sets the A4 layout,
 * opens one painter and calls PaintPage for each page, starting a new device page between pages.
 * PaintPage draws the header, the boxed column titles and the rows that fall on that page.
 * RowsPerPage and PageCountFor derive the paging from the fixed geometry constants, so changing a
 * height changes how rows split across pages. MakeConsumptionReport fills in the date and meter
 * line before the report is saved or previewed.
 */
#include "ConsumptionReport.h"

#include "DateProc.h"
#include "MetersTexts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// Column titles and widths (mm), from the right edge of the page to the left.
struct Column {
    QString title;
    double width;
};
// The columns run from right to left, and their widths add up to 12+27+27+26+33+32+33 = 190, which
// is kBodyWidth exactly.
const Column kColumns[] = {
    {ConsumptionReportText::RowTitle, 12},
    {ConsumptionReportText::FromDateTitle, 27},
    {ConsumptionReportText::ToDateTitle, 27},
    {ConsumptionReportText::SendCountTitle, 26},
    {ConsumptionReportText::MaxCounterTitle, 33},
    {ConsumptionReportText::MinCounterTitle, 32},
    {ConsumptionReportText::ConsumedTitle, 33},
};
// The count follows the array. A new column also needs a CellText case, or its cells stay blank.
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));

// Page geometry in millimetres, inside the 10 mm margins of an A4 portrait page.
constexpr double kMargin = 10;
constexpr double kBodyWidth = 210 - 2 * kMargin;    // 190: the columns fill it exactly
constexpr double kBodyHeight = 297 - 2 * kMargin;   // 277
constexpr double kTitleTop = 0;
constexpr double kTitleHeight = 10;
constexpr double kDeviceTop = 10;
constexpr double kDeviceHeight = 7;
constexpr double kRuleY = 19.5;
constexpr double kHeaderRowTop = 22;
constexpr double kHeaderRowHeight = 9;
// Rows start 22 + 9 = 31 mm below the top of the body.
constexpr double kRowsTop = kHeaderRowTop + kHeaderRowHeight;
constexpr double kRowHeight = 8;

QFont ReportFont(double pointSize, bool bold)
{
    QFont font;
    // A list of fallback families: the text uses the first of them that is installed.
    font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                      QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// Millimetres to device units of the painter's device.
class Mm {
public:
    // There are 25.4 mm to an inch, so at 1200 dpi one millimetre is about 47.24 device units.
    explicit Mm(const QPaintDevice* device) : m_x(device->logicalDpiX() / 25.4), m_y(device->logicalDpiY() / 25.4) {}
    double x(double mm) const { return mm * m_x; }
    double y(double mm) const { return mm * m_y; }
    QRectF rect(double left, double top, double width, double height) const
    {
        return QRectF(x(left), y(top), x(width), y(height));
    }

private:
    double m_x;
    double m_y;
};

void DrawText(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align, Qt::LayoutDirection dir)
{
    QTextOption opt(align);
    opt.setTextDirection(dir);
    // Each cell's text stays on one line, even when it is wider than its box.
    opt.setWrapMode(QTextOption::NoWrap);
    p.drawText(r, text, opt);
}

// lineNumber is the 1-based running number of the row across all pages, not its place on the page.
QString CellText(const ConsumptionRow& row, int lineNumber, int column)
{
    switch (column) {
    case 0: return QString::number(lineNumber);
    case 1: return row.FromDate;
    case 2: return row.ToDate;
    case 3: return row.DataReceiveCount;
    case 4: return QString::number(row.MaxWentVolume);
    case 5: return QString::number(row.MinWentVolume);
    case 6: return QString::number(row.Consumed());
    }
    return QString();
}

QPageLayout ReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter);
}

}  // namespace

int ConsumptionReport::RowsPerPage()
{
    // (277 - 31) / 8 = 30.75, which truncates to 30 rows per page.
    return int((kBodyHeight - kRowsTop) / kRowHeight);
}

int ConsumptionReport::PageCountFor(int rowCount)
{
    if (rowCount <= 0)
        return 1;
    const int perPage = RowsPerPage();
    // Ceiling division: 30 rows give 1 page, 31 give 2, and 61 give 3.
    return (rowCount + perPage - 1) / perPage;
}

bool ConsumptionReport::Render(QPagedPaintDevice* device) const
{
    if (!device)
        return false;
    // Set before the painter begins, so the first page already has A4 and the margins.
    device->setPageLayout(ReportPageLayout());
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const int pages = pageCount();
    for (int page = 1; page <= pages; ++page) {
        // newPage is called only between pages. If it fails, the remaining pages are dropped, and
        // the result then depends on painter.end().
        if (page > 1 && !device->newPage())
            break;
        PaintPage(painter, page);
    }
    return painter.end();
}

void ConsumptionReport::PaintPage(QPainter& p, int page) const
{
    // Positions are measured from the top-left corner of the area inside the margins.
    const Mm mm(p.device());
    const int pages = pageCount();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink(0x1a, 0x1a, 0x1a);

    // Title and meter, centred.
    p.setPen(ink);
    p.setFont(ReportFont(16, true));
    DrawText(p, mm.rect(0, kTitleTop, kBodyWidth, kTitleHeight), ConsumptionReportText::Title, Qt::AlignCenter, Qt::RightToLeft);
    p.setFont(ReportFont(11, false));
    DrawText(p, mm.rect(0, kDeviceTop, kBodyWidth, kDeviceHeight), lblDeviceName, Qt::AlignCenter, Qt::RightToLeft);

    // Report date and page numbers at the left edge. Each label keeps its colon on the left, so it
    // reads "label: value" right to left with the value placed further left.
    p.setFont(ReportFont(9, false));
    const QFontMetricsF fm(p.font(), p.device());
    const double gap = mm.x(1.5);
    // Pieces listed right to left are placed from the left edge, last piece first. {Page, "2", Of,
    // "5"} puts "5" leftmost, then Of, "2" and Page, each moved on by its text width plus 0.5 mm
    // and a 1.5 mm gap.
    auto pieces = [&](double top, const QStringList& rightToLeft) {
        // Lay the pieces out from the left edge: the last piece is leftmost.
        double x = 0;
        for (int i = rightToLeft.size() - 1; i >= 0; --i) {
            const double w = fm.horizontalAdvance(rightToLeft[i]) + mm.x(0.5);
            DrawText(p, QRectF(x, mm.y(top), w, mm.y(6)), rightToLeft[i], Qt::AlignLeft | Qt::AlignVCenter, Qt::LeftToRight);
            x += w + gap;
        }
    };
    pieces(2, {ConsumptionReportText::ReportDate, lblDate});
    pieces(10, {ConsumptionReportText::Page, QString::number(page), ConsumptionReportText::Of, QString::number(pages)});

    p.setPen(QPen(QColor(0x60, 0x60, 0x60), mm.y(0.3)));
    p.drawLine(QPointF(0, mm.y(kRuleY)), QPointF(mm.x(kBodyWidth), mm.y(kRuleY)));

    // Column titles: boxed, bold, light grey; the first column is at the right edge.
    const QPen boxPen(ink, mm.y(0.2));
    p.setFont(ReportFont(9, true));
    // The first column's box touches the right edge, and each later box goes to the left of the
    // one before it.
    double right = kBodyWidth;
    for (const Column& c : kColumns) {
        const QRectF r = mm.rect(right - c.width, kHeaderRowTop, c.width, kHeaderRowHeight);
        p.setPen(boxPen);
        p.setBrush(QColor(0xe6, 0xe6, 0xe6));
        p.drawRect(r);
        p.setPen(ink);
        DrawText(p, r, c.title, Qt::AlignCenter, Qt::RightToLeft);
        right -= c.width;
    }

    // Rows of this page.
    p.setFont(ReportFont(9, false));
    p.setBrush(Qt::NoBrush);
    const int perPage = RowsPerPage();
    // On page 2, with 30 rows per page, rows 30..59 are drawn, clamped to the row count; their
    // numbers start at 31.
    const int first = (page - 1) * perPage;
    const int last = qMin(int(rows.size()), first + perPage);
    double top = kRowsTop;
    for (int i = first; i < last; ++i, top += kRowHeight) {
        right = kBodyWidth;
        for (int col = 0; col < kColumnCount; ++col) {
            const QRectF r = mm.rect(right - kColumns[col].width, top, kColumns[col].width, kRowHeight);
            p.setPen(boxPen);
            p.drawRect(r);
            p.setPen(ink);
            // Cell text runs left to right, so digits and slashed dates keep their order on a
            // right-to-left page.
            DrawText(p, r, CellText(rows.at(i), i + 1, col), Qt::AlignCenter, Qt::LeftToRight);
            right -= kColumns[col].width;
        }
    }
    p.restore();
}

ConsumptionReport MakeConsumptionReport(const QString& serialText, const ConsumptionRows& rows)
{
    ConsumptionReport report;
    report.lblDate = DateProc::TodaySolar();
    // With an empty serial box, only the prefix is shown.
    report.lblDeviceName = ConsumptionReportText::SerialPrefix + serialText;
    report.rows = rows;
    return report;
}

QString ConsumptionReport::documentTitle() const
{
    // Trimmed, so blanks around the printed title do not reach the document name.
    return ConsumptionReportText::Title.trimmed();
}

QPageLayout ConsumptionReport::pageLayout() const
{
    return ReportPageLayout();
}

bool SaveConsumptionReportPdf(const ConsumptionReport& report, const QString& path)
{
    return SaveReportPdf(report, path);
}

void PreviewConsumptionReport(const QString& serialText, const ConsumptionRows& rows, QWidget* parent)
{
    PreviewReport(MakeConsumptionReport(serialText, rows), parent);
}
