#pragma once
// TfrmDashboardReport, the reports dashboard ("داشبرد گزارشات"): which meters need a visit, at a
// glance. One call of the latest report of each of the user's meters feeds four tiles (silent,
// low battery, with an error, valve closed) with count and share, three charts, a table per
// operating unit (the worst first) and, under them, the grid of the meters behind the tile, bar
// or unit last clicked. The two limits are the operator's and are remembered between runs; the
// one-page summary goes to the print preview.
//
// The rules and figures come from DashboardLogic, the charts and the page from DashboardSummary;
// this window only moves them into its controls.

#include "DashboardLogic.h"

#include <QVector>
#include <QWidget>

class ListGrid;
class ListScreen;
class ListWindow;
class QChartView;
class QColor;
class QFrame;
class QLabel;
class QSpinBox;
class QSplitter;
class QTableWidget;

class TfrmDashboardReport : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDashboardReport(QWidget* parent = nullptr);

    ListScreen* list() const;
    ListGrid* grd() const;
    const Dashboard::Thresholds& limits() const { return m_limits; }
    const QVector<Dashboard::MeterReport>& meters() const { return m_meters; }
    const Dashboard::Choice& choice() const { return m_choice; }

    void btnRefreshClick();
    // The one-page summary in the print preview.
    void btnPreviewClick();
    // The grid lists the meters behind a tile, a bar or a unit.
    void choose(const Dashboard::Choice& choice);
    // A double-click on a meter with an error explains its code.
    void grdDblClick(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLimits();
    QWidget* buildTiles();
    QWidget* buildFigures();
    struct TileParts {
        QFrame* frame = nullptr;
        QLabel* caption = nullptr;
        QLabel* count = nullptr;
        QLabel* share = nullptr;
    };
    TileParts buildTile(QWidget* parent, const QString& name, const QColor& accent);
    // The unit table as wide as its columns; the height between the figures and the grid.
    void fitUnitsWidth();
    void shareHeight();
    void buildList();
    void limitsChanged();
    void afterRefresh();
    void showFigures();
    void showTiles();
    void showCharts();
    void showUnits();
    void showChoice();

    ListWindow* m_window = nullptr;
    Dashboard::Thresholds m_limits;
    QVector<Dashboard::MeterReport> m_meters;
    Dashboard::Choice m_choice;

    QSpinBox* m_spnSilentDays = nullptr;
    QSpinBox* m_spnLowBattery = nullptr;
    QLabel* m_lblUpdated = nullptr;
    TileParts m_total;
    TileParts m_tiles[4];
    QChartView* m_chtDays = nullptr;
    QChartView* m_chtBattery = nullptr;
    QChartView* m_chtErrors = nullptr;
    QTableWidget* m_grdUnits = nullptr;
    QLabel* m_lblChoice = nullptr;
    QSplitter* m_splitter = nullptr;
    bool m_splitMoved = false;   // the operator has dragged the handle: the split is theirs
};
