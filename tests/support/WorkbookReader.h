#pragma once
// Reads a written workbook back: the bytes of one entry of the .xlsx (a zip file), the texts of
// a sheet's cells as written (sheetCells), and every cell as a spreadsheet program reads it
// (readWorkbook: entities and _xHHHH_ escapes decoded, shared strings resolved), for tests that
// check what an export wrote. Needs minizip.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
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

// One cell as a reader sees it: its reference, whether it is a number, and its text (a number's
// text as written, a string decoded).
struct WorkbookCell {
    QString ref;
    bool number = false;
    QString text;
    bool operator==(const WorkbookCell& o) const { return ref == o.ref && number == o.number && text == o.text; }
};

// Undoes the _xHHHH_ escapes of a cell text (_x005F_ is the underscore itself).
inline QString decodeCellEscapes(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x') &&
            text.at(i + 6) == QLatin1Char('_')) {
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// The cells of every sheet (sheet1, sheet2, ... until one is missing), in order.
inline QList<QList<WorkbookCell>> readWorkbook(const QString& zipPath)
{
    QStringList shared;
    {
        QXmlStreamReader xml(zipEntry(zipPath, "xl/sharedStrings.xml"));
        QString item;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                item.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                item += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                shared << decodeCellEscapes(item);
        }
    }
    QList<QList<WorkbookCell>> sheets;
    for (int sheet = 1;; ++sheet) {
        const QByteArray bytes = zipEntry(zipPath, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet).toLatin1().constData());
        if (bytes.isEmpty())
            break;
        QList<WorkbookCell> cells;
        QXmlStreamReader xml(bytes);
        WorkbookCell cell;
        QString type;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                cell = WorkbookCell();
                cell.ref = xml.attributes().value(QLatin1String("r")).toString();
                type = xml.attributes().value(QLatin1String("t")).toString();
                cell.number = type.isEmpty() || type == QLatin1String("n");
            } else if (xml.isStartElement() && xml.name() == QLatin1String("t")) {
                cell.text += decodeCellEscapes(xml.readElementText());
            } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                const QString v = xml.readElementText();
                cell.text = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                cells << cell;
            }
        }
        if (xml.hasError())
            cells << WorkbookCell{QStringLiteral("xml error"), false, xml.errorString()};
        sheets << cells;
    }
    return sheets;
}
