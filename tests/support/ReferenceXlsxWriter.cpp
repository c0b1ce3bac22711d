/*
 * Writes rows to an .xlsx file through libxlsxwriter in constant-memory mode. The output first
 * goes to a "~name.part" file beside the target, which replaces the target only when closing finds
 * no error. Impl holds the workbook, the current sheet and the row counter. addRow starts each
 * row, opening a new sheet with a bold right-to-left title row once rowsPerSheet rows are filled,
 * and utf8, text and number then fill that row's cells. Only the first error is kept, and close
 * returns it after the path.
 */
#include "ReferenceXlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Excel's limit for the text of one cell.
constexpr int MaxCellText = 32767;

// Replaces `target` by `source`, also when `target` exists.
bool replaceFile(const QString& source, const QString& target, QString& why)
{
    // The target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    if (QFile::rename(source, target))
        return true;
    why = QStringLiteral("cannot replace the file");
    return false;
}
}  // namespace

struct ReferenceXlsxWriter::Impl {
    QString path;
    QString partPath;   // written first, then moved over `path`
    QStringList titles;
    qint64 rowsPerSheet = XlsxMaxRowsPerSheet;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* titleFormat = nullptr;
    qint64 rowInSheet = 0;
    int sheets = 0;
    QString error;
    bool closed = false;
    std::string buffer;

    // Later errors are dropped, so the reported text names the first failure.
    void fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
    }
    void check(lxw_error code)
    {
        if (code != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(code)));
    }
    void newSheet()
    {
        sheet = workbook_add_worksheet(workbook, nullptr);
        if (!sheet) {
            fail(QStringLiteral("cannot add a worksheet"));
            return;
        }
        ++sheets;
        rowInSheet = 0;
        worksheet_right_to_left(sheet);
        for (int c = 0; c < titles.size(); ++c) {
            // Width is 1.3 per title character plus 2, bounded to 10..60; a 20-character title
            // gives 28.
            const double width = qBound(10.0, titles.at(c).size() * 1.3 + 2, 60.0);
            check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
        }
        for (int c = 0; c < titles.size(); ++c) {
            const QByteArray utf8 = titles.at(c).left(MaxCellText).toUtf8();
            // Titles go on row 0, and data rows start at 1 because addRow increments rowInSheet
            // before any cell is written.
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), utf8.constData(), titleFormat));
        }
    }
};

ReferenceXlsxWriter::ReferenceXlsxWriter(const QString& path, const QStringList& titles, qint64 rowsPerSheet) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->titles = titles;
    // Clamped, so 0 or a negative value means one row per sheet and nothing can exceed the sheet
    // limit.
    d->rowsPerSheet = qBound<qint64>(1, rowsPerSheet, XlsxMaxRowsPerSheet);
    const QFileInfo info(path);
    d->partPath = info.dir().filePath(QStringLiteral("~") + info.fileName() + QStringLiteral(".part"));

    // Finding out now that the folder cannot be written spares writing every row for nothing.
    QFile probe(d->partPath);
    // Opening the part path creates it empty; the workbook writes it later under the same name.
    if (!probe.open(QIODevice::WriteOnly)) {
        d->fail(probe.errorString());
        return;
    }
    probe.close();

    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row out as the next one begins, so cells
    // must arrive row by row in order; zip64 allows archives beyond the classic zip size limits.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray name = QFile::encodeName(d->partPath);
    d->workbook = workbook_new_opt(name.constData(), &options);
    if (!d->workbook) {
        d->fail(QStringLiteral("cannot start the workbook"));
        // The empty file left by the probe is removed when the workbook cannot start.
        QFile::remove(d->partPath);
        return;
    }
    d->titleFormat = workbook_add_format(d->workbook);
    format_set_bold(d->titleFormat);
    d->newSheet();
}

ReferenceXlsxWriter::~ReferenceXlsxWriter()
{
    if (!d->closed)
        close();
}

void ReferenceXlsxWriter::addRow()
{
    if (!d->sheet)
        return;
    // With rowsPerSheet 2, the first two calls fill rows 1 and 2 of sheet 1, and the third opens
    // sheet 2 and uses its row 1.
    if (d->rowInSheet >= d->rowsPerSheet)
        d->newSheet();
    ++d->rowInSheet;
}

void ReferenceXlsxWriter::utf8(int column, std::string_view value)
{
    // Nothing is written when there is no sheet, before the first addRow (row 0 holds the titles),
    // or when the value is empty.
    if (!d->sheet || d->rowInSheet == 0 || value.empty())
        return;
    // A text of more bytes than characters allowed is cut by characters. (Handing the cut text
    // back to utf8() recursed without end for texts of more than 32,767 bytes but fewer
    // characters, such as 20,000 Persian letters.)
    if (value.size() > size_t(MaxCellText)) {
        const QByteArray cut = QString::fromUtf8(value.data(), qsizetype(value.size())).left(MaxCellText).toUtf8();
        // The cut text is converted back to UTF-8 and copied into the buffer, because the C call
        // needs a NUL-terminated string, which a string_view does not guarantee.
        d->buffer.assign(cut.constData(), size_t(cut.size()));
    } else {
        d->buffer.assign(value.data(), value.size());
    }
    d->check(worksheet_write_string(d->sheet, lxw_row_t(d->rowInSheet), lxw_col_t(column), d->buffer.c_str(), nullptr));
}

void ReferenceXlsxWriter::text(int column, const QString& value)
{
    if (value.isEmpty())
        return;
    // Cut to the cell limit in characters before conversion, then handed to utf8, which applies
    // its own byte check.
    const QByteArray bytes = value.left(MaxCellText).toUtf8();
    utf8(column, std::string_view(bytes.constData(), size_t(bytes.size())));
}

void ReferenceXlsxWriter::number(int column, double value)
{
    if (!d->sheet || d->rowInSheet == 0)
        return;
    d->check(worksheet_write_number(d->sheet, lxw_row_t(d->rowInSheet), lxw_col_t(column), value, nullptr));
}

int ReferenceXlsxWriter::sheetCount() const
{
    return d->sheets;
}

QString ReferenceXlsxWriter::close()
{
    // Closing twice is allowed; a later call only returns the stored error, without the path
    // prefix.
    if (d->closed)
        return d->error;
    d->closed = true;
    if (d->workbook) {
        d->check(workbook_close(d->workbook));
        d->workbook = nullptr;
        // Clearing the sheet makes later addRow and cell calls do nothing.
        d->sheet = nullptr;
        if (d->error.isEmpty()) {
            QString why;
            if (!replaceFile(d->partPath, d->path, why))
                d->fail(why);
        }
    }
    // On any error the part file is deleted, and the existing target is left as it was.
    if (!d->error.isEmpty()) {
        QFile::remove(d->partPath);
        return QDir::toNativeSeparators(d->path) + QStringLiteral(": ") + d->error;
    }
    return QString();
}

QString ExportGridWithReference(const QString& path, ListCursor& cursor, const ListColumns& columns, qint64 rowsPerSheet)
{
    QStringList titles;
    for (int c = 0; c < columns.count(); ++c)
        titles << columns.title(c);
    ReferenceXlsxWriter out(path, titles, rowsPerSheet);
    // When the rows cannot be read, the writer's destructor still closes the workbook.
    if (!WriteGridRows(cursor, columns, out))
        return QStringLiteral("the rows could not be read");
    return out.close();
}
