/*
 * A widget wrapping one list window that shows the operating units as a tree, built from each
 * row's ID and ParentID and drawn in the first column, with the code in the second. Two check
 * boxes in the window's toolbar open or close every node and show or hide the code column. The
 * open state is applied again after every load through the list's refreshed signal. currentUnit
 * and codes read the loaded rows.
 */
#include "OrganisationTree.h"

#include "OrganisationsTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace T = OrganisationsText;

namespace {

// Only name and code get grid columns, 0 and 1; ID and ParentID are loaded for the tree links and
// for currentUnit.
ListFields UnitFields()
{
    return ListFields{{
        ListField::Text("ID", 38).key("ID"),
        ListField::Text("ParentID", 38).key("ParentID"),
        ListField::Text("OrganName", 150).title(T::UnitNameTitle).column(0, Qt::AlignLeading | Qt::AlignVCenter).key("OrganName"),
        ListField::Text("OrganCode", 150).title(T::UnitCodeTitle).column(1).key("Code"),
    }};
}

}  // namespace

OrganisationTree::OrganisationTree(const OrganisationTreeOptions& options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTree"));
    ListScreenConfig config;
    config.mode = options.mode;
    config.fields = UnitFields();
    config.request = options.request;
    config.firstLoadDelayMs = 100;
    config.showRowCount = false;
    if (options.sortedByCode)
        config.tableOrder = {{QStringLiteral("OrganCode"), false}};
    // The tree links rows by ID and ParentID and draws its nodes in column 0, the unit name.
    config.tree = {QStringLiteral("ID"), QStringLiteral("ParentID"), 0};

    ListWindowParts parts;
    parts.refreshButton = options.refreshButton;
    parts.refreshHint = T::RefreshHint;
    m_window = new ListWindow(std::move(config), parts, this);
    ListGrid* grid = m_window->grd();
    grid->setSortMarkersEnabled(false);   // siblings stay in their order
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    m_chkShowSub = new QCheckBox(T::ShowSubUnits, this);
    m_chkShowSub->setObjectName(QStringLiteral("chkShowSub"));
    m_chkViewCode = new QCheckBox(T::ViewCode, this);
    m_chkViewCode->setObjectName(QStringLiteral("chkViewCode"));
    m_chkViewCode->setChecked(true);
    m_window->toolbar()->addWidget(m_chkShowSub);
    m_window->toolbar()->addWidget(m_chkViewCode);
    m_window->toolbar()->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_window);

    connect(m_chkShowSub, &QCheckBox::clicked, this, &OrganisationTree::chkShowSubClick);
    connect(m_chkViewCode, &QCheckBox::clicked, this, &OrganisationTree::chkViewCodeClick);
    // After every load, however it ended, the tree opens or closes as the box says.
    connect(list(), &ListScreen::refreshed, this, &OrganisationTree::chkShowSubClick);
    // The code box starts ticked, so column 1 starts shown; the tree starts closed to match the
    // unticked sub-unit box.
    chkViewCodeClick();
    grid->collapseAll();
}

OrganisationUnit OrganisationTree::currentUnit() const
{
    const RowView row = list()->currentRow();
    if (!row.isValid())
        return {};
    return {row.text(QStringLiteral("ID")), row.text(QStringLiteral("ParentID")), row.text(QStringLiteral("OrganName")),
            row.text(QStringLiteral("OrganCode"))};
}

// Collects the OrganCode of each row the table visits, then sorts them with QStringList's
// case-sensitive sort, giving the code order NextChildCode takes.
QStringList OrganisationTree::codes() const
{
    QStringList codes;
    list()->vt().forEachRow(false, -1, [&codes](const RowView& row) { codes.append(row.text(QStringLiteral("OrganCode"))); });
    codes.sort();
    return codes;
}

void OrganisationTree::chkShowSubClick()
{
    if (m_chkShowSub->isChecked()) {
        grd()->expandAll();
        m_chkShowSub->setText(T::HideSubUnits);
    } else {
        grd()->collapseAll();
        m_chkShowSub->setText(T::ShowSubUnits);
    }
}

void OrganisationTree::chkViewCodeClick()
{
    grd()->setColumnHidden(1, !m_chkViewCode->isChecked());
}
