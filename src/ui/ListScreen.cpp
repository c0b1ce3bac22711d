/*
 * Drives a list screen over one or more in-memory tables. The constructor builds a table and a
 * cursor for each table, plus a query over the current table in the query-backed mode; it then
 * binds the columns, checks the declaration and arms tmrLoad for the first load. Each refresh runs
 * inside a ListRefreshFrame, which holds the grid's updates and loading state until it goes out of
 * scope; inside it the cursor is closed, rows are loaded into vt(), the view is reopened and the
 * count is shown. Sort markers on the grid become the cursor's order, and the current record is
 * kept. The export writes the grid's rows to an xlsx file while the cursor is held for the walk.
 */
#include "ListScreen.h"

#include "DateProc.h"
#include "MSGs.h"
#include "untDm.h"
#include "untGlobals.h"
#include "ListTexts.h"
#include "Seams.h"

#include "ScopeGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <algorithm>

#include <stdexcept>

// --- the frame and the export, for any grid -------------------------------------------------

ListRefreshFrame::ListRefreshFrame(ListGrid* grid, QTimer* tmrLoad, bool showLoading)
    : m_grid(grid), m_timer(tmrLoad), m_showLoading(showLoading)
{
    // With a null grid the frame does nothing except stop the timer at its end.
    if (m_grid) {
        if (m_showLoading)
            m_grid->setLoading(true);
        m_grid->beginUpdate();
    }
}

// Undoes the constructor in reverse order: endUpdate runs before the loading state ends. Because
// this runs when the frame leaves scope, a frame left by an exception still restores the grid.
ListRefreshFrame::~ListRefreshFrame()
{
    if (m_grid) {
        m_grid->endUpdate();
        if (m_showLoading)
            m_grid->setLoading(false);
    }
    if (m_timer)
        m_timer->stop();
}

// Example: folder "C:/out" with prefix "Orders" gives "C:\out\Orders " followed by the digits of
// today's solar date and ".xlsx" on a platform whose separator is a backslash. A separator is
// added only when the folder lacks one.
QString GridExportFileName(const QString& folder, const QString& prefix)
{
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + prefix + QLatin1Char(' ') + DigitsOnly(DateProc::TodaySolar()) + QStringLiteral(".xlsx");
}

// Returns the written path. It returns an empty string when the user declines, the grid has no
// source, no folder is chosen, the wait is refused, the user cancels or the write fails.
QString RunGridExport(ListGrid& grid, const QString& prefix, bool reopenFirst, qint64 rowsPerSheet)
{
    if (!ShowConfirmBox(ListTexts::ExportWarning + QStringLiteral("\r\n") + ListTexts::ExportQuestion))
        return QString();
    ListCursor* ds = grid.cursor();
    if (!ds || !grid.columns())
        return QString();
    // A closed cursor stays closed. After a reopen, the grid re-reads the cursor before the walk
    // starts.
    if (reopenFirst && ds->isOpen()) {
        ds->open();
        grid.reload();
    }
    const QString folder = ChooseFolder(grid.window(), ListTexts::ExportFolderTitle);
    if (folder.isEmpty())
        return QString();
    const QString file = GridExportFileName(folder, prefix);
    // The rows are written on a worker thread while this one keeps the windows drawn and shows
    // the progress with its cancel button. The gateway is busy meanwhile, so nothing reloads the
    // table (loads go through it, input is held), and the grid draws only rows it holds already.
    XlsxProgress progress;
    QString error;
    const auto work = [&] { error = ExportGridToXlsx(file, *ds, *grid.columns(), rowsPerSheet, &progress); };
    // The guard below lifts the hold on every exit from the block, including the early return when
    // the wait is refused, and repaints the viewport.
    ds->holdForWalk(true);
    {
        ScopeGuard release([ds, &grid] {
            ds->holdForWalk(false);
            grid.viewport()->update();
        });
        // Without Dm the rows are written on this thread, with no progress display and no cancel.
        if (Dm) {
            // waitForWork gets the file name, the row count as the total, the work, a reader of
            // rows written and a cancel hook. A false result ends the export without any message.
            if (!Dm->waitForWork(QFileInfo(file).fileName(), ds->count(), work,
                                 [&progress] { return progress.rowsWritten.load(); },
                                 [&progress] { progress.cancelled = true; }))
                return QString();
        } else {
            work();
        }
    }
    if (progress.stopped)
        return QString();   // the user's choice; an older file stays as it was
    // The error text comes from ExportGridToXlsx.
    if (!error.isEmpty()) {
        ShowErrorBox(ListTexts::ExportFailed + QStringLiteral("\r\n") + error);
        return QString();
    }
    ShowInfoBox(ListTexts::ExportDone);
    return file;
}

// --- ListScreen -----------------------------------------------------------------------------

ListScreen::ListScreen(ListScreenConfig config, ListGrid* grd, QLabel* lblCount, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_grd(grd), m_lblCount(lblCount), m_rowsPerSheet(XlsxMaxRowsPerSheet)
{
    // Both one table and several tables are allowed, but several tables cannot go with a query,
    // because the query is built over vt() alone.
    if (m_config.tableCount < 1 || (m_config.tableCount > 1 && m_config.mode == ListMode::QueryBacked))
        throw ListDeclarationError("several tables are shown directly, never through a query");
    for (int i = 0; i < m_config.tableCount; ++i) {
        // Every table gets the same fields, and each cursor reads its own table.
        m_tables.push_back(std::make_unique<ListTable>(m_config.fields.tableFields()));
        m_cursors.push_back(std::make_unique<ListCursor>());
        m_cursors.back()->setTable(m_tables.back().get());
    }
    if (m_config.mode == ListMode::QueryBacked) {
        // In this mode the cursor reads through the query instead of the table itself.
        m_vq = std::make_unique<ListQuery>(vt());
        ds().setQuery(m_vq.get());
    }
    m_columns = ListColumns(m_config.fields.columns());
    m_columns.bind(vt());
    m_reader = m_config.fields.reader();
    ResolveReaderFields(vt(), m_reader);   // a misdeclared reader fails here, not at the first load
    // Every cursor must accept the order; a single unknown field throws.
    if (!m_config.tableOrder.isEmpty())
        for (auto& cursor : m_cursors)
            if (!cursor->setOrder(m_config.tableOrder))
                throw ListDeclarationError("table order names a field the table lacks");
    if (!m_config.tree.isEmpty() &&
        (vt().fieldIndex(m_config.tree.keyField) < 0 || vt().fieldIndex(m_config.tree.parentField) < 0 ||
         m_config.tree.column < 0 || m_config.tree.column >= m_columns.count()))
        throw ListDeclarationError("tree links name a field or column the screen lacks");

    // Without a grid the screen still loads and counts rows; navigation, sorting, clipboard and
    // export then do nothing.
    if (m_grd) {
        m_grd->setTree(m_config.tree);
        m_grd->setSource(&ds(), &m_columns);
        connect(m_grd, &ListGrid::sortMarkingChanged, this, &ListScreen::grdSortMarkingChanged);
        connect(m_grd, &ListGrid::cellClicked, this, &ListScreen::grdCellClick);
        connect(m_grd, &ListGrid::currentRowChanged, this, &ListScreen::currentRowChanged);
    }

    m_tmrLoad = new QTimer(this);
    m_tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    m_tmrLoad->setSingleShot(true);
    connect(m_tmrLoad, &QTimer::timeout, this, &ListScreen::tmrLoadTimer);
    // A negative delay leaves the first load to the caller; a delay of 0 loads on the first pass
    // of the event loop.
    if (m_config.firstLoadDelayMs >= 0) {
        m_tmrLoad->setInterval(m_config.firstLoadDelayMs);
        m_tmrLoad->start();
    }
}

ListScreen::~ListScreen()
{
    // The grid may outlive the engine for a moment while its window is destroyed.
    if (m_grd && m_grd->cursor() == &ds())
        m_grd->setSource(nullptr, nullptr);
}

// The guard is declared after the frame, so on any exit the table is reopened before the frame
// resumes the grid, which then re-reads it.
void ListScreen::runFrame(bool showLoading, bool countRows)
{
    // Whatever happens below, the grid comes back, the loading state ends, tmrLoad stops; and a
    // table shown directly shows the rows it holds, as a table that stayed open would.
    ListRefreshFrame frame(m_grd, m_tmrLoad, showLoading);
    ScopeGuard reopen([this] {
        if (!m_vq && !ds().isOpen())
            ds().open();
    });

    ds().close();
    loadRoutine();
    // A failed open throws. The guard still reopens a table shown directly, so its loaded rows
    // stay visible.
    if (!openView())
        throw std::runtime_error("list view: " + ds().lastError().toStdString());
    if (countRows)
        showCount();
}

// Every refresh path emits refreshed only after its frame has ended.
void ListScreen::btnRefreshClick()
{
    runFrame(true, m_config.showRowCount);
    emit refreshed();
}

void ListScreen::tmrLoadTimer()
{
    // A tick while another call waits for its reply (its local event loop runs timers) would be
    // refused by the gateway and the first load lost: try again one interval later.
    if (Dm && Dm->isBusy()) {
        // Restarting the timer reuses the same interval.
        m_tmrLoad->start();
        return;
    }
    m_tmrLoad->stop();
    switch (m_config.mode) {
    case ListMode::TimerOnly: runFrame(true, false); break;
    case ListMode::TimerOnlyNoIndicator: runFrame(false, false); break;
    // btnRefreshClick emits refreshed itself, so this case returns to avoid a second emission.
    default: btnRefreshClick(); return;
    }
    emit refreshed();
}

// Returns the number of rows loaded, or 0. An empty load counts as a failure: errorBoxOnFailure
// shows aMessage in both cases, and afterLoad runs only when rows came in.
int ListScreen::loadRoutine()
{
    bool aResult = false;
    QString aMessage;
    const int rows = LoadListRows(vt(), m_config.request, m_reader, aResult, aMessage);
    if (!aResult || rows == 0) {
        if (m_config.errorBoxOnFailure)
            ShowErrorBox(aMessage);
        return 0;
    }
    if (m_config.afterLoad)
        m_config.afterLoad();
    return rows;
}

bool ListScreen::openView()
{
    // The query is rebuilt with the current conditions on every open; without a conditions
    // callback it gets an empty list.
    if (m_vq)
        m_vq->rebuild(m_config.conditions ? m_config.conditions() : QList<SqlCondition>());
    return ds().open();
}

void ListScreen::showCount()
{
    // Counts the rows of vt(), not the rows the grid shows, since search and column filters narrow
    // only the grid.
    if (m_lblCount)
        m_lblCount->setText(FormatCount(vt().rowCount()));
}

void ListScreen::AdvSmoothButton7Click()
{
    // An empty export prefix turns the export off.
    if (m_config.exportPrefix.isEmpty() || !m_grd)
        return;
    RunGridExport(*m_grd, m_config.exportPrefix, m_config.reopenBeforeExport, m_rowsPerSheet);
}

QString ListScreen::exportFileName(const QString& folder) const
{
    return GridExportFileName(folder, m_config.exportPrefix);
}

void ListScreen::grdCellClick(int row, int column)
{
    Q_UNUSED(row);
    // Only declared clipboard columns copy anything. The text comes from the current row, using
    // the column's field, so the clicked row argument is ignored.
    if (!m_grd || !m_config.clipboardColumns.contains(column) || m_grd->rowCount() == 0)
        return;
    const RowView current = m_grd->currentRowView();
    if (!current.isValid() || column < 0 || column >= m_columns.count())
        return;
    SetClipboardText(current.text(m_columns.fieldIndex(column)));
}

QList<SortKey> ListScreen::markerKeys() const
{
    // Example: markers [column 2 descending, column 0] give only column 2's key unless
    // sortByEveryMarker is set. If the first marker is out of range and only one marker counts,
    // the loop still stops, so the table order applies.
    QList<SortKey> keys;
    if (m_grd)
        for (const SortMarker& marker : m_grd->sortMarkers()) {
            if (marker.column >= 0 && marker.column < m_columns.count())
                keys.append({m_columns.fieldName(marker.column), marker.descending});
            if (!m_config.sortByEveryMarker)
                break;   // a marker on a second column leaves the order as it is
        }
    if (keys.isEmpty())
        keys = m_config.tableOrder;   // without a marker the table's own order holds
    return keys;
}

void ListScreen::grdSortMarkingChanged()
{
    if (!m_grd)
        return;
    const QList<SortKey> keys = markerKeys();
    const QList<SortKey>& order = ds().order();
    // Keys are compared pairwise by field and direction; an identical order returns without
    // reopening.
    const bool same = keys.size() == order.size() &&
                      std::equal(keys.begin(), keys.end(), order.begin(), [](const SortKey& a, const SortKey& b) {
                          return a.field == b.field && a.descending == b.descending;
                      });
    if (same)
        return;
    ds().setOrder(keys);
    // A closed cursor only takes the new order for its next open.
    if (!ds().isOpen())
        return;
    // The current row stays on the same record.
    const RowView current = m_grd->currentRowView();
    // The record id is taken before the reopen and then searched for linearly in the new order.
    // setCurrentSourceRow opens tree ancestors as needed.
    const qint64 rowid = current.isValid() ? current.rowid() : -1;
    ds().open();
    m_grd->reload();
    if (rowid >= 0)
        for (int i = 0; i < ds().count(); ++i)
            if (ds().rowidAt(i) == rowid) {
                m_grd->setCurrentSourceRow(i);
                break;
            }
}

void ListScreen::showTable(int index)
{
    if (index < 0 || index >= tableCount())
        return;
    m_current = index;
    // Because the new source starts without markers, markerKeys normally yields the table's own
    // order here.
    if (m_grd)
        m_grd->setSource(&ds(), &m_columns);   // a new source starts without markers
    ds().setOrder(markerKeys());
    reopen();
}

// Closing first makes open re-read the table even when the cursor was already open.
void ListScreen::reopen()
{
    ds().close();
    ds().open();
    if (m_grd)
        m_grd->reload();
}

int ListScreen::loadTable(int index, const ListRequest& request, bool& aResult, QString& aMessage)
{
    ListTable& table = vt(index);
    ListCursor& cursor = ds(index);
    // The cursor stays closed while its table is loaded. The grid is not reloaded here.
    cursor.close();
    // The rows read before a bad one stay visible, as after any load.
    ScopeGuard reopenAfter([&cursor] { cursor.open(); });
    return LoadListRows(table, request, m_reader, aResult, aMessage);
}

void ListScreen::First()
{
    if (m_grd)
        m_grd->First();
}

void ListScreen::Last()
{
    if (m_grd)
        m_grd->Last();
}

void ListScreen::Prior()
{
    if (m_grd)
        m_grd->Prior();
}

void ListScreen::Next()
{
    if (m_grd)
        m_grd->Next();
}

bool ListScreen::locate(const QString& field, const QString& prefix)
{
    // Returns false when no row matches or there is no grid. The row found is a cursor row, so in
    // a tree its ancestors are opened.
    const int row = ds().locate(field, prefix);
    if (row < 0 || !m_grd)
        return false;
    m_grd->setCurrentSourceRow(row);
    return true;
}

RowView ListScreen::currentRow() const
{
    return m_grd ? m_grd->currentRowView() : RowView();
}

// Returns an empty text, or an invalid QVariant below, when there is no current row.
QString ListScreen::currentText(const QString& field) const
{
    const RowView row = currentRow();
    return row.isValid() ? row.text(field) : QString();
}

QVariant ListScreen::currentValue(const QString& field) const
{
    const RowView row = currentRow();
    return row.isValid() ? row.value(field) : QVariant();
}
