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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Dashboard;
namespace T = DashboardText;

namespace {

// The accent of each tile, in the order of AllTiles.
const QColor kTileAccent[] = {QColor(0x8a, 0x5a, 0x00), QColor(0xb0, 0x5a, 0x00), QColor(0xb0, 0x24, 0x24),
                              QColor(0x2b, 0x6c, 0xb0)};
const char* const kTileName[] = {"tileSilent", "tileLowBattery", "tileError", "tileValveClosed"};

QLabel* TileLabel(QWidget* parent, const QString& name, double scale, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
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
    layout->setContentsMargins(8, 8, 8, 8);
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
    m_window->addAboveGrid(buildFigures());
    m_lblChoice = new QLabel(m_window);
    m_lblChoice->setObjectName(QStringLiteral("lblChoice"));
    m_lblChoice->setTextFormat(Qt::PlainText);
    QFont bold = m_lblChoice->font();
    bold.setBold(true);
    m_lblChoice->setFont(bold);
    m_window->addAboveGrid(m_lblChoice);
    grd()->setMinimumHeight(140);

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

QFrame* TfrmDashboardReport::buildTile(Tile tile, const QString& name)
{
    QFrame* card = NemoraStyle::Card(m_window, name);
    card->setCursor(Qt::PointingHandCursor);
    card->setToolTip(T::TileHint);
    card->setFixedHeight(72);
    card->installEventFilter(this);
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(8, 2, 8, 2);
    box->setSpacing(0);
    TileParts parts;
    parts.frame = card;
    parts.caption = TileLabel(card, name + QStringLiteral("Caption"), 1.0, true);
    parts.count = TileLabel(card, name + QStringLiteral("Count"), 1.7, true);
    parts.share = TileLabel(card, name + QStringLiteral("Share"), 0.95, false);
    SetInk(parts.count, kTileAccent[int(tile)]);
    NemoraStyle::SetKind(parts.share, NemoraStyle::Kind::Muted);
    box->addWidget(parts.caption);
    box->addWidget(parts.count);
    box->addWidget(parts.share);
    m_tiles[int(tile)] = parts;
    return card;
}

QWidget* TfrmDashboardReport::buildTiles()
{
    auto* panel = new QWidget(m_window);
    panel->setObjectName(QStringLiteral("pnlTiles"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The first card counts every meter and lists them all.
    QFrame* total = NemoraStyle::Card(panel, QStringLiteral("tileTotal"));
    total->setCursor(Qt::PointingHandCursor);
    total->setToolTip(T::TileHint);
    total->installEventFilter(this);
    total->setFixedHeight(72);
    auto* box = new QVBoxLayout(total);
    box->setContentsMargins(8, 2, 8, 2);
    box->setSpacing(0);
    box->addWidget(TileLabel(total, QStringLiteral("tileTotalCaption"), 1.0, true));
    m_lblTotal = TileLabel(total, QStringLiteral("tileTotalCount"), 1.7, true);
    box->addWidget(m_lblTotal);
    box->addWidget(TileLabel(total, QStringLiteral("tileTotalShare"), 0.95, false));
    total->findChild<QLabel*>(QStringLiteral("tileTotalCaption"))->setText(T::TileTotal);
    row->addWidget(total, 1);

    for (Tile tile : AllTiles)
        row->addWidget(buildTile(tile, QLatin1String(kTileName[int(tile)])), 1);
    return panel;
}

QWidget* TfrmDashboardReport::buildFigures()
{
    auto* panel = new QWidget(m_window);
    panel->setObjectName(QStringLiteral("pnlFigures"));
    panel->setMinimumHeight(200);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The unit table first, so that it stands at the right where reading starts.
    QFrame* units = NemoraStyle::Card(panel, QStringLiteral("pnlUnits"));
    auto* unitsBox = new QVBoxLayout(units);
    unitsBox->setContentsMargins(6, 4, 6, 6);
    unitsBox->setSpacing(4);
    unitsBox->addWidget(NemoraStyle::Caption(units, T::UnitsTitle, QStringLiteral("lblUnits")));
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
    m_grdUnits->verticalHeader()->hide();
    m_grdUnits->verticalHeader()->setDefaultSectionSize(24);
    m_grdUnits->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grdUnits->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grdUnits->setAlternatingRowColors(true);
    m_grdUnits->setSortingEnabled(true);
    unitsBox->addWidget(m_grdUnits);
    row->addWidget(units, 4);
    connect(m_grdUnits, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (QTableWidgetItem* item = m_grdUnits->item(r, 0))
            choose(Choice{Choice::Unit, Tile::Silent, 0, item->data(Qt::UserRole).toString()});
    });

    auto view = [panel](const char* name) {
        auto* chart = new QChartView(panel);
        chart->setObjectName(QLatin1String(name));
        chart->setRenderHint(QPainter::Antialiasing);
        chart->setMinimumWidth(200);
        chart->setCursor(Qt::PointingHandCursor);
        // The chart lays itself out right to left through its reversed axes; a right-to-left view
        // would make it measure its labels wrongly and elide every one of them.
        chart->setLayoutDirection(Qt::LeftToRight);
        return chart;
    };
    m_chtDays = view("chtDays");
    m_chtBattery = view("chtBattery");
    m_chtErrors = view("chtErrors");
    row->addWidget(m_chtDays, 3);
    row->addWidget(m_chtBattery, 3);
    row->addWidget(m_chtErrors, 3);
    return panel;
}

bool TfrmDashboardReport::eventFilter(QObject* watched, QEvent* event)
{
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
    m_lblTotal->setText(QString::number(counts.total));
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
        name->setData(Qt::UserRole, u.organName);
        m_grdUnits->setItem(r, 0, name);
        const int values[] = {u.meters, u.attention, u.silent, u.lowBattery, u.error, u.valveClosed};
        for (int c = 0; c < 6; ++c)
            m_grdUnits->setItem(r, c + 1, CountItem(values[c]));
    }
    // Rows stand in CountByUnit's order, the worst first, until the operator sorts by a column.
    m_grdUnits->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    m_grdUnits->setSortingEnabled(true);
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
