/*
 * Records the transfer of one meter: date, unit, connection type, SIM, file number, coordinates
 * and the subscriber's data, laid out in two cards of label and control pairs. The caller sets
 * fSerialNumber and fInputData, and the first show copies them into the boxes. The unit is kept in
 * fOrganSelectedID, which is set from fInputData and changed only by the picker. On OK the date is
 * checked, collect builds a TransferDeviceInfo from the boxes, and one POST to set_transfer_device
 * either closes the dialog with the OK result or shows the server's message and leaves it open.
 */
#include "untSetTransferDevice.h"

#include "DateProc.h"
#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "RegisterDeviceTexts.h"
#include "SolarDateEdit.h"
#include "untDm.h"
#include "untOrganisationSelect.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = SetTransferDeviceText;

namespace {

// A label and its control (with any buttons beside it) in one row of a two-pair grid.
void AddPair(QGridLayout* grid, int row, int pair, QWidget* parent, const QString& label, QWidget* control,
             std::initializer_list<QWidget*> beside = {})
{
    // Each pair takes three columns. For example, pair 0 uses columns 0 and 1 and pair 1 uses
    // columns 3 and 4, and column 2 is left empty as a gap between them.
    const int column = pair * 3;
    grid->addWidget(NemoraStyle::Caption(parent, label), row, column);
    if (beside.size() == 0) {
        grid->addWidget(control, row, column + 1);
        return;
    }
    // When there are extra widgets, the control and the widgets beside it share one cell through a
    // row layout, and the control takes the spare width.
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(control, 1);
    for (QWidget* w : beside)
        line->addWidget(w);
    grid->addLayout(line, row, column + 1);
}

QGridLayout* PairGrid(QFrame* card)
{
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Only the two control columns, 1 and 4, stretch; the empty column 2 keeps at least 18 pixels
    // between the pairs.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 18);
    grid->setColumnStretch(4, 1);
    return grid;
}

}  // namespace

TfrmSetTransferDevice::TfrmSetTransferDevice(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmSetTransferDevice"), T::Caption);
    // The hint and the SetFixedSize constraint below keep the dialog at the size its layout needs,
    // so the window cannot be resized.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    m_lblSerial = new QLabel(this);
    m_lblSerial->setObjectName(QStringLiteral("lblSerial"));
    // The serial is shown as plain text, so it is never read as rich text.
    m_lblSerial->setTextFormat(Qt::PlainText);
    NemoraStyle::SetKind(m_lblSerial, NemoraStyle::Kind::Value);
    auto* head = new QHBoxLayout;
    head->addWidget(NemoraStyle::Caption(this, T::SerialLabel));
    head->addWidget(m_lblSerial);
    head->addStretch(1);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), RegisterDeviceText::Ok,
                                                    QStringLiteral("btnCancel"), RegisterDeviceText::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addLayout(head);
    layout->addWidget(buildMeter());
    layout->addWidget(buildSubscriber());
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons.ok, &QPushButton::clicked, this, &TfrmSetTransferDevice::btnOKClick);
}

// A maxLength of 0 sets no limit of its own and leaves QLineEdit's default. The box is created
// with the dialog as parent, and the grid it is added to moves it into its card.
QLineEdit* TfrmSetTransferDevice::box(const char* name, int maxLength, bool digitsOnly)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (digitsOnly)
        AcceptDigitsOnly(edit);
    edit->setMinimumWidth(200);
    return edit;
}

QWidget* TfrmSetTransferDevice::buildMeter()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlDevice"));
    m_edtFromDate = new TSolarDateEdit(card);
    m_edtFromDate->setObjectName(QStringLiteral("edtFromDate"));
    m_edtOrganName = box("edtOrganName", 0);
    // The unit comes from the picker only, so the name shown is always the unit sent.
    m_edtOrganName->setReadOnly(true);
    QToolButton* organ = NemoraStyle::GlyphButton(card, QStringLiteral("btnOrgan"), NemoraGlyph::Pick, T::PickUnitHint);
    m_cmbType = new QComboBox(card);
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->addItems(RegisterDeviceText::ConnectionTypes);
    m_edtSim = box("edtSim", 15);
    m_edtFileNumber = box("edtFileNumber", 15);
    m_edtLongitude = box("edtLongitude", 12);
    m_edtLatitude = box("edtLatitude", 12);
    m_edtLongitude->setMinimumWidth(96);
    m_edtLatitude->setMinimumWidth(96);
    // A hand scanner types like a keyboard: these buttons ready their box for it.
    QToolButton* sim = NemoraStyle::GlyphButton(card, QStringLiteral("btnSim"), NemoraGlyph::Barcode, NewDeviceText::BarcodeHint);
    QToolButton* fileNumber =
        NemoraStyle::GlyphButton(card, QStringLiteral("btnFileNumber"), NemoraGlyph::Barcode, NewDeviceText::BarcodeHint);
    QToolButton* location = NemoraStyle::GlyphButton(card, QStringLiteral("btnLocation"), NemoraGlyph::Location, T::CoordinatesHint);
    connect(sim, &QToolButton::clicked, this, [this] { m_edtSim->setFocus(); });
    connect(fileNumber, &QToolButton::clicked, this, [this] { m_edtFileNumber->setFocus(); });
    // The location button focuses the longitude box, the first of the two coordinate boxes that
    // share one row.
    connect(location, &QToolButton::clicked, this, [this] { m_edtLongitude->setFocus(); });

    QGridLayout* grid = PairGrid(card);
    AddPair(grid, 0, 0, card, T::FromDate, m_edtFromDate);
    AddPair(grid, 0, 1, card, T::OrganName, m_edtOrganName, {organ});
    AddPair(grid, 1, 0, card, T::Type, m_cmbType);
    AddPair(grid, 1, 1, card, T::Sim, m_edtSim, {sim});
    AddPair(grid, 2, 0, card, T::FileNumber, m_edtFileNumber, {fileNumber});
    AddPair(grid, 2, 1, card, T::Coordinates, m_edtLongitude, {m_edtLatitude, location});

    connect(organ, &QToolButton::clicked, this, &TfrmSetTransferDevice::btnOrganClick);
    return card;
}

QWidget* TfrmSetTransferDevice::buildSubscriber()
{
    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlCustomer"));
    m_edtCustommerName = box("edtCustommerName", 200);
    m_edtCustommerPhon = box("edtCustommerPhon", 50);
    // Only the mobile and national code boxes are digits-only; the phone number box takes any
    // text.
    m_edtMobile = box("edtMobile", 12, true);
    m_edtNationalNo = box("edtNationalNo", 10, true);
    m_edtCompany = box("edtCompany", 200);
    m_edtContractNo = box("edtContractNo", 50);
    m_edtPartNo = box("edtPartNo", 10);
    m_edtPrivateCode = box("edtPrivateCode", 10);
    m_edtCustommerAddress = box("edtCustommerAddress", 0);
    m_edtDescription = box("edtDescription", 300);

    QGridLayout* grid = PairGrid(card);
    AddPair(grid, 0, 0, card, T::CustomerName, m_edtCustommerName);
    AddPair(grid, 0, 1, card, T::CustomerPhone, m_edtCustommerPhon);
    AddPair(grid, 1, 0, card, T::Mobile, m_edtMobile);
    AddPair(grid, 1, 1, card, T::NationalNo, m_edtNationalNo);
    AddPair(grid, 2, 0, card, T::Company, m_edtCompany);
    AddPair(grid, 2, 1, card, T::ContractNo, m_edtContractNo);
    AddPair(grid, 3, 0, card, T::PartNo, m_edtPartNo);
    AddPair(grid, 3, 1, card, T::PrivateCode, m_edtPrivateCode);
    // The long ones span the card.
    grid->addWidget(NemoraStyle::Caption(card, T::CustomerAddress), 4, 0);
    // A span of four columns takes the address across both pairs and the gap, from column 1 to
    // column 4.
    grid->addWidget(m_edtCustommerAddress, 4, 1, 1, 4);
    grid->addWidget(NemoraStyle::Caption(card, T::Description), 5, 0);
    grid->addWidget(m_edtDescription, 5, 1, 1, 4);
    return card;
}

void TfrmSetTransferDevice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps what was typed
        FormShow();
    }
}

void TfrmSetTransferDevice::FormShow()
{
    m_lblSerial->setText(fSerialNumber);
    // An empty stored date falls back to today. Otherwise the stored DeteEng text goes into the
    // box as it is.
    m_edtFromDate->setText(fInputData.DeteEng.isEmpty() ? DateProc::TodaySolar() : fInputData.DeteEng);
    // A stored type with no entry in the list shows no selection. For example, with five types a
    // stored 7 gives index −1, and collect then keeps 7.
    m_cmbType->setCurrentIndex(fInputData.ConnectionType < m_cmbType->count() ? fInputData.ConnectionType : -1);
    ShowStoredText(m_edtDescription, fInputData.Description);
    ShowStoredText(m_edtFileNumber, fInputData.FileNumber);
    ShowStoredText(m_edtLongitude, fInputData.Longitude);
    ShowStoredText(m_edtLatitude, fInputData.Latitude);
    ShowStoredText(m_edtSim, fInputData.SimCard);
    ShowStoredText(m_edtCustommerName, fInputData.CustomerName);
    ShowStoredText(m_edtCustommerPhon, fInputData.CustomerPhone);
    ShowStoredText(m_edtCustommerAddress, fInputData.CustomerAddress);
    m_edtOrganName->setText(fInputData.OrganName);
    ShowStoredText(m_edtContractNo, fInputData.ContractNo);
    ShowStoredText(m_edtPartNo, fInputData.PartNo);
    ShowStoredText(m_edtCompany, fInputData.Company);
    ShowStoredText(m_edtPrivateCode, fInputData.PrivateCode);
    ShowStoredText(m_edtNationalNo, fInputData.NationalNo);
    ShowStoredText(m_edtMobile, fInputData.Mobile);
    // Starting from the stored unit means that OK without using the picker sends the unit that was
    // already recorded.
    fOrganSelectedID = fInputData.OrganID;
    m_edtFromDate->setFocus();
}

void TfrmSetTransferDevice::btnOrganClick()
{
    const OrganisationChoice unit = SelectOrganisation(this);
    // The picker's result is taken as it is, so an empty choice empties both the unit sent and the
    // name shown.
    fOrganSelectedID = unit.ID;
    m_edtOrganName->setText(unit.Name);
}

TransferDeviceInfo TfrmSetTransferDevice::collect() const
{
    TransferDeviceInfo info;
    info.Serial = fSerialNumber;
    info.DeteEng = DateProc::SolarTextToGregorianText(m_edtFromDate->text());
    info.OrganID = fOrganSelectedID;
    info.FileNumber = m_edtFileNumber->text();
    // A stored type this dialog has no name for stays as it is unless the operator picks one.
    info.ConnectionType = m_cmbType->currentIndex() >= 0 ? quint8(m_cmbType->currentIndex()) : fInputData.ConnectionType;
    info.CustomerName = m_edtCustommerName->text();
    info.CustomerPhone = m_edtCustommerPhon->text();
    info.CustomerAddress = m_edtCustommerAddress->text();
    info.SimCard = m_edtSim->text();
    info.Description = m_edtDescription->text();
    info.Latitude = m_edtLatitude->text();
    info.Longitude = m_edtLongitude->text();
    info.ContractNo = m_edtContractNo->text();
    info.PartNo = m_edtPartNo->text();
    info.Company = m_edtCompany->text();
    info.Mobile = m_edtMobile->text();
    info.PrivateCode = m_edtPrivateCode->text();
    info.NationalNo = m_edtNationalNo->text();
    return info;
}

void TfrmSetTransferDevice::btnOKClick()
{
    // An empty date gets its own message; only a non-empty date goes on to the validity check and
    // then to the conversion in collect.
    if (m_edtFromDate->text().isEmpty()) {
        ShowErrorBox(T::DateMissing);
        m_edtFromDate->setFocus();
        return;
    }
    // A date that is no date cannot be converted; say so instead of sending nonsense.
    if (!DateProc::IsValidSolarDate(m_edtFromDate->text())) {
        ShowErrorBox(NewDeviceText::DateInvalid);
        m_edtFromDate->setFocus();
        return;
    }
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(Method::set_transfer_device, aResult, aMessage,
                                    RegisterDevice::TransferDeviceBody(collect()));
    // On a refusal the dialog stays open with everything typed, so the operator can correct it and
    // press OK again.
    if (!aResult) {
        ShowErrorBox(aMessage);
        return;
    }
    ShowInfoBox(RegisterDeviceText::Done);
    accept();
}
