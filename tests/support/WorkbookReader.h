#pragma once
// Reads a written workbook back: the bytes of one entry of the .xlsx (a zip file) and the texts
// of a sheet's cells, for tests that check what an export wrote. Needs minizip.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <minizip/unzip.h>

// The bytes of one entry of a zip file, or an empty array when it is not there.
inline QByteArray zipEntry(const QString& zipPath, const char* entry)
{
    QByteArray out;
    unzFile zip = unzOpen64(zipPath.toLocal8Bit().constData());
    if (!zip)
        return out;
    if (unzLocateFile(zip, entry, 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

// The texts of a sheet's cells in order (inline and shared strings and numbers).
inline QStringList sheetCells(const QString& zipPath, int sheet)
{
    const QByteArray xml = zipEntry(zipPath, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet).toLatin1().constData());
    QStringList cells;
    const QByteArray shared = zipEntry(zipPath, "xl/sharedStrings.xml");
    QStringList sharedTexts;
    for (qsizetype at = shared.indexOf("<t"); at >= 0; at = shared.indexOf("<t", at + 1)) {
        if (shared.mid(at, 3) != "<t>" && shared.mid(at, 3) != "<t ")
            continue;
        const qsizetype start = shared.indexOf('>', at) + 1;
        sharedTexts << QString::fromUtf8(shared.mid(start, shared.indexOf("</t>", start) - start));
    }
    for (qsizetype at = xml.indexOf("<c "); at >= 0; at = xml.indexOf("<c ", at + 1)) {
        const qsizetype end = xml.indexOf("</c>", at);
        const QByteArray cell = xml.mid(at, end - at);
        const qsizetype t = cell.indexOf("<t");
        const qsizetype v = cell.indexOf("<v>");
        if (cell.contains("t=\"inlineStr\"") && t >= 0) {
            const qsizetype start = cell.indexOf('>', t) + 1;
            cells << QString::fromUtf8(cell.mid(start, cell.indexOf("</t>", start) - start));
        } else if (cell.contains("t=\"s\"") && v >= 0) {
            cells << sharedTexts.value(cell.mid(v + 3, cell.indexOf("</v>", v) - v - 3).toInt());
        } else if (v >= 0) {
            cells << QString::fromUtf8(cell.mid(v + 3, cell.indexOf("</v>", v) - v - 3));
        }
    }
    return cells;
}
