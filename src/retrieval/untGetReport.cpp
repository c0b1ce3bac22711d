/*
 * Builds the data retrieval screen: a period card, a filter card and a ListWindow that loads and
 * pages meter logs. The ListWindow gets a conditions callback that reads the filter controls
 * afresh each time it is called, turns them into lines through BuildFilterLines and reports each
 * rejected number in an error box. Its request's method follows the report kind, while the body
 * reads the user and the dates at load time. Presets and Clear write the date boxes from today's
 * solar date, and the organisation picker sets the shown name and m_fOrganSelectedCode together.
 * Double-clicking a nonzero ErrorCode cell opens the error dialog.
 */
#include "untGetReport.h"

#include "DateProc.h"
#include "GetReportLogic.h"
#include "ListGrid.h"
#include "ListWindow.h"
#include "MSGs.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "PeriodCard.h"
#include "RetrievalTexts.h"
#include "SolarDateEdit.h"
#include "untDeviceSelected.h"
#include "untErrorInfo.h"
#include "untGlobals.h"
#include "untOrganisationSelect.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

using namespace GetReport;
namespace T = GetReportText;

namespace {

// A filter's caption without its colon, as the error box names it.
QString FilterName(const QString& caption)
{
    // Works on a copy; a caption without a trailing colon is only trimmed.
    QString name = caption;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // Trimming after the chop also drops the blank before the colon, so a caption ending in a
    // blank and a colon yields the bare name.
    return name.trimmed();
}

}  // namespace

TfrmGetReport::TfrmGetReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmGetReport"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);

    // The order is required: buildList connects m_rbGetAllData from the period panel and adds
    // m_pnlChoice and the edit boxes from the filter panel, so it must run after both.
    QWidget* period = buildPeriodPanel();
    QWidget* filters = buildFilterPanel();
    buildList();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(period);
    layout->addWidget(filters);
    // Stretch 1 gives the list all spare height; the two cards keep their natural size.
    layout->addWidget(m_window, 1);

    // Runs last, once every control exists: it fills the dates with the current week and sets the
    // user's own organisation, which the request body and the conditions read.
    formShow();
}

ListScreen* TfrmGetReport::list() const
{
    return m_window->list();
}

ListGrid* TfrmGetReport::grd() const
{
    return m_window->grd();
}

QWidget* TfrmGetReport::buildPeriodPanel()
{
    const PeriodCard period(this,
                            {{"rbToDay", T::ToDay}, {"rbToWeek", T::ToWeek}, {"rbToMonth", T::ToMonth},
                             {"cxRadioButton1", T::Period}},
                            1, T::FromDate, T::ToDate);
    QFrame* card = period.card;
    m_rbToDay = period.preset("rbToDay");
    m_rbToWeek = period.preset("rbToWeek");
    m_rbToMonth = period.preset("rbToMonth");
    // Kept local rather than as a member: it is disabled, and its only connection is to the month
    // preset at 841.
    QRadioButton* cxRadioButton1 = period.preset("cxRadioButton1");
    m_edtFromDate = period.fromDate;
    m_edtToDate = period.toDate;

    auto* ComboBox1 = new QComboBox(card);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(T::PeriodItems);
    // Starts at PeriodItemAtStart, the fifth item.
    ComboBox1->setCurrentIndex(T::PeriodItemAtStart);
    // Kept for its place on the screen: the periods it names have no meaning any more.
    cxRadioButton1->setEnabled(false);
    ComboBox1->setEnabled(false);
    period.afterPresets->addWidget(ComboBox1);

    auto radio = [card](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, card);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    m_rbGetAllData = radio("rbGetAllData", T::GetAllData);
    m_rbGetLastData = radio("rbGetLastData", T::GetLastData);
    // The group makes the two report kinds exclusive of each other only, whatever other radio
    // buttons share the card.
    auto* kinds = new QButtonGroup(card);
    kinds->addButton(m_rbGetAllData);
    kinds->addButton(m_rbGetLastData);
    // All data is the default; it must be checked before buildList calls updateRequest, which
    // reads it.
    m_rbGetAllData->setChecked(true);
    period.afterDates->addWidget(m_rbGetAllData);
    period.afterDates->addWidget(m_rbGetLastData);

    // The presets only write the date boxes; the list is not reloaded until a refresh.
    connect(m_rbToDay, &QRadioButton::clicked, this, &TfrmGetReport::rbToDayClick);
    connect(m_rbToWeek, &QRadioButton::clicked, this, &TfrmGetReport::rbToWeekClick);
    connect(m_rbToMonth, &QRadioButton::clicked, this, &TfrmGetReport::rbToMonthClick);
    connect(cxRadioButton1, &QRadioButton::clicked, this, &TfrmGetReport::rbToMonthClick);
    return card;
}

QComboBox* TfrmGetReport::operatorList(QWidget* parent, const char* name)
{
    // Editable with NoInsert: typed text is never added as an item, but currentText returns it,
    // and it is handed unchanged to BuildFilterLines.
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(T::OperatorItems);
    list->setCurrentIndex(0);
    list->setToolTip(T::OperatorHint);
    return list;
}

// Only whole-number boxes get a validator; the other boxes accept any text, and BuildFilterLines
// later rejects what is not a number and names the filter in an error box.
QLineEdit* TfrmGetReport::numberBox(QWidget* parent, const char* name, bool wholeOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setLayoutDirection(Qt::LeftToRight);
    box->setFixedWidth(80);
    if (wholeOnly)
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(TypedNumberPattern(true)), box));
    return box;
}

QWidget* TfrmGetReport::buildFilterPanel()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlFilter"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    m_edtOrganName = new QLineEdit(card);
    m_edtOrganName->setObjectName(QStringLiteral("edtOrganName"));
    m_edtOrganName->setReadOnly(true);   // only the unit picker sets it, with the code that goes with it
    // Its tooltip is the organisation caption without the colon.
    QToolButton* pickUnit =
        NemoraStyle::GlyphButton(card, QStringLiteral("AdvSmoothButton3"), NemoraGlyph::Pick, FilterName(T::OrganName));
    m_edtSerialNumber = new QLineEdit(card);
    m_edtSerialNumber->setObjectName(QStringLiteral("edtSerialNumber"));
    m_edtSerialNumber->setLayoutDirection(Qt::LeftToRight);
    QToolButton* pickMeter =
        NemoraStyle::GlyphButton(card, QStringLiteral("btnReception"), NemoraGlyph::Pick, FilterName(T::SerialNumber));

    // Work hours and days since the last report take whole numbers only; voltage and temperature
    // are free. This matches the true/false flags in the conditions at 955.
    m_cmbBatteryVoltageCondition = operatorList(card, "cmbBatteryVoltageCondition");
    m_edtBatteryVoltage = numberBox(card, "edtBatteryVoltage", false);
    m_cmbWorkHoursCondition = operatorList(card, "cmbWorkHoursCondition");
    m_edtWorkHours = numberBox(card, "edtWorkHours", true);
    m_cmbFluidTemperatureCondition = operatorList(card, "cmbFluidTemperatureCondition");
    m_edtFluidTemperature = numberBox(card, "edtFluidTemperature", false);
    m_cmbPastFewDaysCondition = operatorList(card, "cmbPastFewDaysCondition");
    m_edtPastFewDays = numberBox(card, "edtPastFewDays", true);

    auto check = [card](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, card);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(true);
        return box;
    };
    m_chkIsError = check("chkIsError", T::IsError);
    m_chkUnError = check("chkUnError", T::UnError);
    m_chkOpen = check("chkOpen", T::Open);
    m_chkClose = check("chkClose", T::Close);

    // Two groups of four columns (caption, operator, box, unit), then the check boxes.
    auto caption = [card](const QString& text) { return NemoraStyle::Caption(card, text); };
    // Column base c = group * 5: group 0 fills columns 0–3 and group 1 fills 5–8. Columns 4 and 9
    // are left as 24‑pixel gaps, the check boxes take 10 and 11, and column 12 stretches to take
    // the spare width.
    auto place = [&](int row, int group, const QString& text, QComboBox* list, QLineEdit* box, const QString& unit) {
        const int c = group * 5;
        grid->addWidget(caption(text), row, c);
        grid->addWidget(list, row, c + 1);
        grid->addWidget(box, row, c + 2);
        grid->addWidget(caption(unit), row, c + 3);
    };
    // The unit and the serial sit in the list's toolbar, beside the buttons that act on them.
    m_pnlChoice = new QHBoxLayout;
    m_pnlChoice->setSpacing(6);
    m_pnlChoice->addSpacing(16);
    m_pnlChoice->addWidget(NemoraStyle::Caption(this, T::OrganName, QStringLiteral("lblOrganName")));
    m_pnlChoice->addWidget(m_edtOrganName);
    m_pnlChoice->addWidget(pickUnit);
    m_pnlChoice->addSpacing(16);
    m_pnlChoice->addWidget(NemoraStyle::Caption(this, T::SerialNumber, QStringLiteral("lblSerialNumber")));
    m_pnlChoice->addWidget(m_edtSerialNumber);
    m_pnlChoice->addWidget(pickMeter);
    m_edtOrganName->setMinimumWidth(220);
    m_edtSerialNumber->setMinimumWidth(150);
    place(0, 0, T::BatteryVoltage, m_cmbBatteryVoltageCondition, m_edtBatteryVoltage, T::BatteryVoltageUnit);
    place(0, 1, T::WorkHours, m_cmbWorkHoursCondition, m_edtWorkHours, T::WorkHoursUnit);
    place(1, 0, T::FluidTemperature, m_cmbFluidTemperatureCondition, m_edtFluidTemperature, T::FluidTemperatureUnit);
    place(1, 1, T::PastFewDays, m_cmbPastFewDaysCondition, m_edtPastFewDays, T::PastFewDaysUnit);
    grid->setColumnMinimumWidth(4, 24);
    grid->setColumnMinimumWidth(9, 24);
    grid->addWidget(m_chkIsError, 0, 10);
    grid->addWidget(m_chkUnError, 1, 10);
    grid->addWidget(m_chkOpen, 0, 11);
    grid->addWidget(m_chkClose, 1, 11);
    grid->setColumnStretch(12, 1);

    connect(pickUnit, &QToolButton::clicked, this, &TfrmGetReport::AdvSmoothButton3Click);
    connect(pickMeter, &QToolButton::clicked, this, &TfrmGetReport::btnReceptionClick);
    return card;
}

void TfrmGetReport::buildList()
{
    ListScreenConfig config;
    config.mode = ListMode::QueryBacked;
    config.fields = ReportFields();
    // Called whenever the list builds its query, so it always sees the controls' current values;
    // state.organCode is the code set with the shown organisation name.
    config.conditions = [this] {
        FilterState state;
        state.serial = m_edtSerialNumber->text();
        state.organCode = m_fOrganSelectedCode;
        // Each entry gives the field, the name for the error box, the operator text, the value
        // text, and whether the value must be a whole number.
        state.numeric = {
            {QStringLiteral("BatteryVoltage"), FilterName(T::BatteryVoltage), m_cmbBatteryVoltageCondition->currentText(),
             m_edtBatteryVoltage->text(), false},
            {QStringLiteral("WorkHours"), FilterName(T::WorkHours), m_cmbWorkHoursCondition->currentText(),
             m_edtWorkHours->text(), true},
            {QStringLiteral("FluidTemperature"), FilterName(T::FluidTemperature),
             m_cmbFluidTemperatureCondition->currentText(), m_edtFluidTemperature->text(), false},
            {QStringLiteral("PastFewDays"), FilterName(T::PastFewDays), m_cmbPastFewDaysCondition->currentText(),
             m_edtPastFewDays->text(), true},
        };
        state.isError = m_chkIsError->isChecked();
        state.unError = m_chkUnError->isChecked();
        state.open = m_chkOpen->isChecked();
        state.close = m_chkClose->isChecked();
        // Rejected filters are left out of the returned lines.
        FilterLines built = BuildFilterLines(state);
        // Said at once: a filter left out without a word would look like rows that match it.
        for (const QString& name : built.rejected)
            ShowErrorBox(T::NotANumber + name);
        return built.lines;
    };
    config.clipboardColumns = {3, 20};
    config.firstLoadDelayMs = 500;
    config.exportPrefix = QStringLiteral("All_Device_Logs");

    ListWindowParts parts;
    parts.refreshCaption = T::Refresh;
    parts.navigation = {{"AdvSmoothButton1", "AdvSmoothButton4", "AdvSmoothButton2", "AdvSmoothButton9"}};
    parts.previewName = QStringLiteral("AdvSmoothButton8");
    parts.previewCaption = T::Preview;
    m_window = new ListWindow(std::move(config), parts, this);


    // The method follows the report kind; the body reads the period when the load runs.
    connect(m_rbGetAllData, &QRadioButton::toggled, this, &TfrmGetReport::updateRequest);
    // Called once here to set the first request, because toggled fires only on a change. After
    // that, it fires whenever either kind button is picked, since picking one unchecks the other.
    updateRequest();

    // This screen's hints write "بعدی" with one blank.
    const std::array<std::pair<const char*, QString>, 4> hints{{{"AdvSmoothButton1", T::FirstRowHint},
                                                                {"AdvSmoothButton4", T::PriorRowHint},
                                                                {"AdvSmoothButton2", T::NextRowHint},
                                                                {"AdvSmoothButton9", T::LastRowHint}}};
    // Buttons are looked up by object name; a name that is not found is skipped.
    for (const auto& [name, hint] : hints)
        if (auto* button = m_window->findChild<QToolButton*>(QLatin1String(name)))
            button->setToolTip(hint);

    QPushButton* btnClear = NemoraStyle::Button(m_window, QStringLiteral("btnClear"), T::Clear);
    QPushButton* btnFilterClean = NemoraStyle::Button(m_window, QStringLiteral("btnFilterClean"), T::FilterClean);
    m_window->toolbar()->addWidget(btnClear);
    m_window->toolbar()->addWidget(btnFilterClean);
    m_window->toolbar()->addLayout(m_pnlChoice);
    m_window->toolbar()->addStretch(1);
    connect(btnClear, &QPushButton::clicked, this, &TfrmGetReport::btnClearClick);
    connect(btnFilterClean, &QPushButton::clicked, this, &TfrmGetReport::btnFilterCleanClick);

    auto* lblPage = new QLabel(m_window);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    // Inserts before the bar's last four items. If the bar has n items, the caption goes to n‑4
    // and the count becomes n+1, so the page label at count()-4 = n‑3 lands right after the
    // caption.
    m_window->bottomBar()->insertWidget(m_window->bottomBar()->count() - 4,
                                        NemoraStyle::Caption(m_window, T::PageCaption, QStringLiteral("lblPageCaption")));
    m_window->bottomBar()->insertWidget(m_window->bottomBar()->count() - 4, lblPage);

    connect(grd(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { grdDblClick(index.row(), index.column()); });
}

void TfrmGetReport::formShow()
{
    // The week is the starting period.
    rbToWeekClick();
    // By default the list is limited to the user's own organisation code.
    m_fOrganSelectedCode = CurrentUser.Code;
    m_edtOrganName->setText(CurrentUser.OrganName);
}

void TfrmGetReport::updateRequest()
{
    const bool allData = m_rbGetAllData->isChecked();
    // Built with an empty user and empty dates only to fix the method; the body lambda replaces it
    // and reads the user and both date boxes when each load runs, so later date edits apply
    // without calling this again.
    ListRequest request = ReportRequest(allData, QString(), QString(), QString());
    request.body = [this, allData] {
        return ReportRequest(allData, CurrentUser.UserID, m_edtFromDate->text(), m_edtToDate->text()).body();
    };
    list()->setRequest(std::move(request));
}

void TfrmGetReport::btnRefreshClick()
{
    list()->btnRefreshClick();
}

// Resets to the current month, not to the week set on opening, then reloads.
void TfrmGetReport::btnClearClick()
{
    const PeriodTexts month = MonthPeriod(DateProc::TodaySolar());
    m_edtFromDate->setText(month.from);
    m_edtToDate->setText(month.to);
    for (QLineEdit* box : {m_edtBatteryVoltage, m_edtWorkHours, m_edtFluidTemperature, m_edtPastFewDays})
        box->clear();
    for (QComboBox* list :
         {m_cmbBatteryVoltageCondition, m_cmbWorkHoursCondition, m_cmbFluidTemperatureCondition, m_cmbPastFewDaysCondition}) {
        // Both the index and the edit text are set, because an editable combo can show typed text
        // that differs from its current item.
        list->setCurrentIndex(0);
        list->setEditText(T::GreaterOrEqual);
    }
    for (QCheckBox* box : {m_chkIsError, m_chkUnError, m_chkOpen, m_chkClose})
        box->setChecked(true);
    m_edtOrganName->setText(CurrentUser.OrganName);
    m_fOrganSelectedCode = CurrentUser.Code;
    m_edtSerialNumber->clear();
    btnRefreshClick();
}

void TfrmGetReport::btnFilterCleanClick()
{
    // Only the grid's column filters are cleared; no reload is asked for here.
    grd()->clearColumnFilters();
}

void TfrmGetReport::btnReceptionClick()
{
    // The box is set even to an empty result, which clears an earlier serial, but only a non-empty
    // serial triggers a reload.
    const QString serial = PickMeter(this);
    m_edtSerialNumber->setText(serial);
    if (!serial.isEmpty())
        btnRefreshClick();
}

void TfrmGetReport::AdvSmoothButton3Click()
{
    // Code and name are always taken together from the picker's result, so the conditions use the
    // code that matches the name shown. No reload follows.
    const OrganisationChoice unit = SelectOrganisation(this);
    m_fOrganSelectedCode = unit.Code;
    m_edtOrganName->setText(unit.Name);
}

void TfrmGetReport::rbToDayClick()
{
    const PeriodTexts day = DayPeriod(DateProc::TodaySolar());
    m_edtFromDate->setText(day.from);
    m_edtToDate->setText(day.to);
}

void TfrmGetReport::rbToWeekClick()
{
    // The week is computed from today's solar date text and the current calendar date.
    const PeriodTexts week = WeekPeriod(DateProc::TodaySolar(), DateProc::CurrentDateTime().date());
    m_edtFromDate->setText(week.from);
    m_edtToDate->setText(week.to);
}

void TfrmGetReport::rbToMonthClick()
{
    const PeriodTexts month = MonthPeriod(DateProc::TodaySolar());
    m_edtFromDate->setText(month.from);
    m_edtToDate->setText(month.to);
}

void TfrmGetReport::grdDblClick(int row, int column)
{
    Q_UNUSED(row);
    ListScreen* screen = list();
    // Only a double-click on the ErrorCode column counts; a column outside the list's columns is
    // ignored.
    if (column < 0 || column >= screen->columns().count() || screen->columns().fieldName(column) != QLatin1String("ErrorCode"))
        return;
    if (grd()->rowCount() == 0)
        return;
    const QString code = screen->currentText(QStringLiteral("ErrorCode"));
    // These three exact spellings count as no error. For example, " 0" returns here, while "12"
    // goes on to open the dialog.
    if (code == QLatin1String("0") || code == QLatin1String(" 0") || code == QLatin1String("0 "))
        return;
    const QString serial = screen->currentText(QStringLiteral("Serial"));
    // The dialog gets the current row's serial and error code through the callback that RunModal
    // is given.
    RunModal<TfrmErrorInfo>(this, [&](TfrmErrorInfo& dialog) {
        dialog.fDeviceSeial = serial;
        dialog.fErrorCode = code;
    });
}
