#include "untDashboardReport.h"

#include "DashboardSummary.h"
#include "DashboardTexts.h"
#include "DateProc.h"
#include "ListGrid.h"
#include "ListWindow.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "untDm.h"
#include "untErrorInfo.h"
#include "untGlobals.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Dashboard;
namespace T = DashboardText;

namespace {

// The accent of each tile, in the order of AllTiles.
const QColor kTileAccent[] = {QColor(0x8a, 0x5a, 0x00), QColor(0xb0, 0x5a, 0x00), QColor(0xb0, 0x24, 0x24),
                              QColor(0x2b, 0x6c, 0xb0)};
const char* const kTileName[] = {"tileSilent", "tileLowBattery", "tileError", "tileValveClosed"};
const QColor kTotalAccent(0x4a, 0x55, 0x68);

constexpr int kTileHeight = 50;
constexpr int kUnitRowHeight = 24;
// The unit table's columns: room around a title and around a cell's text, and the most a unit's
// name may take.
constexpr int kTitlePadding = 14;
constexpr int kCellPadding = 16;
constexpr int kUnitNameWidest = 150;
// The figures never get lower than this; the grid shows at least this many rows at first.
constexpr int kFiguresLeast = 180;
constexpr int kGridRowsShown = 5;

QLabel* TileLabel(QWidget* parent, const QString& name, double scale, bool bold, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void SetInk(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A number cell of the unit table that sorts as a number.
QTableWidgetItem* CountItem(int value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

TfrmDashboardReport::TfrmDashboardReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmDashboardReport"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);
    m_limits = LoadThresholds();

    buildList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_window);
    showFigures();
}

ListScreen* TfrmDashboardReport::list() const
{
    return m_window->list();
}

ListGrid* TfrmDashboardReport::grd() const
{
    return m_window->grd();
}

void TfrmDashboardReport::buildList()
{
    ListScreenConfig config;
    config.mode = ListMode::QueryBacked;
    config.fields = GridFields();
    config.request = {Method::get_last_all_devices_log_of_user, false,
                      [] { return JsonBody().add("user_id", CurrentUser.UserID); }};
    config.conditions = [this] { return QList<SqlCondition>{ChoiceCondition(m_choice, m_limits)}; };
    config.clipboardColumns = {0, 2};
    config.firstLoadDelayMs = 300;
    config.exportPrefix = QStringLiteral("Dashboard");

    ListWindowParts parts;
    parts.refreshCaption = T::Refresh;
    parts.navigation = {{"AdvSmoothButton1", "AdvSmoothButton4", "AdvSmoothButton2", "AdvSmoothButton9"}};
    parts.previewName = QStringLiteral("btnPreview");
    parts.previewCaption = T::Preview;
    m_window = new ListWindow(std::move(config), parts, this);

    m_window->toolbar()->addWidget(buildLimits(), 1);
    m_window->addAboveGrid(buildTiles());
    // The figures and the grid share the height through a handle the operator can drag.
    m_splitter = m_window->splitAboveGrid(buildFigures());
    m_splitter->installEventFilter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_splitMoved = true; });

    // What the grid lists stands in its bottom bar, after its buttons, next to the row count.
    m_lblChoice = new QLabel(m_window);
    m_lblChoice->setObjectName(QStringLiteral("lblChoice"));
    m_lblChoice->setTextFormat(Qt::PlainText);
    QFont bold = m_lblChoice->font();
    bold.setBold(true);
    m_lblChoice->setFont(bold);
    QHBoxLayout* bottom = m_window->bottomBar();
    bottom->insertSpacing(bottom->indexOf(m_window->btnPreview()) + 1, 12);
    bottom->insertWidget(bottom->indexOf(m_window->btnPreview()) + 2, m_lblChoice);

    connect(list(), &ListScreen::refreshed, this, &TfrmDashboardReport::afterRefresh);
    connect(m_window->btnPreview(), &QPushButton::clicked, this, &TfrmDashboardReport::btnPreviewClick);
    connect(grd(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { grdDblClick(index.row(), index.column()); });
}

QWidget* TfrmDashboardReport::buildLimits()
{
    auto* panel = new QWidget(m_window);
    panel->setObjectName(QStringLiteral("pnlLimits"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(6);
    auto spin = [panel](const char* name, int value, int maximum) {
        auto* box = new QSpinBox(panel);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, maximum);
        box->setValue(value);
        box->setLayoutDirection(Qt::LeftToRight);
        box->setMinimumWidth(70);
        box->setAlignment(Qt::AlignCenter);
        return box;
    };
    m_spnSilentDays = spin("spnSilentDays", m_limits.silentDays, MaxSilentDays);
    m_spnLowBattery = spin("spnLowBattery", m_limits.lowBatteryPercent, MaxLowBatteryPercent);
    row->addWidget(NemoraStyle::Caption(panel, T::SilentDays, QStringLiteral("lblSilentDays")));
    row->addWidget(m_spnSilentDays);
    row->addWidget(NemoraStyle::Caption(panel, T::SilentDaysUnit));
    row->addSpacing(16);
    row->addWidget(NemoraStyle::Caption(panel, T::LowBattery, QStringLiteral("lblLowBattery")));
    row->addWidget(m_spnLowBattery);
    row->addWidget(NemoraStyle::Caption(panel, T::LowBatteryUnit));
    row->addStretch(1);
    m_lblUpdated = new QLabel(panel);
    m_lblUpdated->setObjectName(QStringLiteral("lblUpdated"));
    NemoraStyle::SetKind(m_lblUpdated, NemoraStyle::Kind::Muted);
    row->addWidget(m_lblUpdated);

    connect(m_spnSilentDays, qOverload<int>(&QSpinBox::valueChanged), this, &TfrmDashboardReport::limitsChanged);
    connect(m_spnLowBattery, qOverload<int>(&QSpinBox::valueChanged), this, &TfrmDashboardReport::limitsChanged);
    return panel;
}

TfrmDashboardReport::TileParts TfrmDashboardReport::buildTile(QWidget* parent, const QString& name,
                                                              const QColor& accent)
{
    QFrame* card = NemoraStyle::Card(parent, name);
    card->setCursor(Qt::PointingHandCursor);
    card->setToolTip(T::TileHint);
    card->setFixedHeight(kTileHeight);
    card->installEventFilter(this);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(8, 5, 8, 5);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);

    // A stripe of the tile's colour at the reading edge, the caption and share beside it, the
    // count at the far side.
    auto* stripe = new QFrame(card);
    stripe->setFixedWidth(4);
    stripe->setAutoFillBackground(true);
    QPalette palette = stripe->palette();
    palette.setColor(QPalette::Window, accent);
    stripe->setPalette(palette);
    stripe->setAttribute(Qt::WA_TransparentForMouseEvents);

    TileParts parts;
    parts.frame = card;
    const Qt::Alignment reading = Qt::AlignLeading | Qt::AlignVCenter;
    parts.caption = TileLabel(card, name + QStringLiteral("Caption"), 1.0, true, reading);
    parts.share = TileLabel(card, name + QStringLiteral("Share"), 0.9, false, reading);
    parts.count = TileLabel(card, name + QStringLiteral("Count"), 1.8, true, Qt::AlignTrailing | Qt::AlignVCenter);
    SetInk(parts.count, accent);
    NemoraStyle::SetKind(parts.share, NemoraStyle::Kind::Muted);
    grid->addWidget(stripe, 0, 0, 2, 1);
    grid->addWidget(parts.caption, 0, 1);
    grid->addWidget(parts.share, 1, 1);
    grid->addWidget(parts.count, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    return parts;
}

QWidget* TfrmDashboardReport::buildTiles()
{
    auto* panel = new QWidget(m_window);
    panel->setObjectName(QStringLiteral("pnlTiles"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The first tile counts every meter and lists them all.
    m_total = buildTile(panel, QStringLiteral("tileTotal"), kTotalAccent);
    m_total.caption->setText(T::TileTotal);
    row->addWidget(m_total.frame, 1);
    for (Tile tile : AllTiles) {
        m_tiles[int(tile)] = buildTile(panel, QLatin1String(kTileName[int(tile)]), kTileAccent[int(tile)]);
        row->addWidget(m_tiles[int(tile)].frame, 1);
    }
    return panel;
}

QWidget* TfrmDashboardReport::buildFigures()
{
    auto* panel = new QWidget(m_window);
    panel->setObjectName(QStringLiteral("pnlFigures"));
    panel->setMinimumHeight(kFiguresLeast);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The unit table first, so that it stands at the right where reading starts; it is as wide
    // as its columns, the charts share the rest.
    QFrame* units = NemoraStyle::Card(panel, QStringLiteral("pnlUnits"));
    auto* unitsBox = new QVBoxLayout(units);
    unitsBox->setContentsMargins(4, 2, 4, 4);
    unitsBox->setSpacing(0);
    // The title as the charts beside it have theirs, bold and centred.
    QLabel* title = NemoraStyle::Caption(units, T::UnitsTitle, QStringLiteral("lblUnits"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 0.95);
    title->setFont(titleFont);
    title->setFixedHeight(title->fontMetrics().ascent() + 6);
    title->setAlignment(Qt::AlignCenter);
    unitsBox->addWidget(title);
    m_grdUnits = new QTableWidget(0, 7, units);
    m_grdUnits->setObjectName(QStringLiteral("grdUnits"));
    m_grdUnits->setHorizontalHeaderLabels({T::UnitName, T::UnitMeters, T::UnitAttention, T::UnitSilent,
                                           T::UnitLowBattery, T::UnitError, T::UnitValveClosed});
    // Counts sort the largest first on their first click: the worst units come on top.
    for (int c = 1; c < 7; ++c)
        m_grdUnits->horizontalHeaderItem(c)->setData(Qt::InitialSortOrderRole, int(Qt::DescendingOrder));
    m_grdUnits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdUnits->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdUnits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdUnits->setWordWrap(false);
    m_grdUnits->verticalHeader()->hide();
    // Rows as tight as their text allows, so that most units show without scrolling.
    m_grdUnits->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdUnits->verticalHeader()->setMinimumSectionSize(kUnitRowHeight);
    m_grdUnits->verticalHeader()->setDefaultSectionSize(kUnitRowHeight);
    // Every column as wide as its title or its widest cell (fitUnitsWidth), none cut. A click on a
    // title still sorts by it, the largest first; the sort mark is left out, since it would take
    // a third of a narrow column's title.
    QHeaderView* header = m_grdUnits->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(kCellPadding);
    m_grdUnits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grdUnits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grdUnits->setAlternatingRowColors(true);
    m_grdUnits->setSortingEnabled(true);
    unitsBox->addWidget(m_grdUnits);
    row->addWidget(units, 0);
    connect(m_grdUnits, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (QTableWidgetItem* item = m_grdUnits->item(r, 0))
            choose(Choice{Choice::Unit, Tile::Silent, 0, item->data(Qt::UserRole).toString()});
    });

    auto view = [panel, row](const char* name, int stretch) {
        QFrame* card = NemoraStyle::Card(panel, QLatin1String(name) + QStringLiteral("Card"));
        auto* box = new QVBoxLayout(card);
        box->setContentsMargins(3, 3, 3, 3);
        auto* chart = new QChartView(card);
        chart->setObjectName(QLatin1String(name));
        chart->setRenderHint(QPainter::Antialiasing);
        chart->setFrameShape(QFrame::NoFrame);
        chart->setBackgroundBrush(Qt::white);
        chart->setMinimumWidth(200);
        chart->setCursor(Qt::PointingHandCursor);
        // The chart puts its bars right to left itself; a mirrored view would make it measure its
        // labels wrongly.
        chart->setLayoutDirection(Qt::LeftToRight);
        box->addWidget(chart);
        row->addWidget(card, stretch);
        return chart;
    };
    // The error chart names its bars beside them, and the last band of days has the longest name
    // under a bar: both take a little more of the width.
    m_chtDays = view("chtDays", 6);
    m_chtBattery = view("chtBattery", 5);
    m_chtErrors = view("chtErrors", 6);
    return panel;
}

void TfrmDashboardReport::fitUnitsWidth()
{
    // Each column as wide as its title or as its widest cell; a long unit name is cut short (its
    // tip shows it whole) rather than crowd out the charts.
    const QFontMetrics titles(m_grdUnits->horizontalHeader()->font());
    const QFontMetrics cells(m_grdUnits->font());
    int width = 2 * m_grdUnits->frameWidth() + m_grdUnits->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_grdUnits->columnCount(); ++c) {
        int column = titles.horizontalAdvance(m_grdUnits->horizontalHeaderItem(c)->text()) + kTitlePadding;
        for (int r = 0; r < m_grdUnits->rowCount(); ++r)
            if (const QTableWidgetItem* item = m_grdUnits->item(r, c))
                column = qMax(column, cells.horizontalAdvance(item->text()) + kCellPadding);
        if (c == 0)
            column = qMin(column, kUnitNameWidest);
        m_grdUnits->setColumnWidth(c, column);
        width += column;
    }
    m_grdUnits->setFixedWidth(width);
}

void TfrmDashboardReport::shareHeight()
{
    // Until the operator drags the handle: the grid shows at least its first rows, the figures
    // take the rest up to a comfortable height, the grid anything beyond.
    const int total = m_splitter->height() - m_splitter->handleWidth();
    if (m_splitMoved || total <= 0)
        return;
    const int gridLeast = grd()->horizontalHeader()->sizeHint().height() +
                          kGridRowsShown * grd()->verticalHeader()->defaultSectionSize() + 2 * grd()->frameWidth();
    const int figures = qBound(kFiguresLeast, total - gridLeast, qMax(kFiguresLeast, total / 2));
    m_splitter->setSizes({figures, total - figures});
}

bool TfrmDashboardReport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_splitter) {
        if (event->type() == QEvent::Resize)
            shareHeight();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched->objectName() == QLatin1String("tileTotal")) {
            choose(Choice{});
            return true;
        }
        for (Tile tile : AllTiles)
            if (watched == m_tiles[int(tile)].frame) {
                choose(Choice{Choice::TileChoice, tile});
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmDashboardReport::btnRefreshClick()
{
    list()->btnRefreshClick();
}

void TfrmDashboardReport::afterRefresh()
{
    m_meters.clear();
    ListTable& vt = list()->vt();
    m_meters.reserve(vt.rowCount());
    vt.forEachRow(false, -1, [this](const RowView& row) { m_meters.append(ReportOfRow(row)); });
    m_lblUpdated->setText(T::UpdatedAt + DateProc::TodaySolar() + QStringLiteral("  ") + DateProc::NowHourMinute());
    showFigures();
}

void TfrmDashboardReport::limitsChanged()
{
    m_limits.silentDays = m_spnSilentDays->value();
    m_limits.lowBatteryPercent = m_spnLowBattery->value();
    SaveThresholds(m_limits);
    showTiles();
    showUnits();
    // A list of silent or low-battery meters follows its limit.
    if (m_choice.kind == Choice::TileChoice)
        choose(m_choice);
}

void TfrmDashboardReport::showFigures()
{
    showTiles();
    showCharts();
    showUnits();
    showChoice();
}

void TfrmDashboardReport::showTiles()
{
    const TileCounts counts = CountTiles(m_meters, m_limits);
    m_total.count->setText(QString::number(counts.total));
    m_total.share->setText(T::TotalAttention.arg(counts.attention));
    for (Tile tile : AllTiles) {
        const TileParts& parts = m_tiles[int(tile)];
        parts.caption->setText(TileCaption(tile, m_limits));
        parts.count->setText(QString::number(counts.count(tile)));
        parts.share->setText(T::ShareOfAll.arg(ShareText(counts.count(tile), counts.total)));
    }
}

void TfrmDashboardReport::showCharts()
{
    const struct {
        QChartView* view;
        BarChartData data;
        Choice::Kind kind;
        bool horizontal;
    } charts[] = {
        {m_chtDays, DaysChart(m_meters), Choice::DaysBandChoice, false},
        {m_chtBattery, BatteryChart(m_meters), Choice::BatteryBandChoice, false},
        {m_chtErrors, ErrorBitsChart(m_meters), Choice::ErrorBitChoice, true},
    };
    for (const auto& c : charts) {
        BarChartParts parts = BuildBarChart(c.data, c.horizontal);
        const QVector<int> keys = c.data.keys;
        const Choice::Kind kind = c.kind;
        connect(parts.bars, &QBarSet::clicked, this, [this, keys, kind](int index) {
            if (index >= 0 && index < keys.size())
                choose(Choice{kind, Tile::Silent, keys.at(index)});
        });
        QChart* old = c.view->chart();
        c.view->setChart(parts.chart);
        delete old;
    }
}

void TfrmDashboardReport::showUnits()
{
    const QVector<UnitCounts> units = CountByUnit(m_meters, m_limits);
    m_grdUnits->setSortingEnabled(false);
    m_grdUnits->setRowCount(units.size());
    for (int r = 0; r < units.size(); ++r) {
        const UnitCounts& u = units.at(r);
        auto* name = new QTableWidgetItem(u.organName.isEmpty() ? T::NoUnit : u.organName);
        name->setToolTip(name->text());
        name->setData(Qt::UserRole, u.organName);
        m_grdUnits->setItem(r, 0, name);
        const int values[] = {u.meters, u.attention, u.silent, u.lowBattery, u.error, u.valveClosed};
        for (int c = 0; c < 6; ++c)
            m_grdUnits->setItem(r, c + 1, CountItem(values[c]));
    }
    // Rows stand in CountByUnit's order, the worst first, until the operator sorts by a column.
    m_grdUnits->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    m_grdUnits->setSortingEnabled(true);
    m_grdUnits->horizontalHeader()->setSortIndicatorShown(false);   // turned on by sorting again
    fitUnitsWidth();
}

void TfrmDashboardReport::choose(const Choice& choice)
{
    m_choice = choice;
    list()->openView();
    showChoice();
}

void TfrmDashboardReport::showChoice()
{
    m_lblChoice->setText(T::ListOf.arg(ChoiceCaption(m_choice, m_limits)).arg(list()->ds().count()));
}

void TfrmDashboardReport::btnPreviewClick()
{
    PreviewReport(MakeDashboardSummary(m_meters, m_limits), this);
}

void TfrmDashboardReport::grdDblClick(int row, int column)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    if (grd()->rowCount() == 0)
        return;
    const QString code = list()->currentText(QStringLiteral("ErrorCode"));
    if (!HasError(code))
        return;
    const QString serial = list()->currentText(QStringLiteral("Serial"));
    RunModal<TfrmErrorInfo>(this, [&](TfrmErrorInfo& dialog) {
        dialog.fDeviceSeial = serial;
        dialog.fErrorCode = code;
    });
}
