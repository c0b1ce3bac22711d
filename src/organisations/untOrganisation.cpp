/*
 * The unit-tree dialog: an OrganisationTree loaded with the whole tree, plus add, edit, delete and
 * a hidden move button. Add and edit read the tree's current unit, open TfrmOrganisationEdit in
 * mode 1 or 2 with its f-fields filled, then reload the tree. Delete runs a fixed chain of
 * refusals (no unit, the main unit, meters, users, declined confirmation) before sending one
 * request for the unit and all its sub-units. OrganisationInUse is the shared usage check behind
 * the meter and user refusals.
 */
#include "untOrganisation.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "OrganisationCodes.h"
#include "OrganisationTree.h"
#include "OrganisationsTexts.h"
#include "untDm.h"
#include "untOrganisationEdit.h"
#include "untOrganisationMove.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;


TfrmOrganisation::TfrmOrganisation(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmOrganisation"), T::TreeCaption);

    OrganisationTreeOptions options;
    options.request = {Method::get_all_organisation, true, {}};
    m_tree = new OrganisationTree(options, this);

    QPushButton* add = NemoraStyle::Button(this, QStringLiteral("btnAddSub"), T::AddSubUnit, NemoraStyle::ButtonKind::Primary);
    QPushButton* edit = NemoraStyle::Button(this, QStringLiteral("btnEdit"), T::Edit);
    QPushButton* remove = NemoraStyle::Button(this, QStringLiteral("btnDelete"), T::Delete);
    QPushButton* move = NemoraStyle::Button(this, QStringLiteral("btnMove"), T::MoveSubUnit);
    move->setVisible(false);   // no request carries a move yet
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add, edit, remove, move})
        buttons->addWidget(button);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(640, 600);

    connect(add, &QPushButton::clicked, this, &TfrmOrganisation::btnAddSubClick);
    connect(edit, &QPushButton::clicked, this, &TfrmOrganisation::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmOrganisation::btnDeleteClick);
    connect(move, &QPushButton::clicked, this, &TfrmOrganisation::btnMoveClick);
}

void TfrmOrganisation::LoadOrganisations()
{
    m_tree->list()->btnRefreshClick();
}

void TfrmOrganisation::btnAddSubClick()
{
    m_tree->grd()->closeSearch();
    const OrganisationUnit parent = m_tree->currentUnit();
    // The next code is worked out from the codes of the whole tree under the parent's code. When
    // none is free, the error box shows and no dialog opens.
    const std::optional<QString> code = NextChildCode(m_tree->codes(), parent.OrganCode);
    if (!code) {
        ShowErrorBox(T::NoCodeLeft);
        return;
    }
    // The setup runs before the dialog is shown, so the f-fields are set in time for its FormShow.
    // The name is cleared so the box starts empty.
    RunModal<TfrmOrganisationEdit>(this, [&](TfrmOrganisationEdit& dialog) {
        dialog.fMode = 1;
        dialog.fCode = *code;
        dialog.fParentID = parent.ID;
        dialog.fName.clear();
    });
    // The tree reloads whether the dialog saved or was cancelled.
    LoadOrganisations();
}

void TfrmOrganisation::btnEditClick()
{
    m_tree->grd()->closeSearch();
    const OrganisationUnit unit = m_tree->currentUnit();
    // Mode 2 also passes the unit's ID and its parent, which the edit request sends unchanged.
    RunModal<TfrmOrganisationEdit>(this, [&](TfrmOrganisationEdit& dialog) {
        dialog.fMode = 2;
        dialog.fOrganisationUnitID = unit.ID;
        dialog.fCode = unit.OrganCode;
        dialog.fName = unit.OrganName;
        dialog.fParentID = unit.ParentID;
    });
    LoadOrganisations();
}

// Posts the unit code to the given check method. Only the first returned row is read, and the unit
// counts as in use when that row's key field is non-empty.
bool OrganisationInUse(const QString& method, const QString& organCode, const QString& key)
{
    bool aResult = false;
    QString aMessage;
    const std::optional<QJsonArray> rows =
        Dm->CallPostMethod(method, aResult, aMessage, JsonBody().add("organ_code", organCode));
    // A failed call, a missing result and an empty array all read as not in use.
    if (!aResult || !rows || rows->isEmpty())
        return false;
    return !ReadJsonField::AsString(rows->at(0), key).isEmpty();
}

void TfrmOrganisation::btnDeleteClick()
{
    const QString code = m_tree->currentUnit().OrganCode;
    if (code.isEmpty())
        return;   // no unit to delete (an empty code would address every unit)
    // The main unit's code is refused here, before any request is made.
    if (code == QLatin1String("01")) {
        ShowErrorBox(T::MainUnitNotDeletable);
        return;
    }
    // Meters are checked before users, so a unit holding both reports only the meters.
    if (OrganisationInUse(Method::used_in_device_from_organ, code, QStringLiteral("SerialNumber"))) {
        ShowErrorBox(T::UnitHasMeters);
        return;
    }
    if (OrganisationInUse(Method::used_in_user_from_organ, code, QStringLiteral("UserName"))) {
        ShowErrorBox(T::UnitHasUsers);
        return;
    }
    if (!ShowConfirmBox(T::ConfirmDeleteUnit))
        return;
    bool aResult = false;
    QString aMessage;
    // The trailing percent sign makes the code a prefix pattern: "0102" sends "0102%", which
    // covers the unit and every code that begins with it, that is its sub-units.
    Dm->CallPostMethodWithOutResult(Method::delete_organisation, aResult, aMessage,
                                    JsonBody().add("organ_code", code + QStringLiteral("%")));
    if (aResult)
        ShowInfoBox(T::UnitDeleted);
    else
        ShowErrorBox(aMessage);
    // The tree reloads after a failure as well as a success.
    LoadOrganisations();
}

void TfrmOrganisation::btnMoveClick()
{
    RunModal<TfrmOrganisationMove>(this, [](TfrmOrganisationMove&) {});
}
