/*
 * Shows the meters of one unit in a list screen, with a period of dates and, for an administrator,
 * a unit picker above the table. The ListWindow sends a request whose body is built when each load
 * runs, so it always carries the current date boxes and the result of requestOrganID. The period
 * presets fill both dates and reload. The unit picker stores fOrganSelectedID and reloads when a
 * unit was chosen. The contract button copies the current row into TfrmEditContractNo, and after a
 * save it reloads and reselects the same serial.
 */
#include "untMyDeviceList.h"

#include "DateProc.h"
#include "ListWindow.h"
#include "ModalDialog.h"
#include "MyDevicesTexts.h"
#include "NemoraStyle.h"
#include "PeriodCard.h"
#include "SolarDateEdit.h"
#include "untDm.h"
#include "untEditContractNo.h"
#include "untGlobals.h"
#include "untOrganisationSelect.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = MyDeviceListText;

namespace {

// The field list for the table. The entries are listed in one order, the column() numbers give
// another and keyOrder a third, so moving an entry here changes neither. NationalNo is the only
// entry without a column() call.
ListFields MyDeviceFields()
{
    return ListFields{{
        ListField::Text("SerialNumber", 15).title(T::SerialNumberTitle).column(0).key("SerialNumber"),
        ListField::Boolean("Transferred").title(T::TransferredTitle).column(4).key("Transferred"),
        ListField::Text("TransferDate", 10).title(T::TransferDateTitle).column(5).key("TransferDate"),
        ListField::Boolean("Activated").title(T::ActivatedTitle).column(3).key("Activated"),
        ListField::Text("FileNumber", 15).title(T::FileNumberTitle).column(1).key("FileNumber"),
        ListField::Text("OrganName", 150).title(T::OrganNameTitle).column(6).key("OrganName"),
        ListField::Text("Latitude", 12).title(T::LatitudeTitle).column(8).key("Latitude"),
        ListField::Text("Longitude", 12).title(T::LongitudeTitle).column(7).key("Longitude"),
        ListField::Text("ContractNo", 20).title(T::ContractNoTitle).column(2).key("ContractNo"),
        ListField::Text("PartNo", 20).title(T::PartNoTitle).column(9).key("PartNo"),
        ListField::Text("Company", 50).title(T::CompanyTitle).column(12).key("Company"),
        ListField::Text("NationalNo", 20).title(T::NationalNoTitle).key("NationalNo"),
        ListField::Text("PrivateCode", 20).title(T::PrivateCodeTitle).column(10).key("PrivateCode"),
        ListField::Text("Mobile", 20).title(T::MobileTitle).column(11).key("Mobile"),
        ListField::Text("Tell", 50).title(T::TellTitle).column(14).key("Tell"),
        ListField::Text("Address", 300).title(T::AddressTitle).column(13, Qt::AlignLeading | Qt::AlignVCenter).key("Address"),
    }}.keyOrder({"SerialNumber", "FileNumber", "OrganName", "Activated", "Transferred", "TransferDate", "Latitude",
                 "Longitude", "ContractNo", "Company", "PartNo", "PrivateCode", "NationalNo", "Mobile", "Tell",
                 "Address"});
}

}  // namespace

TfrmMyDeviceList::TfrmMyDeviceList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmMyDeviceList"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);

    QFrame* period = buildPeriodPanel();

    ListScreenConfig config;
    config.mode = ListMode::TableOnly;
    config.fields = MyDeviceFields();
    // The lambda runs when a load is made, not here, so each load sends the dates and the unit as
    // they are at that moment. For example, picking a unit and then refreshing sends the picked
    // unit.
    config.request = {Method::get_all_my_device_list, false, [this] {
                          return JsonBody()
                              .add("organ_id", requestOrganID())
                              .add("from_date", m_edtFromDate->text())
                              .add("to_Date", m_edtToDate->text());
                      }};
    // Columns 0 and 1 are named here for clipboard use; with the column() numbers above, those are
    // SerialNumber and FileNumber.
    config.clipboardColumns = {0, 1};
    config.firstLoadDelayMs = 100;
    config.exportPrefix = QStringLiteral("All_My_Device_List");

    ListWindowParts parts;
    parts.refreshHint = T::RefreshHint;
    parts.navigation = {{"btnFirst", "btnPrior", "btnNext", "btnLast"}};
    parts.previewName = QStringLiteral("btnPreview");
    parts.previewCaption = T::Preview;
    m_window = new ListWindow(std::move(config), parts, this);

    // The contract button and the admin panel go on the ListWindow's toolbar. The stretch pushes
    // the admin panel to the far end of the row.
    m_btnContract = NemoraStyle::Button(m_window, QStringLiteral("btnContract"), T::Contract,
                                        NemoraStyle::ButtonKind::Primary);
    m_btnContract->setMinimumWidth(110);
    m_window->toolbar()->addWidget(m_btnContract);
    m_window->toolbar()->addStretch(1);
    m_window->toolbar()->addWidget(buildAdminPanel(m_window));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(period);
    layout->addWidget(m_window, 1);

    connect(m_btnContract, &QPushButton::clicked, this, &TfrmMyDeviceList::btnContractClick);
    // Who may choose a unit follows whoever is logged in at each load.
    connect(list(), &ListScreen::refreshed, this, &TfrmMyDeviceList::FormShow);

    // Sets the admin panel's visibility before the first show, so a non-administrator never sees
    // it even briefly.
    FormShow();
}

QFrame* TfrmMyDeviceList::buildPeriodPanel()
{
    // PeriodCard builds the four presets and the two date pickers; the pickers are kept as members
    // because the request lambda reads them.
    const PeriodCard period(this,
                            {{"rbToDay", T::ToDay}, {"rbToWeek", T::ToWeek}, {"rbToYear", T::ToYear},
                             {"rbToAll", T::ToAll}},
                            3, T::FromDateLabel, T::ToDateLabel);
    m_edtFromDate = period.fromDate;
    m_edtToDate = period.toDate;

    connect(period.preset("rbToDay"), &QRadioButton::clicked, this, &TfrmMyDeviceList::rbToDayClick);
    connect(period.preset("rbToWeek"), &QRadioButton::clicked, this, &TfrmMyDeviceList::rbToWeekClick);
    connect(period.preset("rbToYear"), &QRadioButton::clicked, this, &TfrmMyDeviceList::rbToYearClick);
    connect(period.preset("rbToAll"), &QRadioButton::clicked, this, &TfrmMyDeviceList::rbToAllClick);
    return period.card;
}

QFrame* TfrmMyDeviceList::buildAdminPanel(QWidget* parent)
{
    // The panel is parented to the ListWindow because it sits on that window's toolbar. The name
    // box is read-only, so the unit can be set only through the picker button.
    m_pnlAdmin = new QFrame(parent);
    m_pnlAdmin->setObjectName(QStringLiteral("pnlAdmin"));
    m_edtOrganName = new QLineEdit(m_pnlAdmin);
    m_edtOrganName->setObjectName(QStringLiteral("edtOrganName"));
    m_edtOrganName->setReadOnly(true);
    m_edtOrganName->setMinimumWidth(240);
    QToolButton* reception = NemoraStyle::GlyphButton(m_pnlAdmin, QStringLiteral("btnReception"), NemoraGlyph::Pick);
    auto* row = new QHBoxLayout(m_pnlAdmin);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(NemoraStyle::Caption(m_pnlAdmin, T::OrganNameLabel, QStringLiteral("lblOrganName")));
    row->addWidget(m_edtOrganName, 1);
    row->addWidget(reception);
    connect(reception, &QToolButton::clicked, this, &TfrmMyDeviceList::btnReceptionClick);
    return m_pnlAdmin;
}

ListScreen* TfrmMyDeviceList::list() const
{
    return m_window->list();
}

ListGrid* TfrmMyDeviceList::grd() const
{
    return m_window->grd();
}

void TfrmMyDeviceList::FormShow()
{
    m_pnlAdmin->setVisible(CurrentUser.IsAdmin);
}

// Only an administrator's choice counts. For example, a non-administrator who still has an old
// fOrganSelectedID loads their own CurrentUser.OrganID, and so does an administrator who has
// chosen nothing.
QString TfrmMyDeviceList::requestOrganID() const
{
    if (CurrentUser.IsAdmin && !fOrganSelectedID.isEmpty())
        return fOrganSelectedID;
    return CurrentUser.OrganID;
}

void TfrmMyDeviceList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmMyDeviceList::btnRefreshClick()
{
    list()->btnRefreshClick();
}

// Both dates are written before the refresh, so the reload's request body reads the new period.
void TfrmMyDeviceList::applyPeriod(const DateProc::PeriodTexts& period)
{
    m_edtFromDate->setText(period.from);
    m_edtToDate->setText(period.to);
    btnRefreshClick();
}

void TfrmMyDeviceList::rbToDayClick()
{
    applyPeriod(DateProc::DayPeriod(DateProc::TodaySolar()));
}

void TfrmMyDeviceList::rbToWeekClick()
{
    applyPeriod(DateProc::MonthPeriod(DateProc::TodaySolar()));
}

void TfrmMyDeviceList::rbToYearClick()
{
    applyPeriod(DateProc::YearPeriod(DateProc::TodaySolar()));
}

void TfrmMyDeviceList::rbToAllClick()
{
    // An empty PeriodTexts leaves both date boxes empty, so the request is sent with no date
    // limits.
    applyPeriod({});   // no period: both dates empty
}

void TfrmMyDeviceList::btnReceptionClick()
{
    // The choice is stored as returned, even when it is empty. An empty ID makes requestOrganID
    // fall back to the user's own unit, but only a non-empty one triggers a reload here.
    const OrganisationChoice unit = SelectOrganisation(this);
    fOrganSelectedID = unit.ID;
    m_edtOrganName->setText(unit.Name);
    if (!unit.ID.isEmpty())
        btnRefreshClick();
}

void TfrmMyDeviceList::btnContractClick()
{
    ListScreen* devices = list();
    // The serial identifies the row; when it is empty, no dialog opens.
    const QString serial = devices->currentText(QStringLiteral("SerialNumber"));
    if (serial.isEmpty())
        return;
    // The lambda fills the dialog's f-fields from the current row before the dialog shows; the
    // dialog reads them on its first show. RunModal's result is true only when the dialog closed
    // with the OK result.
    const bool saved = RunModal<TfrmEditContractNo>(this, [devices, &serial](TfrmEditContractNo& dialog) {
        auto field = [devices](const char* name) { return devices->currentText(QLatin1String(name)); };
        dialog.fSerialNumber = serial;
        dialog.fContractNo = field("ContractNo");
        dialog.fCompany = field("Company");
        dialog.fNationalNo = field("NationalNo");
        dialog.fMobile = field("Mobile");
        dialog.fPartNo = field("PartNo");
        dialog.fPrivateCode = field("PrivateCode");
        dialog.fTell = field("Tell");
        dialog.fAddress = field("Address");
    });
    if (!saved)
        return;
    btnRefreshClick();
    // The reload can change the order and position of rows, so the meter is found again by its
    // serial rather than by row.
    devices->locate(QStringLiteral("SerialNumber"), serial);
}
