/*
 * The unit picker: an OrganisationTree that requests the units of the current user, kept in the
 * server's order and with no refresh button. Choose, or a double click on a unit, copies the
 * current unit into the part fields and accepts. If no unit is current, it shows an info box and
 * stays open. SelectOrganisation first offers the call to an installed seam handler; otherwise it
 * runs the dialog and copies its part fields into the returned choice.
 */
#include "untOrganisationSelect.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "OrganisationTree.h"
#include "OrganisationsTexts.h"
#include "untDm.h"
#include "untGlobals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

TfrmOrganisationSelect::TfrmOrganisationSelect(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmOrganisationSelect"), T::SelectCaption);

    OrganisationTreeOptions options;
    options.request.method = Method::get_organisation_by_user;
    // The body is a callable, so the user ID is read each time the request is built rather than
    // once at construction.
    options.request.body = [] { return JsonBody().add("user_id", CurrentUser.UserID); };
    options.sortedByCode = false;   // the units stand in the server's order
    options.refreshButton = false;
    options.mode = ListMode::TimerOnly;
    m_tree = new OrganisationTree(options, this);

    const DialogButtons buttons =
        MakeDialogButtons(this, QStringLiteral("btnChoose"), T::Choose, QStringLiteral("btnCancel"), T::Cancel, true);
    m_btnChoose = buttons.ok;
    m_btnCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons.row);
    resize(560, 520);

    connect(m_btnChoose, &QPushButton::clicked, this, &TfrmOrganisationSelect::btnChooseClick);
    // A double click on a unit chooses it (a click on a branch mark only opens or closes it).
    connect(m_tree->grd(), &QAbstractItemView::doubleClicked, this, [this] { btnChooseClick(); });
}

void TfrmOrganisationSelect::btnChooseClick()
{
    const OrganisationUnit unit = m_tree->currentUnit();
    // An empty ID means there is no current unit; the dialog stays open and the part fields keep
    // their previous values.
    if (unit.ID.isEmpty()) {
        ShowInfoBox(T::NoUnitChosen);
        return;
    }
    partName = unit.OrganName;
    partID = unit.ID;
    partCode = unit.OrganCode;
    accept();
}

Seam<OrganisationChoice(QWidget* parent)>& OrganisationSelectorSeam()
{
    // A function-local static gives one seam for the whole program, created on first use.
    static Seam<OrganisationChoice(QWidget* parent)> seam;
    return seam;
}

OrganisationChoice SelectOrganisation(QWidget* parent)
{
    // The seam is checked on every call, so a handler installed or removed later takes effect on
    // the next selection.
    if (OrganisationSelectorSeam())
        return OrganisationSelectorSeam()(parent);
    OrganisationChoice choice;
    // Only the second callback copies the dialog's fields. With a null parent, or a parent with no
    // window, the dialog gets no owner.
    RunModal<TfrmOrganisationSelect>(
        parent ? parent->window() : nullptr, [](TfrmOrganisationSelect&) {},
        [&choice](TfrmOrganisationSelect& dialog) { choice = {dialog.partID, dialog.partCode, dialog.partName}; });
    return choice;
}
