/*
 * Builds the meter picker, a fixed-size dialog around a list window that loads the organisation's
 * meters once from a delayed timer, with choose and cancel buttons below it. Choosing, by button
 * or double click, copies the current row's serial and contract number into the public fields and
 * accepts. PickMeterRow either lets a handler installed in MeterPickerSeam answer, or runs the
 * dialog modally, copies the choice out and deletes the dialog. PickMeter keeps only the serial.
 */
#include "untDeviceSelected.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "untDm.h"
#include "untGlobals.h"
#include "ListWindow.h"
#include "NemoraStyle.h"
#include "MetersTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace T = DeviceSelectedText;

namespace {

ListScreenConfig PickerConfig()
{
    ListScreenConfig config;
    config.mode = ListMode::TimerOnlyNoIndicator;
    // Each field's column() call sets its grid place: serial 0, file number 1, contract 2, unit
    // name 3, activated 4.
    config.fields = ListFields{{
        ListField::Text("SerialNumber", 15).title(T::SerialNumberTitle).column(0).key("SerialNumber"),
        ListField::Boolean("Activated").title(T::ActivatedTitle).column(4).key("Activated"),
        ListField::Text("FileNumber", 15).title(T::FileNumberTitle).column(1).key("FileNumber"),
        ListField::Text("OrganName", 150).title(T::OrganNameTitle).column(3, Qt::AlignLeft | Qt::AlignVCenter).key("OrganName"),
        ListField::Text("ContractNo", 20).title(T::ContractNoTitle).column(2).key("ContractNo"),
    }};
    config.fields.keyOrder({"SerialNumber", "FileNumber", "OrganName", "Activated", "ContractNo"});
    // The picker asks for the organisation's meters only; it sends no date range.
    config.request.method = Method::get_all_my_device_list;
    config.request.body = [] { return JsonBody().add(QStringLiteral("organ_id"), CurrentUser.OrganID); };
    config.clipboardColumns = {0, 1};
    config.firstLoadDelayMs = 300;
    // A failed or empty reply leaves the grid empty, without the list screens' error box.
    config.errorBoxOnFailure = false;
    config.showRowCount = false;
    return config;
}

}  // namespace

TfrmDeviceSelected::TfrmDeviceSelected(QWidget* parent)
    : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmDeviceSelected"), T::PickerCaption);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    ListWindowParts parts;
    parts.refreshButton = false;   // loaded once, by its timer
    m_window = new ListWindow(PickerConfig(), parts, this);
    m_list = m_window->list();
    m_grd = m_window->grd();
    // Serial, numbers and the check box take what they need; the unit name takes the rest.
    QHeaderView* header = m_grd->horizontalHeader();
    for (int c = 0; c < m_list->columns().count(); ++c)
        header->setSectionResizeMode(c, c == 3 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("AdvSmoothButton1"), T::ChooseCaption,
                                                    QStringLiteral("AdvSmoothButton2"), T::CancelCaption, true);
    m_choose = buttons.ok;
    m_cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_window, 1);
    layout->addLayout(buttons.row);

    resize(820, 480);
    // Pins the dialog at the 820 by 480 just set, matching the fixed-size hint.
    setFixedSize(size());

    connect(m_choose, &QPushButton::clicked, this, &TfrmDeviceSelected::AdvSmoothButton1Click);
    // A double click is the quick way to choose the row under the mouse.
    connect(m_grd, &QAbstractItemView::doubleClicked, this, [this] { AdvSmoothButton1Click(); });
}

TfrmDeviceSelected::~TfrmDeviceSelected() = default;

void TfrmDeviceSelected::tmrLoadTimer()
{
    m_list->tmrLoadTimer();
}

void TfrmDeviceSelected::AdvSmoothButton1Click()
{
    const QString serial = m_list->currentText(QStringLiteral("SerialNumber"));
    // With no current row, or a row whose serial is empty, the dialog stays open and the fields
    // keep their old values.
    if (serial.isEmpty()) {
        ShowInfoBox(T::NothingChosen);
        return;
    }
    fSerialNumber = serial;
    // Taken from the same current row as the serial; it can be empty.
    fContractNo = m_list->currentText(QStringLiteral("ContractNo"));
    accept();
}

void TfrmDeviceSelected::AdvSmoothButton2Click()
{
    reject();
}

PickedMeter PickMeterRow(QWidget* parent)
{
    // An installed handler answers instead, and no dialog is created.
    if (const MeterPicker answer = MeterPickerSeam().current())
        return answer(parent);
    // The QPointer goes null if the dialog is destroyed while exec runs, so it is never used after
    // deletion.
    QPointer<TfrmDeviceSelected> dialog = new TfrmDeviceSelected(parent ? parent->window() : nullptr);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    PickedMeter picked;
    // A dialog destroyed during exec yields an empty PickedMeter, even when a row was chosen.
    if (dialog) {
        if (chosen)
            picked = PickedMeter(dialog->fSerialNumber, dialog->fContractNo);
        delete dialog;
    }
    return picked;
}

QString PickMeter(QWidget* parent)
{
    // An empty text means the dialog was cancelled or closed without a choice.
    return PickMeterRow(parent).SerialNumber;
}

Seam<MeterPickerSignature>& MeterPickerSeam()
{
    // Created on first call and shared by every caller afterwards.
    static Seam<MeterPickerSignature> seam;
    return seam;
}
