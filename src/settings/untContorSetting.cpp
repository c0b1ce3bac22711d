/*
 * Shows the device settings of the current user in a query-backed list. A filter card turns the
 * checked radio and its input into SQL conditions, which the list fetches on every load. Rows
 * whose requested valve state differs from the reported one are tinted as pending. updateButtons
 * shows either the auto-valve button or the add and history buttons, based on the current row's
 * IsAutoValveSetting flag, and reruns on every row change and refresh. Add and auto-valve open
 * modal dialogs and refresh the list when they return saved or accepted.
 */
#include "untContorSetting.h"
#include "DialogParts.h"

#include "ListWindow.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "SettingsLogic.h"
#include "SettingsTexts.h"
#include "untAutoValveSetting.h"
#include "untDeviceSettingHistory.h"
#include "untDm.h"
#include "untGlobals.h"
#include "untNewContorSetting.h"
#include "untOrganisationSelect.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = ContorSettingText;

namespace {

// Reads the named column of a row as text.
QString Field(const RowView& row, const char* name)
{
    return row.text(QLatin1String(name));
}

// Fields given a column() are shown at that index. The others are read without a column. keyOrder
// lists all 21 keys, with Mobile, PartNo and PrivateCode in the reverse of their field order.
ListFields SettingFields()
{
    // Builds a display function for any column name, so SolenoidValve and SolenoidValveStatus
    // share the same text conversion.
    auto valve = [](const char* name) {
        return [name](const RowView& row) { return Settings::ValveSettingText(Field(row, name)); };
    };
    return ListFields{{
        ListField::Text("CreateShamsiDate", 10).title(T::CreateDateTitle).column(8).key("CreateShamsiDate").display([](const RowView& row) {
            return Settings::CreateDateText(Field(row, "CreateShamsiDate"), Field(row, "CreateTime"));
        }),
        ListField::Text("CreateTime", 10).key("CreateTime"),
        ListField::Text("DeviceSerial", 15).title(T::SerialTitle).column(0).key("DeviceSerial"),
        ListField::Text("FileNumber", 15).title(T::FileNumberTitle).column(1).key("FileNumber"),
        ListField::SmallInt("OpennessPercent").key("OpennessPercent", ReadAs::Integer),
        ListField::SmallInt("OpenPortTime").key("OpenPortTime", ReadAs::Integer),
        ListField::Text("OrganCode", 100).key("OrganCode"),
        ListField::Text("OrganName", 150).title(T::OrganNameTitle).column(3).key("OrganName"),
        ListField::Integer("SendDataTime").title(T::SendDataTimeTitle).column(7).key("SendDataTime").display([](const RowView& row) {
            return Settings::SendDataTimeText(row.integer(QStringLiteral("SendDataTime")));
        }),
        ListField::Text("ServerAddress", 25).key("ServerAddress"),
        ListField::Text("SolenoidValve", 2).title(T::ValveSettingTitle).column(6).key("SolenoidValve").transform(RemoveBlanks)
            .display(valve("SolenoidValve")),
        ListField::LargeInt("PastFewDays").title(T::PastFewDaysTitle).column(4).key("PastFewDays", ReadAs::Integer).display([](const RowView& row) {
            return Settings::PastFewDaysText(row.integer(QStringLiteral("PastFewDays")));
        }),
        ListField::Text("SolenoidValveStatus", 2).title(T::ValveStatusTitle).column(5).key("SolenoidValveStatus")
            .display(valve("SolenoidValveStatus")),
        ListField::Boolean("Sended").title(T::SendedTitle).column(9).key("Sended").display([](const RowView& row) {
            return Settings::PendingSendText(row.boolean(QStringLiteral("Sended")));
        }),
        ListField::Text("ContractNo", 20).title(T::ContractNoTitle).column(2).key("ContractNo"),
        ListField::Text("Company", 50).key("Company"),
        ListField::Text("NationalNo", 20).key("NationalNo"),
        ListField::Text("PrivateCode", 20).title(T::PrivateCodeTitle).column(11).key("PrivateCode"),
        ListField::Text("PartNo", 20).title(T::PartNoTitle).column(10).key("PartNo"),
        ListField::Text("Mobile", 20).title(T::MobileTitle).column(12).key("Mobile"),
        ListField::Boolean("IsAutoValveSetting").key("IsAutoValveSetting"),
    }}.keyOrder({"CreateShamsiDate", "CreateTime", "DeviceSerial", "FileNumber", "OpennessPercent", "OpenPortTime",
                 "OrganCode", "OrganName", "SendDataTime", "ServerAddress", "SolenoidValve", "PastFewDays",
                 "SolenoidValveStatus", "Sended", "ContractNo", "Company", "NationalNo", "Mobile", "PartNo",
                 "PrivateCode", "IsAutoValveSetting"});
}

// 15 characters matches the field length of DeviceSerial and FileNumber.
QLineEdit* FilterBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(15);
    box->setFixedWidth(170);
    return box;
}

}  // namespace

TfrmContorSetting::TfrmContorSetting(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmContorSetting"));
    setWindowTitle(T::ScreenCaption);
    setLayoutDirection(Qt::RightToLeft);

    ListScreenConfig config;
    config.mode = ListMode::QueryBacked;
    config.fields = SettingFields();
    // CurrentUser.UserID is read each time a request is built.
    config.request = {Method::get_all_device_setting_of_user, false,
                      [] { return JsonBody().add("user_id", CurrentUser.UserID); }};
    // filterLines is called for every query, so each refresh uses whatever filter is set at that
    // moment.
    config.conditions = [this] { return filterLines(); };
    // Columns 0 and 1 are the serial and the file number in SettingFields.
    config.clipboardColumns = {0, 1};
    config.firstLoadDelayMs = 300;
    config.exportPrefix = QStringLiteral("All_Device_Setting");

    ListWindowParts parts;
    parts.refreshHint = T::RefreshHint;
    parts.navigation = {{"AdvSmoothButton3", "AdvSmoothButton2", "AdvSmoothButton5", "AdvSmoothButton9"}};
    parts.previewName = QStringLiteral("AdvSmoothButton8");
    parts.previewCaption = T::Preview;
    m_window = new ListWindow(std::move(config), parts, this);

    m_btnAdd = NemoraStyle::Button(this, QStringLiteral("btnAdd"), T::ManualSetting, NemoraStyle::ButtonKind::Primary);
    m_btnAutoValve = NemoraStyle::Button(this, QStringLiteral("btnAutoValve"), T::AutoValve, NemoraStyle::ButtonKind::Primary);
    m_btnHistory = NemoraStyle::Button(this, QStringLiteral("btnHistory"), T::History);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    actions->addWidget(m_btnAdd);
    actions->addWidget(m_btnAutoValve);
    actions->addWidget(m_btnHistory);
    actions->addStretch(1);

    m_window->toolbar()->addWidget(buildFilter());
    m_window->toolbar()->addStretch(1);
    m_window->toolbar()->addLayout(actions);

    auto* page = new QLabel(this);
    page->setObjectName(QStringLiteral("lblPage"));
    m_window->bottomBar()->addWidget(NemoraStyle::Caption(this, T::PageLabel));
    m_window->bottomBar()->addWidget(page);

    // A setting is a request until the meter reports back the valve state it asks for.
    m_window->grd()->setRowMarker([](const RowView& row) {
        // A row stays unmarked unless IsSettingPending finds that the requested and reported valve
        // values differ.
        if (!Settings::IsSettingPending(Field(row, "SolenoidValve"), Field(row, "SolenoidValveStatus")))
            return RowMark{};
        return RowMark{PendingRowTint, T::PendingTip};
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_window);

    connect(m_btnAdd, &QPushButton::clicked, this, &TfrmContorSetting::btnAddClick);
    connect(m_btnAutoValve, &QPushButton::clicked, this, &TfrmContorSetting::btnAutoValveClick);
    connect(m_btnHistory, &QPushButton::clicked, this, &TfrmContorSetting::btnHistoryClick);
    // Both signals rerun updateButtons, so the buttons follow the selected row and a freshly
    // loaded list.
    connect(list(), &ListScreen::currentRowChanged, this, &TfrmContorSetting::updateButtons);
    connect(list(), &ListScreen::refreshed, this, &TfrmContorSetting::updateButtons);

    // rbAll starts checked, so every filter input starts disabled.
    rbAllClick();
    updateButtons();
}

QFrame* TfrmContorSetting::buildFilter()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlFilter"));
    auto* modes = new QButtonGroup(this);
    auto radio = [&](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, card);
        button->setObjectName(QLatin1String(name));
        modes->addButton(button);
        return button;
    };
    m_rbAll = radio("rbAll", T::AllSettings);
    m_rbFileNumber = radio("rbFileNumber", T::ByFileNumber);
    m_rbSerialDevice = radio("rbSerialDevice", T::BySerial);
    m_rbOrgan = radio("rbOrgan", T::ByOrgan);
    m_rbAll->setChecked(true);

    m_edtFileNumber = FilterBox(card, "edtFileNumber");
    m_edtSerial = FilterBox(card, "edtSerial");
    // Only the serial box is limited to digits; the file number box accepts any text.
    AcceptDigitsOnly(m_edtSerial);
    m_btnFileNumber = NemoraStyle::GlyphButton(card, QStringLiteral("btnFileNumber"), NemoraGlyph::Filter);
    m_btnSerial = NemoraStyle::GlyphButton(card, QStringLiteral("btnSerial"), NemoraGlyph::Filter);

    m_pnlOrgan = new QFrame(card);
    m_pnlOrgan->setObjectName(QStringLiteral("pnlOrgan"));
    QToolButton* reception = NemoraStyle::GlyphButton(m_pnlOrgan, QStringLiteral("btnReception"), NemoraGlyph::Pick);
    m_edtOrganName = new QLineEdit(m_pnlOrgan);
    m_edtOrganName->setObjectName(QStringLiteral("edtOrganName"));
    // The organisation name is read-only; btnReceptionClick fills it in together with
    // m_organSelectedCode.
    m_edtOrganName->setReadOnly(true);
    m_edtOrganName->setMinimumWidth(220);
    auto* organ = new QHBoxLayout(m_pnlOrgan);
    organ->setContentsMargins(0, 0, 0, 0);
    organ->addWidget(NemoraStyle::Caption(m_pnlOrgan, T::OrganLabel));
    organ->addWidget(reception);
    organ->addWidget(m_edtOrganName, 1);

    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(m_rbAll, 0, 0);
    grid->addWidget(m_rbFileNumber, 1, 0);
    grid->addWidget(m_edtFileNumber, 1, 1);
    grid->addWidget(m_btnFileNumber, 1, 2);
    grid->addWidget(m_rbSerialDevice, 1, 4);
    grid->addWidget(m_edtSerial, 1, 5);
    grid->addWidget(m_btnSerial, 1, 6);
    grid->addWidget(m_rbOrgan, 2, 0);
    // The organisation panel spans columns 1 through 6, under both filter boxes.
    grid->addWidget(m_pnlOrgan, 2, 1, 1, 6);
    // Column 3 is an empty gap between the file-number group and the serial group.
    grid->setColumnMinimumWidth(3, 16);

    connect(m_rbAll, &QRadioButton::clicked, this, &TfrmContorSetting::rbAllClick);
    connect(m_rbFileNumber, &QRadioButton::clicked, this, &TfrmContorSetting::rbFileNumberClick);
    connect(m_rbSerialDevice, &QRadioButton::clicked, this, &TfrmContorSetting::rbSerialDeviceClick);
    connect(m_rbOrgan, &QRadioButton::clicked, this, &TfrmContorSetting::rbOrganClick);
    connect(reception, &QToolButton::clicked, this, &TfrmContorSetting::btnReceptionClick);
    return card;
}

ListScreen* TfrmContorSetting::list() const
{
    return m_window->list();
}

void TfrmContorSetting::btnRefreshClick()
{
    list()->btnRefreshClick();
}

// Only the checked radio contributes a condition, and only when its input is not empty. For
// example, serial "123" gives a single DeviceSerial equality, and an empty box gives no condition,
// the same as All. The organisation filter matches on an OrganCode prefix. Text left in unchecked
// boxes is ignored.
QList<SqlCondition> TfrmContorSetting::filterLines() const
{
    QList<SqlCondition> lines;
    if (m_rbSerialDevice->isChecked() && !m_edtSerial->text().isEmpty())
        lines << Cond::equals(QStringLiteral("DeviceSerial"), m_edtSerial->text());
    if (m_rbFileNumber->isChecked() && !m_edtFileNumber->text().isEmpty())
        lines << Cond::equals(QStringLiteral("FileNumber"), m_edtFileNumber->text());
    if (m_rbOrgan->isChecked() && !m_organSelectedCode.isEmpty())
        lines << Cond::prefix(QStringLiteral("OrganCode"), m_organSelectedCode);
    return lines;
}

void TfrmContorSetting::disableFilterInputs()
{
    // Each radio handler calls this first and then re-enables only its own inputs.
    for (QWidget* input : std::initializer_list<QWidget*>{m_pnlOrgan, m_edtSerial, m_edtFileNumber, m_btnSerial, m_btnFileNumber})
        input->setEnabled(false);
}

void TfrmContorSetting::rbAllClick()
{
    disableFilterInputs();
}

void TfrmContorSetting::rbFileNumberClick()
{
    disableFilterInputs();
    m_btnFileNumber->setEnabled(true);
    m_edtFileNumber->setEnabled(true);
    m_edtFileNumber->setFocus();
}

void TfrmContorSetting::rbOrganClick()
{
    disableFilterInputs();
    m_pnlOrgan->setEnabled(true);
    m_edtOrganName->setFocus();
}

void TfrmContorSetting::rbSerialDeviceClick()
{
    disableFilterInputs();
    m_edtSerial->setEnabled(true);
    m_btnSerial->setEnabled(true);
    m_edtSerial->setFocus();
}

void TfrmContorSetting::btnReceptionClick()
{
    // The returned code and name replace the previous ones together, so the filter and the shown
    // name stay in step.
    const OrganisationChoice unit = SelectOrganisation(this);
    m_organSelectedCode = unit.Code;
    m_edtOrganName->setText(unit.Name);
}

void TfrmContorSetting::updateButtons()
{
    const RowView row = list()->currentRow();
    // With no valid row, automatic is false, so add and history are shown.
    const bool automatic = row.isValid() && row.boolean(QStringLiteral("IsAutoValveSetting"));
    m_btnAutoValve->setVisible(automatic);
    m_btnAdd->setVisible(!automatic);
    m_btnHistory->setVisible(!automatic);
}

void TfrmContorSetting::btnAddClick()
{
    ListScreen* settings = list();
    const bool saved = RunModal<TfrmNewContorSetting>(this, [settings](TfrmNewContorSetting& dialog) {
        const RowView row = settings->currentRow();
        if (!row.isValid())
            return;   // an empty list: the dialog's defaults, and its own serial check
        dialog.fSerialNumber = row.text(QStringLiteral("DeviceSerial"));
        // fOpened is true only when SolenoidValve is exactly the code compared here.
        dialog.fOpened = row.text(QStringLiteral("SolenoidValve")) == QLatin1String("55");
        dialog.fOpenPercent = int(row.integer(QStringLiteral("OpennessPercent")));
        dialog.fDataTime = int(row.integer(QStringLiteral("SendDataTime")));
        dialog.fSended = row.boolean(QStringLiteral("Sended"));
    });
    // Refreshes only when the dialog reports a saved setting.
    if (saved)
        btnRefreshClick();
}

void TfrmContorSetting::btnAutoValveClick()
{
    const QString serial = list()->currentText(QStringLiteral("DeviceSerial"));
    // A true result means the dialog accepted after the server took a schedule or an order.
    if (RunModal<TfrmAutoValveSetting>(this, [serial](TfrmAutoValveSetting& dialog) { dialog.fSerialNumber = serial; }))
        btnRefreshClick();
}

void TfrmContorSetting::btnHistoryClick()
{
    const QString serial = list()->currentText(QStringLiteral("DeviceSerial"));
    // Unlike the other two actions, history is only viewed, so no refresh follows.
    RunModal<TfrmDeviceSettingHistory>(this, [serial](TfrmDeviceSettingHistory& dialog) { dialog.fSerialNumber = serial; });
}
