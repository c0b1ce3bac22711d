#pragma once
// The tree of operating units (the administrators' "بهره برداران"): the whole tree from the
// server, with new sub-units under the current unit (their codes generated), renaming, and the
// delete of a unit with its sub-units after the checks for meters and users.

#include <QDialog>

class OrganisationTree;
class QPushButton;

class TfrmOrganisation : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrganisation(QWidget* parent = nullptr);

    OrganisationTree* tree() const { return m_tree; }

    // Reloads the tree from the server (the refresh of the list engine).
    void LoadOrganisations();
    // A new sub-unit under the current unit, with the next free code.
    void btnAddSubClick();
    // Renames the current unit.
    void btnEditClick();
    // Deletes the current unit and its sub-units, unless the main unit, or meters or users
    // belong to it, or the user declines.
    void btnDeleteClick();
    // The move dialog; it sends nothing.
    void btnMoveClick();

private:
    OrganisationTree* m_tree = nullptr;
};

// Whether a unit's usage check finds a row naming a meter or user (`key`): a failed call
// counts as not used, since the server makes the same checks when the delete is sent.
bool OrganisationInUse(const QString& method, const QString& organCode, const QString& key);
