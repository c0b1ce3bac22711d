/*
 * Builds the registered meters screen around a ListWindow whose request reads the two date pickers
 * at every load, so setting the pickers and calling LoadRegisteredDevices is how each period
 * change and action refreshes the list. The period card's presets fill the pickers. The action
 * buttons read the current row's SerialNumber and either post to the server through Dm or open a
 * modal dialog, then reload. The activation, type and deployment paths also move back to the same
 * serial. The current-row and refreshed signals show whichever activation button fits the row's
 * Activated flag.
 */
#include "untAllRegisterDevice.h"

#include "DateProc.h"
#include "ListWindow.h"
#include "MSGs.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "PeriodCard.h"
#include "RegisterDeviceLogic.h"
#include "RegisterDeviceTexts.h"
#include "SolarDateEdit.h"
#include "SolarPeriods.h"
#include "untDeviceType.h"
#include "untDm.h"
#include "untNewDevice.h"
#include "untSetTransferDevice.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace T = AllRegisterDeviceText;

namespace {
// The column that identifies a meter: it is read from the current row before each action and used
// to locate the meter after a reload.
const QString SerialField = QStringLiteral("SerialNumber");
}

TfrmAllRegisterDevice::TfrmAllRegisterDevice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmAllRegisterDevice"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);

    ListScreenConfig config;
    config.mode = ListMode::TableOnly;
    config.fields = RegisterDevice::RegisteredDeviceFields();
    // The body is built at each load, not here, so it sends whatever the pickers hold at that
    // moment. The picker pointers are still null at this point and are set by buildPeriod later in
    // this constructor, before the delayed first load runs.
    config.request = {Method::get_all_register_device, false, [this] {
                          return JsonBody().add("from_date", m_edtFromDate->text()).add("to_Date", m_edtToDate->text());
                      }};
    // The first load, shortly after the screen is made, is the year preset's.
    config.firstLoadDelayMs = 100;

    ListWindowParts parts;
    parts.refreshCaption = T::Refresh;
    parts.navigation = {{"btnFirst", "btnPrior", "btnNext", "btnLast"}};
    parts.previewName = QStringLiteral("btnPreview");
    parts.previewCaption = T::Preview;
    m_window = new ListWindow(std::move(config), parts, this);

    // Neither the spreadsheet nor the preview is offered for this list.
    QPushButton* excel = NemoraStyle::Button(m_window, QStringLiteral("btnExcel"), T::Excel);
    excel->setEnabled(false);
    m_window->btnPreview()->setEnabled(false);
    m_window->bottomBar()->insertWidget(0, excel);
    // The page label is found by its object name lblPage and sits after its caption at the end of
    // the bottom bar.
    auto* page = new QLabel(m_window);
    page->setObjectName(QStringLiteral("lblPage"));
    m_window->bottomBar()->addWidget(NemoraStyle::Caption(m_window, T::PageLabel, QStringLiteral("lblPageCaption")));
    m_window->bottomBar()->addWidget(page);

    // The stretch between the period card and the actions pushes the action buttons to the
    // opposite end of the toolbar.
    m_window->toolbar()->addWidget(buildPeriod());
    m_window->toolbar()->addStretch(1);
    m_window->toolbar()->addWidget(buildActions());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_window);

    // Both signals are wired because a reload can change the current row's Activated flag without
    // the current row itself changing.
    connect(list(), &ListScreen::currentRowChanged, this, &TfrmAllRegisterDevice::dsDataChange);
    connect(list(), &ListScreen::refreshed, this, &TfrmAllRegisterDevice::dsDataChange);

    // At show: the current year, loaded by the first-load timer.
    const DateProc::PeriodTexts year = DateProc::YearPeriod(DateProc::TodaySolar());
    m_edtFromDate->setText(year.from);
    m_edtToDate->setText(year.to);
}

QWidget* TfrmAllRegisterDevice::buildPeriod()
{
    // The card and its pickers belong to this screen. The pickers are kept as members because both
    // the request lambda and the presets read or write them.
    const PeriodCard period(this,
                            {{"rbToDay", T::ToDay}, {"rbToWeek", T::ToWeek}, {"rbToYear", T::ToYear},
                             {"rbToAll", T::ToAll}},
                            2, T::FromDate, T::ToDate, PeriodCard::Rows::Two);
    m_edtFromDate = period.fromDate;
    m_edtToDate = period.toDate;

    // clicked fires on every click, so clicking the preset that is already checked recomputes
    // today's period and loads again.
    connect(period.preset("rbToDay"), &QRadioButton::clicked, this, &TfrmAllRegisterDevice::rbToDayClick);
    connect(period.preset("rbToWeek"), &QRadioButton::clicked, this, &TfrmAllRegisterDevice::rbToWeekClick);
    connect(period.preset("rbToYear"), &QRadioButton::clicked, this, &TfrmAllRegisterDevice::rbToYearClick);
    connect(period.preset("rbToAll"), &QRadioButton::clicked, this, &TfrmAllRegisterDevice::rbToAllClick);
    return period.card;
}

QWidget* TfrmAllRegisterDevice::buildActions()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlActions"));
    QPushButton* add = NemoraStyle::Button(box, QStringLiteral("btnAdd"), T::Add, NemoraStyle::ButtonKind::Primary);
    QPushButton* transfer = NemoraStyle::Button(box, QStringLiteral("btnTransfer"), T::Transfer, NemoraStyle::ButtonKind::Primary);
    QPushButton* devType = NemoraStyle::Button(box, QStringLiteral("btnDevType"), T::DevType);
    m_btnActive = NemoraStyle::Button(box, QStringLiteral("btnActive"), T::Active);
    m_btnDeActive = NemoraStyle::Button(box, QStringLiteral("btnDeActive"), T::DeActive);
    QPushButton* remove = NemoraStyle::Button(box, QStringLiteral("btnDelete"), T::Delete);
    // Both stay hidden until dsDataChange sees a valid row and shows one of them.
    m_btnActive->setVisible(false);
    m_btnDeActive->setVisible(false);

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(add, 0, 0);
    grid->addWidget(transfer, 0, 1);
    grid->addWidget(devType, 0, 2);
    // The two activation buttons share one place: only one of them is ever shown.
    grid->addWidget(m_btnActive, 1, 0);
    grid->addWidget(m_btnDeActive, 1, 0);
    grid->addWidget(remove, 1, 2);

    connect(add, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnAddClick);
    connect(transfer, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnTransferClick);
    connect(devType, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnDevTypeClick);
    connect(m_btnActive, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnActiveClick);
    connect(m_btnDeActive, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnDeActiveClick);
    connect(remove, &QPushButton::clicked, this, &TfrmAllRegisterDevice::btnDeleteClick);
    return box;
}

ListScreen* TfrmAllRegisterDevice::list() const
{
    return m_window->list();
}

// Delegates to the list's refresh, which sends the request lambda's body with the pickers' current
// texts.
void TfrmAllRegisterDevice::LoadRegisteredDevices()
{
    list()->btnRefreshClick();
}

void TfrmAllRegisterDevice::btnRefreshClick()
{
    LoadRegisteredDevices();
}

void TfrmAllRegisterDevice::reloadAt(const QString& serial)
{
    LoadRegisteredDevices();
    list()->locate(SerialField, serial);
}

// Both pickers are set before the load because the request reads them only when it is sent.
void TfrmAllRegisterDevice::applyPeriod(const QString& from, const QString& to)
{
    m_edtFromDate->setText(from);
    m_edtToDate->setText(to);
    LoadRegisteredDevices();
}

void TfrmAllRegisterDevice::rbToDayClick()
{
    const DateProc::PeriodTexts period = DateProc::DayPeriod(DateProc::TodaySolar());
    applyPeriod(period.from, period.to);
}

void TfrmAllRegisterDevice::rbToWeekClick()
{
    // Named after the week, it has always offered the month.
    const DateProc::PeriodTexts period = DateProc::MonthPeriod(DateProc::TodaySolar());
    applyPeriod(period.from, period.to);
}

void TfrmAllRegisterDevice::rbToYearClick()
{
    const DateProc::PeriodTexts period = DateProc::YearPeriod(DateProc::TodaySolar());
    applyPeriod(period.from, period.to);
}

void TfrmAllRegisterDevice::rbToAllClick()
{
    // Empty texts for both pickers, so the load sends an empty from_date and an empty to_Date.
    applyPeriod(QString(), QString());
}

void TfrmAllRegisterDevice::dsDataChange()
{
    const RowView row = list()->currentRow();
    if (!row.isValid())
        return;   // an empty list keeps the buttons as they were
    // An activated row offers only deactivation, and an inactive row offers only activation.
    const bool activated = row.boolean(QStringLiteral("Activated"));
    m_btnActive->setVisible(!activated);
    m_btnDeActive->setVisible(activated);
}

// The call fills aResult and aMessage. The server's message is shown only when the result is
// false.
void TfrmAllRegisterDevice::SetDeviceActivated(const QString& serial, bool activated)
{
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(Method::set_activated_device, aResult, aMessage,
                                    JsonBody().add("serial", serial).add("activated", activated));
    if (aResult)
        ShowInfoBox(RegisterDeviceText::Done);
    else
        ShowErrorBox(aMessage);
}

void TfrmAllRegisterDevice::changeActivation(bool activated)
{
    // The question is asked before the row is read, so with no current row the user is asked and
    // then nothing is sent or reloaded.
    if (!ShowConfirmBox(activated ? T::ConfirmActivate : T::ConfirmDeactivate))
        return;
    const QString serial = list()->currentText(SerialField);
    if (serial.isEmpty())
        return;
    // The list is reloaded whatever the result, so it shows the flag the server actually holds.
    SetDeviceActivated(serial, activated);
    reloadAt(serial);
}

void TfrmAllRegisterDevice::btnActiveClick()
{
    changeActivation(true);
}

void TfrmAllRegisterDevice::btnDeActiveClick()
{
    changeActivation(false);
}

void TfrmAllRegisterDevice::btnDeleteClick()
{
    if (!ShowConfirmBox(T::ConfirmDelete))
        return;
    const QString serial = list()->currentText(SerialField);
    if (!serial.isEmpty()) {
        bool aResult = false;
        QString aMessage;
        Dm->CallPostMethodWithOutResult(Method::delete_device, aResult, aMessage, JsonBody().add("serial", serial));
    }
    // The reloaded list shows the outcome: the meter is gone or still there.
    LoadRegisteredDevices();
}

void TfrmAllRegisterDevice::btnAddClick()
{
    // The dialog gets no setup, and the list reloads however the dialog closed, with no meter to
    // move back to.
    RunModal<TfrmNewDevice>(this, [](TfrmNewDevice&) {});
    LoadRegisteredDevices();
}

void TfrmAllRegisterDevice::btnDevTypeClick()
{
    const QString serial = list()->currentText(SerialField);
    if (serial.isEmpty())
        return;
    // Both fields are set in the setup lambda, before the dialog is shown, because its first show
    // copies them into its controls.
    const bool autoValve = list()->currentRow().boolean(QStringLiteral("IsAutoValveSetting"));
    const bool saved = RunModal<TfrmDeviceType>(this, [&](TfrmDeviceType& dialog) {
        dialog.fSerialNumber = serial;
        dialog.fIsAutoValveSetting = autoValve;
    });
    // The dialog is accepted only after the server took the change, so a cancel or a failed save
    // leaves the list as it is.
    if (saved)
        reloadAt(serial);
}

TransferDeviceInfo TfrmAllRegisterDevice::currentTransferInfo() const
{
    TransferDeviceInfo info;
    const RowView row = list()->currentRow();
    // With no current row, every field stays empty and ConnectionType stays 0.
    if (!row.isValid())
        return info;
    auto text = [&row](const char* field) { return row.text(QLatin1String(field)); };
    info.Serial = text("SerialNumber");
    // DeteEng receives the listed TransferDate as it stands, a Solar text or empty. The dialog
    // turns it into Gregorian on the way out.
    info.DeteEng = text("TransferDate");
    info.OrganID = text("OrganizationCategoryID");
    info.OrganName = text("OrganName");
    info.FileNumber = text("FileNumber");
    info.ConnectionType = quint8(row.integer(QStringLiteral("ConnectionType")));
    info.CustomerName = text("CustomerName");
    info.CustomerPhone = text("CustomerPhone");
    // The grid's Address column fills CustomerAddress. The other fields keep their column's name.
    info.CustomerAddress = text("Address");
    info.SimCard = text("SimCard");
    info.Description = text("Description");
    info.Latitude = text("Latitude");
    info.Longitude = text("Longitude");
    info.ContractNo = text("ContractNo");
    info.PartNo = text("PartNo");
    info.Company = text("Company");
    info.Mobile = text("Mobile");
    info.PrivateCode = text("PrivateCode");
    info.NationalNo = text("NationalNo");
    return info;
}

void TfrmAllRegisterDevice::btnTransferClick()
{
    // The serial is checked first so that an empty list opens no dialog.
    const QString serial = list()->currentText(SerialField);
    if (serial.isEmpty())
        return;
    const TransferDeviceInfo info = currentTransferInfo();
    const bool saved = RunModal<TfrmSetTransferDevice>(this, [&](TfrmSetTransferDevice& dialog) {
        dialog.fSerialNumber = serial;
        dialog.fInputData = info;
    });
    if (saved)
        reloadAt(serial);
}
