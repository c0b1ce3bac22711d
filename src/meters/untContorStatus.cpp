/*
 * Runs the meter status screen. The operator names a meter by serial or contract number, and a
 * refresh loads its last report into read-only boxes and fills three period tables (daily, weekly,
 * monthly) through a ListScreen that shows one table at a time on a shared grid. Each period's
 * newest row drives its gauge. The current view's rows, under that table's own date filter, drive
 * the average, the count, the printed report and both chart windows. A timer makes the first
 * refresh and repeats it while the online box is checked; m_refreshing and the data module's busy
 * flag keep refreshes from overlapping.
 */
#include "untContorStatus.h"

#include "DateProc.h"
#include "MSGs.h"
#include "untDm.h"
#include "ListScreen.h"
#include "NemoraStyle.h"
#include "ScopeGuard.h"
#include "ScreenRegistry.h"
#include "SolarDateEdit.h"
#include "ConsumptionReport.h"
#include "MetersTexts.h"
#include "Gauge.h"
#include "untChartCircle.h"
#include "untChartLine.h"
#include "untDeviceSelected.h"
#include "untErrorInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>



using namespace ContorStatus;
namespace T = ContorStatusText;

namespace {

// The period's value doubles as table index, gauge slot and view button slot, so the enum order
// must stay daily, weekly, monthly as the arrays here assume.
int Index(Period period)
{
    return static_cast<int>(period);
}

// The object name is set only when one is given; the radio captions are named afterwards by their
// caller.
QLabel* CaptionLabel(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* ReportBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(130);
    // Filled or empty, a box keeps its width, so the panel does not move when a report arrives.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With click focus only, tabbing through the page skips the read-only boxes.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}


// The fields of a period table, each stated once.
ListFields PeriodFields()
{
    // Consumed is declared last but placed in column 4, so the grid shows it before
    // DataReceiveCount in column 5.
    return ListFields{{
        ListField::Text("FromDate", 15).title(T::FromDateTitle).column(0).key("FromShamsiDate"),
        ListField::Text("ToDate", 15).title(T::ToDateTitle).column(1).key("ToShamsiDate"),
        ListField::Integer("MinWentVolume").title(T::MinWentVolumeTitle).column(2).key("MinWentVolume"),
        ListField::Integer("MaxWentVolume").title(T::MaxWentVolumeTitle).column(3).key("MaxWentVolume"),
        // Read as an integer and stored as its decimal text.
        ListField::Text("DataReceiveCount", 20).title(T::DataReceiveCountTitle).column(5).key("DataReceiveCount", ReadAs::Integer),
        // Computed whenever a row is read, so it follows the readings and may be negative.
        ListField::Integer("Consumed").title(T::ConsumedTitle).column(4).calculated("MaxWentVolume - MinWentVolume"),
    }};
}

const QString kExportPrefix = QStringLiteral("Consumed_List");

// The date filter as the table's row condition; the dates travel as bound values.
SqlCondition FilterCondition(const std::optional<DateFilter>& filter)
{
    // No filter gives an empty condition, the same value AdvSmoothButton13Click uses to clear a
    // table's filter.
    if (!filter)
        return {};
    // A row is kept only when its whole period lies inside the range, so a period that straddles
    // either end is left out.
    return {QStringLiteral("FromDate >= ? and ToDate <= ?"), {filter->from, filter->to}};
}

// Rows of a period table in table order, optionally under its row filter and limited.
ConsumptionRows ReadPeriodRows(const ListTable& table, bool filtered, int limit = -1)
{
    ConsumptionRows rows;
    // filtered chooses whether the table's date filter applies; the gauge passes limit 1 to read
    // only the first row, which is the newest one.
    table.forEachRow(filtered, limit, [&rows](const RowView& view) {
        ConsumptionRow row;
        row.FromDate = view.text(0);
        row.ToDate = view.text(1);
        // The volumes are narrowed to 32 bits to fit ConsumptionRow.
        row.MinWentVolume = qint32(view.integer(2));
        row.MaxWentVolume = qint32(view.integer(3));
        // These indices follow the order of declaration in PeriodFields, where DataReceiveCount is
        // the fifth field, not the grid columns; the computed Consumed is not read back.
        row.DataReceiveCount = view.text(4);
        rows.append(row);
    });
    return rows;
}


}  // namespace

TfrmContorStatus::TfrmContorStatus(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmContorStatus"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("screen", true);

    // The grid is created before the ListScreen that drives it and is moved into the details card
    // later by buildDetails.
    m_grd = new ListGrid(this);
    // One table per period, all three shown in turn on the one grid.
    ListScreenConfig config;
    config.mode = ListMode::TableOnly;
    config.fields = PeriodFields();
    config.tableCount = 3;
    config.sortByEveryMarker = true;
    config.firstLoadDelayMs = -1;     // loaded on request, by the refresh
    config.showRowCount = false;      // the count is the view's, as filtered
    // The list shows no box of its own; LoadConsumptionList reads aResult and returns quietly on
    // failure.
    config.errorBoxOnFailure = false;
    config.exportPrefix = kExportPrefix;
    config.reopenBeforeExport = false;
    // The config is moved in, so it must not be used after this line.
    m_list = new ListScreen(std::move(config), m_grd, nullptr, this);
    m_grd->setObjectName(QStringLiteral("grd"));

    // The page scrolls instead of squeezing its boxes when the tab is made small.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrContent"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pnlContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Stretch factors 0, 5 and 4 keep the meter choice at its natural width and share the rest
    // between the last report and the gauges at five to four.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(buildMeterChoice(), 0);
    top->addWidget(buildLastReport(), 5);
    top->addWidget(buildGauges(), 4);

    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(10);
    page->addLayout(top, 0);
    // The details card takes all the spare height, while the top row keeps its size.
    page->addWidget(buildDetails(), 1);

    // The daily table is on the grid from the start; the view's captions come with the first
    // refresh.
    for (int i = 0; i < m_list->tableCount(); ++i)
        m_list->ds(i).open();
    // Shows the table for m_period's starting value on the cursors opened just above; checking its
    // view button next relies on buildDetails having run earlier in this constructor.
    m_list->showTable(Index(m_period));
    m_viewButton[size_t(Index(m_period))]->setChecked(true);

    m_tmr = new QTimer(this);
    m_tmr->setObjectName(QStringLiteral("tmr"));
    // The first tick waits FirstRefreshDelayMs and always fires once; btnRefreshClick then
    // switches to RefreshIntervalMs and stops the timer unless the online box is checked.
    m_tmr->setInterval(FirstRefreshDelayMs);
    connect(m_tmr, &QTimer::timeout, this, &TfrmContorStatus::tmrTimer);
    m_tmr->start();
}

TfrmContorStatus::~TfrmContorStatus()
{
    // The grid goes with the child widgets, after the tables and cursors it reads.
    m_grd->setSource(nullptr, nullptr);
}

QWidget* TfrmContorStatus::buildMeterChoice()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlMeterChoice"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    m_rbSerial = new QRadioButton(T::SerialChoice, card);
    m_rbSerial->setObjectName(QStringLiteral("rbSerial"));
    // Serial is the starting choice; applyMeterChoiceRule at the end enables only its box and
    // picker.
    m_rbSerial->setChecked(true);
    m_edtSerial = new QLineEdit(card);
    m_edtSerial->setObjectName(QStringLiteral("edtSerial"));
    m_edtSerial->setMinimumWidth(170);
    m_edtSerial->setAlignment(Qt::AlignCenter);
    m_edtSerial->setLayoutDirection(Qt::LeftToRight);
    // The picker buttons are named after the dialog they open.
    m_btnSerialSelected = NemoraStyle::GlyphButton(card, QStringLiteral("btnSerialSelected"), NemoraGlyph::Pick, DeviceSelectedText::PickerCaption);

    m_rbContractNo = new QRadioButton(T::ContractChoice, card);
    m_rbContractNo->setObjectName(QStringLiteral("rbContractNo"));
    m_edtContractNo = new QLineEdit(card);
    m_edtContractNo->setObjectName(QStringLiteral("edtContractNo"));
    m_edtContractNo->setAlignment(Qt::AlignCenter);
    m_edtContractNo->setLayoutDirection(Qt::LeftToRight);
    m_btnContractSelected =
        NemoraStyle::GlyphButton(card, QStringLiteral("btnContractSelected"), NemoraGlyph::Pick, DeviceSelectedText::PickerCaption);

    m_btnRefresh = NemoraStyle::Button(card, QStringLiteral("btnRefresh"), T::RefreshCaption, NemoraStyle::ButtonKind::Primary);
    m_btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    m_btnRefresh->setMinimumHeight(36);
    m_btnRefresh->setCursor(Qt::PointingHandCursor);
    m_chkOnline = new QCheckBox(T::OnlineCaption, card);
    m_chkOnline->setObjectName(QStringLiteral("chkOnline"));
    m_lblUpdated = new QLabel(T::UpdatedCaption, card);
    m_lblUpdated->setObjectName(QStringLiteral("lblUpdated"));
    m_lblUpdated->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(m_rbSerial, 0, 0);
    grid->addWidget(m_edtSerial, 0, 1);
    grid->addWidget(m_btnSerialSelected, 0, 2);
    grid->addWidget(m_rbContractNo, 1, 0);
    grid->addWidget(m_edtContractNo, 1, 1);
    grid->addWidget(m_btnContractSelected, 1, 2);
    // Refresh, the online box and the stamp each span all three columns below the two choice rows.
    grid->addWidget(m_btnRefresh, 2, 0, 1, 3);
    grid->addWidget(m_chkOnline, 3, 0, 1, 3);
    grid->addWidget(m_lblUpdated, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    auto* group = new QButtonGroup(card);
    group->addButton(m_rbSerial);
    group->addButton(m_rbContractNo);

    connect(m_rbSerial, &QRadioButton::clicked, this, &TfrmContorStatus::rbSerialClick);
    connect(m_rbContractNo, &QRadioButton::clicked, this, &TfrmContorStatus::rbContractNoClick);
    connect(m_btnSerialSelected, &QToolButton::clicked, this, &TfrmContorStatus::btnSerialSelectedClick);
    // Both pickers share one handler, which checks the radio buttons to decide what to fill in.
    connect(m_btnContractSelected, &QToolButton::clicked, this, &TfrmContorStatus::btnSerialSelectedClick);
    connect(m_btnRefresh, &QPushButton::clicked, this, &TfrmContorStatus::btnRefreshClick);
    connect(m_chkOnline, &QCheckBox::clicked, this, &TfrmContorStatus::chkOnlineClick);
    // Enter in either number box refreshes, just as the button does.
    connect(m_edtSerial, &QLineEdit::returnPressed, this, &TfrmContorStatus::btnRefreshClick);
    connect(m_edtContractNo, &QLineEdit::returnPressed, this, &TfrmContorStatus::btnRefreshClick);
    // A serial picked for a contract belongs to that contract only: once the operator types
    // another contract number, the serial box no longer names the meter asked for.
    connect(m_edtContractNo, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only for typing, not for the picker's setText, so a picked serial
        // survives its own contract number being filled in.
        if (m_rbContractNo->isChecked())
            m_edtSerial->clear();
    });

    // Called once here to put the boxes in the state of the default choice.
    applyMeterChoiceRule();
    return card;
}

QWidget* TfrmContorStatus::buildLastReport()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlLastReport"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(7);

    m_edtReceiveDate = ReportBox(card, "edtReceiveDate");
    m_edtReceveTime = ReportBox(card, "edtReceveTime");
    m_edtWorkHours = ReportBox(card, "edtWorkHours");
    m_edtErrorCode = ReportBox(card, "edtErrorCode");
    m_btnShowError = NemoraStyle::Button(card, QStringLiteral("btnShowError"), T::ShowErrorCaption);
        // The button stays disabled until the error code box holds text; the textChanged hook
        // below keeps it in step.
        m_btnShowError->setEnabled(false);
    m_btnShowError->setCursor(Qt::PointingHandCursor);
    m_edtWentVolume = ReportBox(card, "edtWentVolume");
    m_edtReturnVolume = ReportBox(card, "edtReturnVolume");
    m_edtBatteryVoltage = ReportBox(card, "edtBatteryVoltage");
    m_edtPercent = ReportBox(card, "edtPercent");
    m_edtDailyFlowMax = ReportBox(card, "edtDailyFlowMax");
    m_edtFluidTemperature = ReportBox(card, "edtFluidTemperature");
    m_edtSolenoidValveStatus = ReportBox(card, "edtSolenoidValveStatus");
    m_edtRSSI = ReportBox(card, "edtRSSI");
    m_edtSNR = ReportBox(card, "edtSNR");

    struct Pair {
        const QString& caption;
        const char* labelName;
        QWidget* box;
    };
    const Pair pairs[] = {
        {T::ReceiveDateLabel, "lblReceiveDate", m_edtReceiveDate},
        {T::ReceveTimeLabel, "lblReceveTime", m_edtReceveTime},
        {T::WorkHoursLabel, "lblWorkHours", m_edtWorkHours},
        {T::ErrorCodeLabel, "lblErrorCode", m_edtErrorCode},
        {T::ErrorListLabel, "lblShowError", m_btnShowError},
        {T::WentVolumeLabel, "lblWentVolume", m_edtWentVolume},
        {T::ReturnVolumeLabel, "lblReturnVolume", m_edtReturnVolume},
        {T::BatteryVoltageLabel, "lblBatteryVoltage", m_edtBatteryVoltage},
        {T::PercentLabel, "lblPercent", m_edtPercent},
        {T::DailyFlowMaxLabel, "lblDailyFlowMax", m_edtDailyFlowMax},
        {T::FluidTemperatureLabel, "lblFluidTemperature", m_edtFluidTemperature},
        {T::SolenoidValveLabel, "lblSolenoidValveStatus", m_edtSolenoidValveStatus},
    };
    // Captions and boxes fill columns of seven rows. Indices 0 to 6 go to grid columns 0 and 1,
    // and indices 7 to 13 go to columns 3 and 4, with column 2 as an 18-pixel gap. For example,
    // index 9 (DailyFlowMax) lands in row 2, column 3.
    const int rowsPerColumn = 7;
    int index = 0;
    for (const Pair& pair : pairs) {
        const int row = index % rowsPerColumn;
        const int column = (index / rowsPerColumn) * 3;
        grid->addWidget(CaptionLabel(card, pair.caption, pair.labelName), row, column);
        grid->addWidget(pair.box, row, column + 1);
        ++index;
    }
    // The radio figures are not Persian texts and keep their Latin captions.
    const std::pair<const char*, QLineEdit*> radio[] = {{"RSSI :", m_edtRSSI}, {"SNR :", m_edtSNR}};
    // The index carries on from the pairs, so RSSI (12) and SNR (13) take rows 5 and 6 of the
    // second column, filling it exactly.
    for (const auto& [caption, box] : radio) {
        const int row = index % rowsPerColumn;
        const int column = (index / rowsPerColumn) * 3;
        auto* label = CaptionLabel(card, QString::fromLatin1(caption));
        // The label name is built from the box's name: "edtRSSI" loses its three-letter prefix and
        // becomes "lblRSSI".
        label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(3));
        grid->addWidget(label, row, column);
        grid->addWidget(box, row, column + 1);
        ++index;
    }
    grid->setColumnMinimumWidth(2, 18);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    // Stretch on row 7, below the last filled row, keeps the rows packed at the top.
    grid->setRowStretch(rowsPerColumn, 1);

    connect(m_btnShowError, &QPushButton::clicked, this, &TfrmContorStatus::btnShowErrorClick);
    // The dialog explains the code in the box, so it can be opened exactly while there is one;
    // an error code "0" counts as a code.
    connect(m_edtErrorCode, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_btnShowError->setEnabled(!text.isEmpty()); });
    return card;
}

QWidget* TfrmContorStatus::buildGauges()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlGauges"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(6);
    struct GaugeParts {
        const QString& caption;
        const char* captionName;
        const char* gaugeName;
        const char* valueName;
        const char* dateName;
    };
    const GaugeParts parts[] = {
        {T::DailyGaugeLabel, "lblDailyCaption", "GagetDaily", "lblDailyValue", "lblDailyDate"},
        {T::WeeklyGaugeLabel, "lblWeeklyCaption", "GagetWeekly", "lblWeeklyValue", "lblWeeklyDate"},
        {T::MonthlyGaugeLabel, "lblMonthlyCaption", "GagetMonthly", "lblMonthlyValue", "lblMonthlyDate"},
    };
    // parts is indexed by the period's value, so its order must match the periods' order.
    for (Period period : AllPeriods) {
        const GaugeParts& part = parts[Index(period)];
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* caption = new QLabel(part.caption, card);
        caption->setObjectName(QString::fromLatin1(part.captionName));
        caption->setAlignment(Qt::AlignCenter);
        // The caption's minimum width is its own text width, so a narrow card cannot clip it.
        caption->setMinimumWidth(caption->sizeHint().width());
        auto* gauge = new TGauge(card);
        gauge->setObjectName(QString::fromLatin1(part.gaugeName));
        // Each gauge's scale comes from its period; the values arrive later through showGauge.
        gauge->setMaximum(GaugeMaximum(period));
        gauge->setValue(0);
        gauge->setMinimumSize(140, 140);
        gauge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* value = new QLabel(QStringLiteral("0"), card);
        value->setObjectName(QString::fromLatin1(part.valueName));
        value->setAlignment(Qt::AlignCenter);
        auto* date = new QLabel(card);
        date->setObjectName(QString::fromLatin1(part.dateName));
        // The period's dates are the server's texts.
        date->setTextFormat(Qt::PlainText);
        value->setTextFormat(Qt::PlainText);
        date->setAlignment(Qt::AlignCenter);
        // The period's dates wrap under the gauge instead of widening the card when they arrive.
        date->setWordWrap(true);
        // An ignored horizontal policy lets the label take whatever width the column gives instead
        // of asking for its full text width; the minimum height reserves two lines.
        date->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        date->setMinimumHeight(2 * date->fontMetrics().lineSpacing());
        column->addWidget(caption);
        column->addWidget(gauge, 1);
        column->addWidget(value);
        column->addWidget(date);
        row->addLayout(column, 1);
        // The three widgets are stored by period index so that showGauge can reach them.
        m_gauge[size_t(Index(period))] = gauge;
        NemoraStyle::SetKind(value, NemoraStyle::Kind::Value);
        m_gaugeValue[size_t(Index(period))] = value;
        m_gaugeDate[size_t(Index(period))] = date;
    }
    return card;
}

QWidget* TfrmContorStatus::buildDetails()
{
    // Kept as a member because FormShow disables it and each refresh that finds a meter enables it
    // again.
    m_pnlDetailes = NemoraStyle::Card(this, QStringLiteral("pnlDetailes"));
    auto* column = new QVBoxLayout(m_pnlDetailes);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    // Views, charts, date filter and average.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    m_viewButton[0] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("btnShowDaily"), NemoraGlyph::Day, T::DailyViewHint);
    m_viewButton[1] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton2"), NemoraGlyph::Week, T::WeeklyViewHint);
    m_viewButton[2] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton3"), NemoraGlyph::Month, T::MonthlyViewHint);
    m_viewButtons = new QButtonGroup(this);
    // Exclusive checking unchecks the other two buttons; switchView checks the right one even when
    // the view changes in code.
    m_viewButtons->setExclusive(true);
    for (QToolButton* button : m_viewButton) {
        button->setCheckable(true);
        button->setIconSize(QSize(26, 26));
        button->setMinimumSize(40, 36);
        m_viewButtons->addButton(button);
        bar->addWidget(button);
    }
    bar->addSpacing(10);
    m_btnLineChart = NemoraStyle::Button(m_pnlDetailes, QStringLiteral("AdvSmoothButton4"), T::LineChartCaption);
        m_btnPieChart = NemoraStyle::Button(m_pnlDetailes, QStringLiteral("AdvSmoothButton1"), T::PieChartCaption);
        bar->addWidget(m_btnLineChart);
    bar->addWidget(m_btnPieChart);
    bar->addStretch(1);

    m_edtFromDate = new TSolarDateEdit(m_pnlDetailes);
    m_edtFromDate->setObjectName(QStringLiteral("edtFromDate"));
    m_edtFromDate->setMinimumWidth(130);
    m_edtToDate = new TSolarDateEdit(m_pnlDetailes);
    m_edtToDate->setObjectName(QStringLiteral("edtToDate"));
    m_edtToDate->setMinimumWidth(130);
    m_btnApplyFilter = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton12"), NemoraGlyph::Filter);
    m_btnClearFilter = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton13"), NemoraGlyph::ClearFilter);
    bar->addWidget(CaptionLabel(m_pnlDetailes, T::FromDateLabel, "lblFromDate"));
    bar->addWidget(m_edtFromDate);
    bar->addWidget(CaptionLabel(m_pnlDetailes, T::ToDateLabel, "lblToDate"));
    bar->addWidget(m_edtToDate);
    bar->addWidget(m_btnApplyFilter);
    bar->addWidget(m_btnClearFilter);
    bar->addSpacing(14);

    m_lblCaptionAvarage = new QLabel(T::AverageCaption, m_pnlDetailes);
    m_lblCaptionAvarage->setObjectName(QStringLiteral("lblCaptionAvarage"));
    m_lblAvrage = new QLabel(QStringLiteral("0"), m_pnlDetailes);
    m_lblAvrage->setObjectName(QStringLiteral("lblAvrage"));
    NemoraStyle::SetKind(m_lblAvrage, NemoraStyle::Kind::Value);
    m_lblAvrage->setMinimumWidth(90);
    bar->addWidget(m_lblCaptionAvarage);
    bar->addWidget(m_lblAvrage);
    column->addLayout(bar);

    // The grid of the current view.
    m_grd->setParent(m_pnlDetailes);
    m_grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grd->setAlternatingRowColors(true);
    m_grd->verticalHeader()->setVisible(true);
    m_grd->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grd->setMinimumHeight(180);
    column->addWidget(m_grd, 1);

    // Export, report, count and row navigation.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    m_btnExport = NemoraStyle::Button(m_pnlDetailes, QStringLiteral("AdvSmoothButton7"), T::ExportCaption);
        m_btnPreview = NemoraStyle::Button(m_pnlDetailes, QStringLiteral("AdvSmoothButton8"), T::PreviewCaption);
        bottom->addWidget(m_btnExport);
    bottom->addWidget(m_btnPreview);
    bottom->addStretch(1);
    m_lblCount = new QLabel(m_pnlDetailes);
    m_lblCount->setObjectName(QStringLiteral("lblCount"));
    bottom->addWidget(m_lblCount);
    bottom->addStretch(1);
    m_nav[0] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton10"), NemoraGlyph::First, T::FirstRowHint);
    m_nav[1] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton6"), NemoraGlyph::Previous, T::PreviousRowHint);
    m_nav[2] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton11"), NemoraGlyph::Next, T::NextRowHint);
    m_nav[3] = NemoraStyle::GlyphButton(m_pnlDetailes, QStringLiteral("AdvSmoothButton9"), NemoraGlyph::Last, T::LastRowHint);
    for (QToolButton* button : m_nav)
        bottom->addWidget(button);
    column->addLayout(bottom);

    // All four text buttons share one height and the hand cursor.
    for (QPushButton* button : {m_btnLineChart, m_btnPieChart, m_btnExport, m_btnPreview}) {
        button->setMinimumHeight(34);
        button->setCursor(Qt::PointingHandCursor);
    }

    connect(m_viewButton[0], &QToolButton::clicked, this, &TfrmContorStatus::btnShowDailyClick);
    connect(m_viewButton[1], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton2Click);
    connect(m_viewButton[2], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton3Click);
    connect(m_btnLineChart, &QPushButton::clicked, this, &TfrmContorStatus::AdvSmoothButton4Click);
    connect(m_btnPieChart, &QPushButton::clicked, this, &TfrmContorStatus::AdvSmoothButton1Click);
    connect(m_btnApplyFilter, &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton12Click);
    connect(m_btnClearFilter, &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton13Click);
    // Leaving a date box only tidies its text; the filter applies when the filter button is
    // pressed.
    connect(m_edtFromDate, &TSolarDateEdit::editingFinished, this, &TfrmContorStatus::edtFromDateExit);
    connect(m_edtToDate, &TSolarDateEdit::editingFinished, this, &TfrmContorStatus::edtToDateExit);
    connect(m_btnExport, &QPushButton::clicked, this, &TfrmContorStatus::AdvSmoothButton7Click);
    connect(m_btnPreview, &QPushButton::clicked, this, &TfrmContorStatus::AdvSmoothButton8Click);
    connect(m_nav[0], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton10Click);
    connect(m_nav[1], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton6Click);
    connect(m_nav[2], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton11Click);
    connect(m_nav[3], &QToolButton::clicked, this, &TfrmContorStatus::AdvSmoothButton9Click);
    return m_pnlDetailes;
}

void TfrmContorStatus::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only; later shows of the screen do nothing here.
    if (!m_formShown) {
        m_formShown = true;
        FormShow();
    }
}

void TfrmContorStatus::FormShow()
{
    // Until a refresh names a meter there is nothing to view, filter or export.
    m_pnlDetailes->setEnabled(false);
}

// --- meter choice and refresh ------------------------------------------------------------------

void TfrmContorStatus::applyMeterChoiceRule()
{
    const bool bySerial = m_rbSerial->isChecked();
    const bool byContract = m_rbContractNo->isChecked();
    m_edtSerial->setEnabled(bySerial);
    m_btnSerialSelected->setEnabled(bySerial);
    m_btnContractSelected->setEnabled(byContract);
    m_edtContractNo->setEnabled(byContract);
    // The box of the choice not taken is emptied, so each choice starts from its own box alone.
    if (bySerial)
        m_edtContractNo->clear();
    else if (byContract)
        m_edtSerial->clear();
}

void TfrmContorStatus::rbSerialClick()
{
    applyMeterChoiceRule();
}

void TfrmContorStatus::rbContractNoClick()
{
    applyMeterChoiceRule();
}

void TfrmContorStatus::btnRefreshClick()
{
    // A refresh that starts inside another, for instance from a box shown mid-refresh, returns
    // before the guard below is armed, so it changes neither the stamp nor the timer.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // beginUpdate is paired with endUpdate in the guard, so the grid is released on every exit
    // path.
    m_grd->beginUpdate();
    // However the sequence ends (a reader may raise), the refresh is stamped and the timer
    // follows the check box.
    auto finish = ScopeGuard([this] {
        m_grd->endUpdate();
        m_refreshing = false;
        m_lblUpdated->setText(UpdatedText(DateProc::TodaySolar(), DateProc::NowHourMinuteSecond()));
        // From the first refresh on, whether it was made by the timer or by hand, the regular
        // interval applies.
        m_tmr->setInterval(RefreshIntervalMs);
        chkOnlineClick();
    });

    const std::optional<MeterKey> key =
        ChosenMeter(m_rbSerial->isChecked(), m_edtSerial->text(), m_edtContractNo->text());
    // Without a meter key the early return still runs the guard, so the stamp updates and the
    // timer follows the online box.
    if (!key)
        return;
    // A refresh of the same meter overwrites what is shown in place; only a different key clears
    // the screen first.
    if (m_shownMeter != key) {
        // Emptied before the first call: whichever step fails, or raises on a broken reply,
        // what is left on screen belongs to the meter asked for or is empty.
        forgetShownMeter();
        m_shownMeter = key;
    }
    LoadLastReport(*key);
    // Periods load in AllPeriods order, and each gauge is reset before its own load.
    for (Period period : AllPeriods)
        LoadConsumptionList(period, *key);
    // Every refresh, including one made by the timer, returns the grid to the daily view and
    // recomputes its average and count.
    btnShowDailyClick();
    m_pnlDetailes->setEnabled(true);
    const QString today = DateProc::TodaySolar();
    // The date boxes reset to the start of the year through today, while the tables' row filters
    // stay as they were.
    m_edtFromDate->setText(YearStart(today));
    m_edtToDate->setText(today);
}

void TfrmContorStatus::tmrTimer()
{
    // A tick that arrives while a call waits (the gateway's loop keeps timers running) or while
    // a refresh shows a box would start a second, overlapping refresh.
    if (m_refreshing || (Dm && Dm->isBusy()))
        return;
    // With no data module the refresh still runs, and LoadLastReport skips its call.
    btnRefreshClick();
}

void TfrmContorStatus::chkOnlineClick()
{
    if (m_chkOnline->isChecked()) {
        // start is skipped when the timer is already active, so a running countdown is not
        // restarted.
        if (!m_tmr->isActive())
            m_tmr->start();
    } else {
        m_tmr->stop();
    }
}

void TfrmContorStatus::btnSerialSelectedClick()
{
    // The picker's serial overwrites the serial box even when it is empty, and an empty serial
    // then skips the refresh below.
    const PickedMeter picked = PickMeterRow(this);
    m_edtSerial->setText(picked.SerialNumber);
    // Picked beside the contract box, the meter is asked for by its own contract number; one
    // that has none can only be asked for by serial, and the operator is told so instead of
    // seeing nothing load.
    if (m_rbContractNo->isChecked() && !picked.SerialNumber.isEmpty()) {
        m_edtContractNo->setText(picked.ContractNo);
        if (picked.ContractNo.isEmpty()) {
            ShowInfoBox(T::NoContractNo);
            return;
        }
    }
    // In contract mode this refresh asks by the contract number just filled in, not by the serial.
    if (!m_edtSerial->text().isEmpty())
        btnRefreshClick();
}

void TfrmContorStatus::btnShowErrorClick()
{
    // The QPointer turns null if the dialog is destroyed during exec, and deleting null does
    // nothing.
    QPointer<TfrmErrorInfo> dialog = new TfrmErrorInfo(this);
    dialog->fDeviceSeial = m_edtSerial->text();
    dialog->fErrorCode = m_edtErrorCode->text();
    dialog->exec();
    delete dialog;
}

void TfrmContorStatus::forgetShownMeter()
{
    // Boxes are found by object name; a name with no matching box is skipped.
    for (const QString& name : LastReportBoxes)
        if (auto* box = findChild<QLineEdit*>(name))
            box->clear();
    for (Period period : AllPeriods) {
        // An empty GaugeReading puts the gauge, its value label and its date label back to the
        // reading's defaults.
        showGauge(period, GaugeReading{});
        // Each table keeps its date filter, as a refresh of the same meter does.
        ListCursor& cursor = m_list->ds(Index(period));
        // The cursor is closed around the clearing and reopened on the now-empty table.
        cursor.close();
        table(period).clear();
        cursor.open();
    }
    m_list->reopen();
    // The average and count are recomputed from the emptied tables.
    ShowAverage();
    showCount();
}

void TfrmContorStatus::LoadLastReport(const MeterKey& key)
{
    // With no data module the boxes are left as they are.
    if (!Dm)
        return;
    bool aResult = false;
    QString aMessage;
    const std::optional<QJsonArray> data =
        Dm->CallPostMethod(LastReportMethod(key.kind), aResult, aMessage, MeterRequestBody(key));
    // A failed call or a missing array leaves the boxes untouched, and aMessage is not shown.
    if (!aResult || !data)
        return;
    auto show = [this](const QString& name, const QString& text) {
        if (auto* box = findChild<QLineEdit*>(name))
            box->setText(text);
    };
    // From the last element to the first, so the first element is what stays on screen.
    for (qsizetype i = data->size() - 1; i >= 0; --i) {
        // ReadLastReportRow writes the row's fields into boxes by name through show and returns
        // the two values that need converting.
        const LastReportTail tail = ReadLastReportRow(data->at(i), show);
        // Percent and valve are also set for each element, so they too end with the first
        // element's values.
        ShowBatteryPercent(tail.batteryVoltage);
        m_edtSolenoidValveStatus->setText(ValveText(tail.solenoidValveStatus));
    }
}

void TfrmContorStatus::ShowBatteryPercent(double voltage)
{
    m_edtPercent->setText(BatteryPercentText(voltage));
}

// --- consumption ----------------------------------------------------------------------------------

ListTable& TfrmContorStatus::table(Period period) const
{
    return m_list->vt(Index(period));
}

std::optional<DateFilter> TfrmContorStatus::dateFilter(Period period) const
{
    const SqlCondition& condition = table(period).rowFilter();
    // Only a two-value condition is read back as a date range; no filter, or a condition of
    // another shape, gives nullopt.
    if (condition.isEmpty() || condition.values.size() != 2)
        return std::nullopt;
    return DateFilter{condition.values[0].toString(), condition.values[1].toString()};
}

ConsumptionRows TfrmContorStatus::periodRows(Period period) const
{
    // These are the rows the table's date filter leaves, used for the average and the charts.
    return ReadPeriodRows(table(period), true);
}

ConsumptionRows TfrmContorStatus::gridRows() const
{
    ConsumptionRows rows;
    // A closed cursor behind the grid yields no rows.
    ListCursor& cursor = m_list->ds();
    if (!cursor.isOpen())
        return rows;
    // Rows are read by field name in the cursor's order, so the report follows the grid's order.
    cursor.forEach([&rows](int, const RowView& row) {
        ConsumptionRow r;
        r.FromDate = row.text(QStringLiteral("FromDate"));
        r.ToDate = row.text(QStringLiteral("ToDate"));
        r.MinWentVolume = qint32(row.integer(QStringLiteral("MinWentVolume")));
        r.MaxWentVolume = qint32(row.integer(QStringLiteral("MaxWentVolume")));
        r.DataReceiveCount = row.text(QStringLiteral("DataReceiveCount"));
        rows.append(r);
    });
    return rows;
}

void TfrmContorStatus::showGauge(Period period, const GaugeReading& reading)
{
    const size_t i = size_t(Index(period));
    m_gauge[i]->setValue(reading.value);
    m_gaugeDate[i]->setText(reading.dateText);
    m_gaugeValue[i]->setText(reading.valueText);
}

void TfrmContorStatus::LoadConsumptionList(Period period, const MeterKey& key)
{
    // The gauge is reset first, so a failed or empty load leaves it empty rather than showing the
    // previous meter's reading.
    showGauge(period, GaugeReading{});
    const int index = Index(period);
    ListRequest request;
    request.method = ConsumptionMethod(period, key.kind);
    // The body is built on demand from a copy of the key.
    request.body = [key] { return MeterRequestBody(key); };
    bool aResult = false;
    QString aMessage;
    // The table is emptied first (its date filter stays), so a failed load shows no rows of
    // the meter before.
    const int rows = m_list->loadTable(index, request, aResult, aMessage);
    // On failure or zero rows the function returns with the gauge already reset; aMessage is not
    // shown here.
    if (!aResult || rows == 0)
        return;
    // The gauge reads the newest period, whatever the view's date filter hides.
    showGauge(period, GaugeReadingFor(period, ReadPeriodRows(table(period), false, 1), DateProc::TodaySolar()));
}

void TfrmContorStatus::switchView(Period period)
{
    const int index = Index(period);
    m_period = period;
    // fReportType is what the chart windows receive as their report type.
    fReportType = ReportTypeName(period);
    // The button is checked here as well, so a view changed in code (as by the refresh) shows the
    // right button.
    m_viewButton[size_t(Index(period))]->setChecked(true);
    m_list->showTable(index);
    // The average and count belong to the view, each table under its own filter.
    ShowAverage();
    m_lblCaptionAvarage->setText(AverageCaption(period));
    showCount();
}

void TfrmContorStatus::btnShowDailyClick()
{
    switchView(Period::Daily);
}

void TfrmContorStatus::AdvSmoothButton2Click()
{
    switchView(Period::Weekly);
}

void TfrmContorStatus::AdvSmoothButton3Click()
{
    switchView(Period::Monthly);
}

void TfrmContorStatus::ShowAverage()
{
    // The average covers only the filtered rows of the current period.
    m_lblAvrage->setText(AverageText(AverageConsumed(periodRows(m_period))));
}

void TfrmContorStatus::showCount()
{
    // The count is the filtered one, since the list's own row count is turned off in the config.
    m_lblCount->setText(CountText(table(m_period).filteredRowCount()));
}

void TfrmContorStatus::AdvSmoothButton12Click()
{
    // RequestDateFilter returns tidied texts for both boxes and gives a filter only for a valid
    // range; a start after the end gives none, and the error is shown.
    const DateFilterRequest request =
        RequestDateFilter(m_edtFromDate->text(), m_edtToDate->text(), DateProc::TodaySolar());
    m_edtFromDate->setText(request.fromText);
    m_edtToDate->setText(request.toText);
    if (!request.filter) {
        ShowErrorBox(T::StartAfterEndError);
        m_edtFromDate->setFocus();
        return;
    }
    // Only the current period's table gets the filter; the other two keep theirs.
    table(m_period).setRowFilter(FilterCondition(request.filter));
    // The grid is reopened under the new filter before the average and count are recomputed.
    m_list->reopen();
    ShowAverage();
    showCount();
}

void TfrmContorStatus::AdvSmoothButton13Click()
{
    const QString today = DateProc::TodaySolar();
    m_edtFromDate->setText(YearStart(today));
    m_edtToDate->setText(today);
    // This clears only the current period's filter, and the boxes go back to the start of the year
    // through today.
    table(m_period).setRowFilter({});
    m_list->reopen();
    ShowAverage();
    showCount();
}

void TfrmContorStatus::edtFromDateExit()
{
    m_edtFromDate->setText(TidySolarDateText(m_edtFromDate->text()));
}

void TfrmContorStatus::edtToDateExit()
{
    m_edtToDate->setText(TidySolarDateText(m_edtToDate->text()));
}

void TfrmContorStatus::AdvSmoothButton10Click()
{
    m_list->First();
}

void TfrmContorStatus::AdvSmoothButton6Click()
{
    m_list->Prior();
}

void TfrmContorStatus::AdvSmoothButton11Click()
{
    m_list->Next();
}

void TfrmContorStatus::AdvSmoothButton9Click()
{
    m_list->Last();
}

void TfrmContorStatus::AdvSmoothButton7Click()
{
    // Export is the ListScreen's own handler, run with the Consumed_List prefix set in the config.
    m_list->AdvSmoothButton7Click();
}

void TfrmContorStatus::AdvSmoothButton8Click()
{
    PrepareReport();
}

void TfrmContorStatus::PrepareReport()
{
    // The report lists what the grid shows, in the grid's order, under today's date and the
    // serial box (empty when the meter was asked for by contract number and not picked).
    PreviewConsumptionReport(m_edtSerial->text(), gridRows(), this);
}

void TfrmContorStatus::AdvSmoothButton4Click()
{
    // The count is the current view's filtered rows, and at 0 Open opens nothing. The window
    // receives all three periods' filtered rows as they are now, and later refreshes do not reach
    // it.
    TfrmChartLine::Open(this, fReportType, table(m_period).filteredRowCount(), periodRows(Period::Daily),
                        periodRows(Period::Weekly), periodRows(Period::Monthly));
}

void TfrmContorStatus::AdvSmoothButton1Click()
{
    // The pie window gets the same inputs as the line chart and picks its slots from them.
    TfrmChartCircle::Open(this, fReportType, table(m_period).filteredRowCount(), periodRows(Period::Daily),
                          periodRows(Period::Weekly), periodRows(Period::Monthly));
}
