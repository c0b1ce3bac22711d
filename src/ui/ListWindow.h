#pragma once
// The list-window scaffold: the window around a list screen engine. From top to bottom: the
// toolbar row (the refresh button first, then what the screen adds), the grid, and the bottom
// bar (export, preview, the row count, record navigation). A screen creates it with its
// declaration and adds only its own controls.
//
//   ListWindowParts parts;
//   parts.navigation = {{"AdvSmoothButton1", "AdvSmoothButton4", "AdvSmoothButton2", "AdvSmoothButton9"}};
//   m_list = new ListWindow(std::move(config), parts, this);
//   m_list->toolbar()->addWidget(myFilterBox);
//   layout->addWidget(m_list);
//
// Which parts are there follows the declaration: lblCount with its caption when the screen
// counts rows, the export button "AdvSmoothButton7" when it has an export prefix. The buttons
// are wired to the engine (btnRefreshClick, AdvSmoothButton7Click, First/Prior/Next/Last).

#include "ListScreen.h"

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;

struct ListWindowParts {
    // The refresh button (objectName "btnRefresh"): a glyph button with this hint, or a captioned
    // button when `refreshCaption` is set; off for screens loaded only by their timer.
    bool refreshButton = true;
    QString refreshCaption;
    QString refreshHint;
    // Record navigation: the names of the first, previous, next and last buttons.
    std::optional<std::array<QString, 4>> navigation;
    // A preview button (its name and caption); the screen connects it.
    QString previewName;
    QString previewCaption;
};

class ListWindow : public QWidget {
    Q_OBJECT
public:
    ListWindow(ListScreenConfig config, const ListWindowParts& parts, QWidget* parent = nullptr);

    ListScreen* list() const { return m_list; }
    ListGrid* grd() const { return m_grd; }
    // The row above the grid; the refresh button is in it already.
    QHBoxLayout* toolbar() const { return m_toolbar; }
    // The bottom bar, for a screen's own buttons.
    QHBoxLayout* bottomBar() const { return m_bottom; }
    // Puts a screen's panel between the toolbar and the grid, under the panels put there before
    // (a dashboard's figures above the list they lead to).
    void addAboveGrid(QWidget* panel, int stretch = 0);
    // Puts a panel right above the grid with a handle between them (objectName "splGrid") that
    // the operator drags to share the height between the two; neither side can be dragged shut.
    // Once per window; the panels put with addAboveGrid stay above both.
    QSplitter* splitAboveGrid(QWidget* panel);
    QLabel* lblCount() const { return m_lblCount; }
    QAbstractButton* btnRefresh() const { return m_btnRefresh; }
    QPushButton* btnExport() const { return m_btnExport; }
    QPushButton* btnPreview() const { return m_btnPreview; }

private:
    ListGrid* m_grd = nullptr;
    ListScreen* m_list = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QSplitter* m_splitter = nullptr;
    QLabel* m_lblCount = nullptr;
    QAbstractButton* m_btnRefresh = nullptr;
    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnPreview = nullptr;
};
