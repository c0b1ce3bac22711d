#pragma once
// Spreadsheet export of a grid's rows: an Office Open XML workbook streamed straight into its zip
// file. Row 1 of each sheet holds the column titles (bold); a sheet holds at most `rowsPerSheet`
// data rows and further rows continue on further sheets under the same titles. Sheets read right
// to left. Texts are inline strings, numbers are written in their shortest exact form.
//
// The sheet XML is built in memory in 1 MiB pieces; a second thread deflates the pieces (one
// deflate stream per part) and writes the zip, so building and compressing overlap. Memory stays
// a few megabytes whatever the row count. Parts and the archive switch to zip64 past 4 GiB.
//
// The workbook is written to "~NAME.part" beside the file and moved over an existing file of the
// name only when complete: a failed or cancelled export leaves the old file as it was.
//
// Usage:
//
//   const QString error = ExportGridToXlsx(path, ds, columns);   // every row the cursor shows
//   if (!error.isEmpty()) ... show why
//
// or, for other sources, the writer itself (cells of a row from left to right):
//
//   XlsxWriter out(path, {"a", "b"});
//   out.addRow(); out.text(0, "x"); out.number(1, 2.5);
//   const QString error = out.close();

#include "ListCursor.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <sqlite3.h>
#include <string_view>

// Data rows one sheet can hold below its title row.
constexpr qint64 XlsxMaxRowsPerSheet = 1048575;
// The most characters (UTF-16 units) a spreadsheet cell holds; longer texts are cut there.
constexpr int XlsxMaxCellText = 32767;

// How far an export running on another thread has come, and the request to stop it.
struct XlsxProgress {
    std::atomic<qint64> rowsWritten{0};
    std::atomic<bool> cancelled{false};   // asks the export to stop
    // The export stopped on that request and wrote nothing. A request that came while the last
    // bytes were written is too late: the file is there, and this stays false.
    std::atomic<bool> stopped{false};
};

class XlsxWriter {
public:
    XlsxWriter(const QString& path, const QStringList& titles, qint64 rowsPerSheet = XlsxMaxRowsPerSheet);
    ~XlsxWriter();   // closes when neither close() nor cancel() was called
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Starts the next data row (a new sheet with the titles when the current one is full).
    void addRow();
    // Cells of the current row, each column at most once and from left to right; an empty text
    // writes no cell. A cell out of that order fails the workbook rather than being dropped.
    void text(int column, const QString& value);
    void utf8(int column, std::string_view value);   // valid UTF-8
    void number(int column, double value);           // infinities and NaN as their text

    // Writes the file. Empty on success, otherwise the file and why it failed (in English).
    QString close();
    // Stops without a file: the part written so far goes, a file of the name stays as it was.
    void cancel();
    int sheetCount() const;
    // Data rows added so far.
    qint64 rowCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Writes every row the cursor shows with the columns' titles and displayed texts (numbers of
// numeric fields without their own text as numbers). Empty on success, otherwise why not; an
// export stopped through `progress` also returns empty, with no file written.
// The walk may run on another thread than the cursor's while nothing else uses the cursor's
// table (see ListCursor::holdForWalk).
QString ExportGridToXlsx(const QString& path, ListCursor& cursor, const ListColumns& columns,
                         qint64 rowsPerSheet = XlsxMaxRowsPerSheet, XlsxProgress* progress = nullptr);

// The cells of every row the cursor shows, in the export's form, handed to any writer with the
// XlsxWriter cell calls (the export above, and writers it is compared with). False when the rows
// could not all be read or the walk was cancelled.
template <class Writer>
bool WriteGridRows(ListCursor& cursor, const ListColumns& columns, Writer& out, XlsxProgress* progress = nullptr)
{
    const ListTable* table = cursor.table();
    constexpr double ExactInteger = 9007199254740992.0;   // 2^53: beyond it a number cell loses digits
    qint64 written = 0;
    const bool complete = cursor.walk([&](int, const RowView& row) {
        if (progress) {
            if (progress->cancelled.load(std::memory_order_relaxed))
                return false;
            // Told every 256 rows: often enough for a display, rare enough to cost nothing.
            if ((++written & 255) == 0)
                progress->rowsWritten.store(written, std::memory_order_relaxed);
        }
        out.addRow();
        for (int c = 0; c < columns.count(); ++c) {
            const int field = columns.fieldIndex(c);
            if (columns.isCheckBox(c)) {
                if (!row.isNull(field))
                    out.text(c, row.boolean(field) ? QStringLiteral("True") : QStringLiteral("False"));
                continue;
            }
            if (columns.column(c).text) {
                out.text(c, columns.displayText(c, row));
                continue;
            }
            const FieldType type = table->field(field).type;
            const int stored = row.columnType(field);
            if (stored == SQLITE_NULL)
                continue;
            const bool numeric = type == FieldType::Integer || type == FieldType::SmallInt ||
                                 type == FieldType::LargeInt || type == FieldType::Float;
            if (numeric && stored == SQLITE_INTEGER) {
                const qint64 v = row.integer(field);
                if (double(v) < ExactInteger && double(v) > -ExactInteger)
                    out.number(c, double(v));
                else
                    out.text(c, QString::number(v));
            } else if (numeric && stored == SQLITE_FLOAT) {
                out.number(c, row.real(field));
            } else {
                const std::string_view bytes = row.utf8(field);
                if (!bytes.empty() || stored == SQLITE_TEXT)
                    out.utf8(c, bytes);
                else
                    out.text(c, row.text(field));
            }
        }
        return true;
    });
    if (progress)
        progress->rowsWritten.store(written, std::memory_order_relaxed);
    return complete;
}
