// The workbook writer against the libxlsxwriter writer it replaced: the same grid written by both
// reads back to the same cells, with the differences where the former one lost data named one by
// one. Also what only the writer does: cells out of order, cancelling, numbers no cell can hold.

#include "ReferenceXlsxWriter.h"
#include "WorkbookReader.h"
#include "XlsxExport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
// A grid of every field type, shown in columns as a screen shows them: one column with its own
// display text, a Boolean as a check box.
struct Grid {
    ListTable vt{{{"Name", FieldType::Text},
                  {"Count", FieldType::Integer},
                  {"Small", FieldType::SmallInt},
                  {"Large", FieldType::LargeInt},
                  {"Value", FieldType::Float},
                  {"Open", FieldType::Boolean},
                  {"At", FieldType::DateTime}}};
    ListColumns columns{{{"Name", "نام"},
                         {"Count", "Count & <number>"},
                         {"Small"},
                         {"Large"},
                         {"Value", "مقدار"},
                         {"Open", "باز"},
                         {"At"},
                         {"Value", "وضعیت", [](const RowView& row) {
                              return row.isNull(4) ? QString() : row.real(4) > 0 ? QStringLiteral("مثبت") : QStringLiteral("منفی یا صفر");
                          }}}};
    ListCursor ds;
    Grid()
    {
        columns.bind(vt);
        ds.setTable(&vt);
    }
};

// The texts a cell must carry through: Persian, markup characters, the characters XML cannot
// hold as themselves, texts that look like escapes, blanks at the ends, the longest cell and a
// longer one that is cut.
const QStringList Texts = {
    QStringLiteral("شرکت آب و فاضلاب استان یزد"),
    QStringLiteral("a&b<c>d \"q\" 'a' &amp;"),
    QStringLiteral("tab\tline\nreturn\r\nend"),
    QString::fromUtf8("ctl\x01\x02\x1f."),
    QStringLiteral("_x0041_ and _X0041_ and _x00zz_ and _x_ __x0042__"),
    QStringLiteral("  leading and trailing  "),
    QStringLiteral("ی ي ک ك ۱۲۳ 123 \u200c"),
    QString(32767, QChar(u'ب')),
    QString(40000, QChar(u'x')),
};

// Numbers at the edges of double, and the integers where exactness ends.
const QList<double> Numbers = {0.0,
                               0.1 + 0.2,
                               1.0 / 3,
                               -2.5,
                               1e-300,
                               5e-324,
                               DBL_MIN,
                               DBL_MAX,
                               -DBL_MAX,
                               9007199254740991.0,
                               123456789012345678.0,
                               1e21,
                               100000000.0};

void fill(Grid& grid)
{
    ListTable::Inserter insert(grid.vt);
    const int rows = int(std::max(Texts.size(), Numbers.size())) + 2;
    for (int r = 0; r < rows; ++r) {
        RowBuffer& row = insert.row();
        row.reset(grid.vt.fieldCount());
        if (r < Texts.size())
            row.setText(0, Texts.at(r));
        row.setInteger(1, r % 3 == 0 ? -r : r * 1000);
        if (r % 4 != 1)
            row.setInteger(2, qint64(r) - 5);
        const qint64 large[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                9007199254740992LL, 9007199254740991LL, -9007199254740991LL, 0};
        row.setInteger(3, large[r % 6]);
        if (r < Numbers.size())
            row.setReal(4, Numbers.at(r));
        if (r % 5 != 2)
            row.setBoolean(5, r % 2 == 0);
        row.setDateTime(6, QDateTime(QDate(2024, 3, 1 + r % 28), QTime(r % 24, 7, 9, 250), Qt::UTC));
        insert.append();
    }
    insert.commit();
    ASSERT_TRUE(grid.ds.open());
}

double parsed(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return value;
}

// The column of a cell reference ("E12" -> 4).
int columnOf(const QString& ref)
{
    int column = 0;
    for (const QChar c : ref) {
        if (!c.isUpper())
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    return column - 1;
}
}  // namespace

TEST(XlsxExport, TheSameGridReadsBackAsFromTheFormerWriterExceptWhereThatLostData)
{
    QTemporaryDir folder;
    Grid grid;
    fill(grid);
    const QString ours = folder.filePath(QStringLiteral("ours.xlsx"));
    const QString theirs = folder.filePath(QStringLiteral("theirs.xlsx"));
    for (const qint64 perSheet : {qint64(4), XlsxMaxRowsPerSheet}) {
        ASSERT_EQ(ExportGridToXlsx(ours, grid.ds, grid.columns, perSheet), QString());
        ASSERT_EQ(ExportGridWithReference(theirs, grid.ds, grid.columns, perSheet), QString());
        const QList<QList<WorkbookCell>> a = readWorkbook(ours);
        const QList<QList<WorkbookCell>> b = readWorkbook(theirs);
        ASSERT_EQ(a.size(), perSheet == 4 ? 4 : 1);
        ASSERT_EQ(a.size(), b.size());

        QStringList lost;   // what the former writer could not keep, by value as ours reads it
        int numbersSeen = 0;
        for (int s = 0; s < a.size(); ++s) {
            ASSERT_EQ(a[s].size(), b[s].size()) << "sheet " << s + 1;
            for (int i = 0; i < a[s].size(); ++i) {
                const WorkbookCell& mine = a[s][i];
                const WorkbookCell& former = b[s][i];
                ASSERT_EQ(mine.ref, former.ref);
                if (mine.number && columnOf(mine.ref) == 4) {
                    // Every number comes back exactly.
                    const int row = (s * int(perSheet)) + mine.ref.mid(1).toInt() - 2;
                    ASSERT_LT(row, Numbers.size());
                    const double expected = Numbers.at(row);
                    const double got = parsed(mine.text);
                    EXPECT_EQ(std::memcmp(&expected, &got, sizeof(double)), 0)
                        << mine.ref.toStdString() << " " << mine.text.toStdString();
                    ++numbersSeen;
                }
                if (mine == former)
                    continue;
                if (mine.number && former.number && parsed(mine.text) == parsed(former.text))
                    continue;   // the same number written another way ("1e+21", "1E+21")
                lost << mine.text.left(20);
            }
        }
        EXPECT_EQ(numbersSeen, Numbers.size());
        // The former writer kept 16 digits (0.1 + 0.2 came back as 0.3, the largest double as
        // infinity) and left texts that look like escapes as they were, so readers turned them
        // into other characters.
        EXPECT_EQ(lost, (QStringList{"0.30000000000000004", "_x0041_ and _X0041_ ", "2.2250738585072014e-",
                                     "1.7976931348623157e+", "-1.7976931348623157e", "123456789012345680"}))
            << lost.join(QStringLiteral(" | ")).toStdString();

        // The texts as a reader sees them, in their own column.
        QStringList texts;
        for (const QList<WorkbookCell>& sheet : a)
            for (const WorkbookCell& cell : sheet)
                if (columnOf(cell.ref) == 0 && cell.ref != QLatin1String("A1"))
                    texts << cell.text;
        QStringList expected = Texts;
        expected.last().truncate(32767);
        EXPECT_EQ(texts, expected);
    }
}

TEST(XlsxExport, TitlesAreBoldAndSheetsReadRightToLeft)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.xlsx"));
    XlsxWriter out(path, {"a", "b"}, 1);
    out.addRow();
    out.number(0, 1);
    out.addRow();
    out.text(1, QStringLiteral("x"));
    ASSERT_EQ(out.close(), QString());
    EXPECT_EQ(out.sheetCount(), 2);
    for (const char* sheet : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        const QByteArray xml = zipEntry(path, sheet);
        EXPECT_TRUE(xml.contains("<sheetView rightToLeft=\"1\"")) << sheet;
        EXPECT_TRUE(xml.contains("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>a</t></is></c>")) << sheet;
    }
    EXPECT_TRUE(zipEntry(path, "xl/styles.xml").contains("<font><b/>"));
    EXPECT_TRUE(zipEntry(path, "xl/workbook.xml").contains("<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>"));
}

TEST(XlsxExport, NumbersNoCellCanHoldAreWrittenAsTheirText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("n.xlsx"));
    XlsxWriter out(path, {"a", "b", "c"});
    out.addRow();
    out.number(0, std::numeric_limits<double>::infinity());
    out.number(1, -std::numeric_limits<double>::infinity());
    out.number(2, std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(out.close(), QString());
    const QList<WorkbookCell> cells = readWorkbook(path).value(0);
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells.mid(3), (QList<WorkbookCell>{{"A2", false, "inf"}, {"B2", false, "-inf"}, {"C2", false, "nan"}}));
}

TEST(XlsxExport, ACellOutOfOrderFailsTheWorkbookAndLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("o.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    XlsxWriter out(path, {"a", "b"});
    out.addRow();
    out.number(1, 1);
    out.number(0, 2);
    const QString error = out.close();
    EXPECT_TRUE(error.contains(QStringLiteral("out of order"))) << error.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"o.xlsx"});
}

TEST(XlsxExport, ACancelledExportLeavesTheOldFileAndNoPart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("c.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Grid grid;
    fill(grid);
    XlsxProgress progress;
    progress.cancelled = true;
    EXPECT_EQ(ExportGridToXlsx(path, grid.ds, grid.columns, XlsxMaxRowsPerSheet, &progress), QString());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c.xlsx"});
}
