#pragma once
// The tree of operating units as the unit windows show it: a list window over the units by ID
// and ParentID, with "نام بخش" and "کد بخش", and the two check boxes that open every node
// (chkShowSub, applied after every load) and show the code column (chkViewCode). The tree
// dialog and the unit picker each put one in their window.

#include "ListWindow.h"

#include <QString>
#include <QWidget>

class QCheckBox;

struct OrganisationTreeOptions {
    ListRequest request;        // the method that lists the units
    bool sortedByCode = true;   // false: the server's order
    bool refreshButton = true;
    ListMode mode = ListMode::TableOnly;
};

// One unit of the tree; empty texts for none.
struct OrganisationUnit {
    QString ID;
    QString ParentID;
    QString OrganName;
    QString OrganCode;
};

class OrganisationTree : public QWidget {
    Q_OBJECT
public:
    OrganisationTree(const OrganisationTreeOptions& options, QWidget* parent = nullptr);

    ListWindow* window() const { return m_window; }
    ListScreen* list() const { return m_window->list(); }
    ListGrid* grd() const { return m_window->grd(); }
    QCheckBox* chkShowSub() const { return m_chkShowSub; }
    QCheckBox* chkViewCode() const { return m_chkViewCode; }

    // The current unit (empty texts without a current row).
    OrganisationUnit currentUnit() const;
    // Every unit's code, in code order.
    QStringList codes() const;

    // Opens or closes every node and swaps the caption.
    void chkShowSubClick();
    // Shows the code column exactly when the box is ticked.
    void chkViewCodeClick();

private:
    ListWindow* m_window = nullptr;
    QCheckBox* m_chkShowSub = nullptr;
    QCheckBox* m_chkViewCode = nullptr;
};
