#pragma once
// The workbook writer the export used before its own: libxlsxwriter in constant-memory mode, at
// zlib's default level. Kept for comparison only: the tests check that both writers' workbooks
// read back to the same cells, and nemora-bench-list times both.
//
//   ReferenceXlsxWriter out(path, {"a", "b"});
//   out.addRow(); out.text(0, "x"); out.number(1, 2.5);
//   const QString error = out.close();

#include "XlsxExport.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

class ReferenceXlsxWriter {
public:
    ReferenceXlsxWriter(const QString& path, const QStringList& titles, qint64 rowsPerSheet = XlsxMaxRowsPerSheet);
    ~ReferenceXlsxWriter();
    ReferenceXlsxWriter(const ReferenceXlsxWriter&) = delete;
    ReferenceXlsxWriter& operator=(const ReferenceXlsxWriter&) = delete;

    void addRow();
    void text(int column, const QString& value);
    void utf8(int column, std::string_view value);
    void number(int column, double value);
    QString close();
    int sheetCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// ExportGridToXlsx through this writer.
QString ExportGridWithReference(const QString& path, ListCursor& cursor, const ListColumns& columns,
                                qint64 rowsPerSheet = XlsxMaxRowsPerSheet);
