#pragma once
// The unit picker: the units the current user may see, as a tree, and SelectOrganisation, which
// shows it and hands back the unit chosen. Every window that asks for an operating unit calls
// SelectOrganisation.
//
//   const OrganisationChoice unit = SelectOrganisation(this);
//   if (unit.ID.isEmpty()) ...   // nothing chosen
//
// Tests and tools answer it without a window through OrganisationSelectorSeam().

#include "Seam.h"

#include <QDialog>
#include <QString>

class OrganisationTree;
class QPushButton;

class TfrmOrganisationSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrganisationSelect(QWidget* parent = nullptr);

    QString partID;     // the unit chosen, set when the dialog closes with the OK result
    QString partCode;
    QString partName;

    // "انتخاب": the current unit, or the information box when there is none.
    void btnChooseClick();
    OrganisationTree* tree() const { return m_tree; }

private:
    OrganisationTree* m_tree = nullptr;
    QPushButton* m_btnChoose = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

// A unit chosen: its ID, code and name; three empty texts for no choice.
struct OrganisationChoice {
    QString ID;
    QString Code;
    QString Name;
};

// Shows the picker modally over parent's window; the dialog is gone when this returns.
OrganisationChoice SelectOrganisation(QWidget* parent = nullptr);
// Answers SelectOrganisation instead of the dialog when a handler is installed.
Seam<OrganisationChoice(QWidget* parent)>& OrganisationSelectorSeam();
