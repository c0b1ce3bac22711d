// The spreadsheet export: the confirmation, the folder choice, the file name, what the workbook
// holds (read back from the written file), replacing a file, spill-over onto further sheets and
// the error box when the file cannot be made.

#include "ListTestSupport.h"

#include "DateProc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Each test gets a fresh temporary folder, a fixed clock and a folder chooser that records every
// title it is asked with and answers with m_chosen. TearDown undoes SetUp in reverse order:
// chooser first, then the clock, then the list screen fixture.
class ExportTest : public ListScreenTest {
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // The clock is fixed so that the date part of the export's file name does not depend on
        // the day the test runs. expectedFile spells out that name.
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(2024, 3, 24), QTime(10, 0))));   // 1403/01/05
        // install returns the chooser it replaces, and TearDown puts that one back. The lambda
        // reads m_chosen at each call, so a test changes the answer just by assigning m_chosen. An
        // empty m_chosen makes the export stop after the choice, as
        // DecliningOrCancellingWritesAndShowsNothing shows.
        m_previousChooser = FolderChooserSeam().install([this](QWidget*, const QString& title) {
            m_chooserTitles << title;
            return m_chosen;
        });
        // Assigning after the install is enough, because the chooser reads m_chosen only when it
        // is called.
        m_chosen = m_folder.path();
    }

    void TearDown() override
    {
        FolderChooserSeam().install(m_previousChooser);
        DateProc::ClockSeam().install({});
        ListScreenTest::TearDown();
    }

    // The one file every successful export in these tests writes: the list's name and the fixed
    // day, in the temporary folder.
    QString expectedFile() const { return m_folder.path() + QDir::separator() + QStringLiteral("Test_List 14030105.xlsx"); }

    QTemporaryDir m_folder;
    QString m_chosen;
    QStringList m_chooserTitles;
    FolderChooser m_previousChooser;
};

// Confirm and Done hold the exact texts of the first box of every export and of the box after a
// successful write. The tests compare box texts whole, so any change to the screen's wording fails
// them.
const QString Confirm = QStringLiteral("تهیه فایل اکسل بسته به تعداد ردیف های جدول ممکن است زمانبر باشد") +
                        QStringLiteral("\r\n") + QStringLiteral("آیا برای ایجاد فایل اکسل اطمینان دارید؟");
const QString Done = QStringLiteral(" فایل اکسل با موفقیت ایجاد شد");
// Titles are the five column captions. sheetCells returns them first on every sheet, before any
// row's cells.
const QStringList Titles = {"Serial title", "Volume title", "Open title", "Err title", "Code title"};
}  // namespace

TEST_F(ExportTest, WritesEveryShownRowWithTitlesAndDisplayedValuesAndReplacesTheFile)
{
    make(ListMode::QueryBacked);
    load({{"A'1", 12, "0102", true, 3.2, "12"}, {"B&<2>", -5, "01", false, 2.5, "0"}});
    // Cleared so that the counts below start from this export and not from the load.
    m_boxes.boxes.clear();
    m_screen->AdvSmoothButton7Click();

    ASSERT_EQ(m_boxes.boxes.size(), 2);
    EXPECT_EQ(m_boxes.boxes.at(0).text, Confirm);
    EXPECT_EQ(m_boxes.boxes.at(0).caption, QStringLiteral("تصديق"));
    EXPECT_EQ(m_boxes.boxes.at(1).text, Done);
    EXPECT_EQ(m_boxes.boxes.at(1).caption, QStringLiteral("اطلاع"));
    EXPECT_EQ(m_chooserTitles, QStringList{QStringLiteral("محل ذخیره سازی فایل اکسل")});
    // The name the screen derives from the folder is the very file checked next.
    EXPECT_EQ(m_screen->exportFileName(m_folder.path()), expectedFile());
    ASSERT_TRUE(QFile::exists(expectedFile()));
    // sheetCells returns the XML text undecoded, so the second row's & < > show as entities. Only
    // written cells are listed: the second row's Err value "0" shows empty and leaves no cell, so
    // that row gives four cells after the first row's five.
    EXPECT_EQ(sheetCells(expectedFile(), 1),
              Titles + QStringList({"A'1", "12", "True", "E:12", "0102", "B&amp;&lt;2&gt;", "-5", "False", "01"}));
    // A missing entry reads back empty: two rows stay on one sheet, and no second sheet is made.
    EXPECT_TRUE(zipEntry(expectedFile(), "xl/worksheets/sheet2.xml").isEmpty());

    // The same day again: the file is replaced by the new rows, and only the rows the column
    // filter leaves are written.
    load({{"C", 1}, {"D", 2}, {"E", 3}});
    // The serial column's filter on "d" leaves only the row D, with the load's defaults for its
    // other columns.
    m_grd->setColumnFilter(ColSerial, QStringLiteral("d"));
    m_grd->applyFilter();
    m_screen->AdvSmoothButton7Click();
    EXPECT_EQ(sheetCells(expectedFile(), 1), Titles + QStringList({"D", "2", "True", "01"}));
    // Only one file is left, so the second export replaced the first instead of writing beside it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"Test_List 14030105.xlsx"});
}

TEST_F(ExportTest, DecliningOrCancellingWritesAndShowsNothing)
{
    make(ListMode::TableOnly);
    load({{"A", 1}});
    m_boxes.boxes.clear();

    // Answered No, the export stops before asking for a folder, so only the confirmation box is
    // recorded.
    m_boxes.answer = mrNo;
    m_screen->AdvSmoothButton7Click();
    EXPECT_TRUE(m_chooserTitles.isEmpty());
    EXPECT_EQ(m_boxes.boxes.size(), 1);

    // Answered Yes, but the chooser returns an empty path, and the export ends there without a box
    // or a file.
    m_boxes.answer = mrYes;
    m_chosen.clear();
    m_screen->AdvSmoothButton7Click();
    EXPECT_EQ(m_chooserTitles.size(), 1);
    EXPECT_EQ(m_boxes.boxes.size(), 2);   // the two confirmations, nothing after them
    // QDir::Hidden also lists hidden entries, so not even a hidden partial file is left behind.
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeMadeShowsWhyInsteadOfSuccess)
{
    make(ListMode::TableOnly);
    load({{"A", 1}});
    // A plain file, whose path is then offered as a folder. The first path in the loop is under a
    // folder that does not exist.
    QFile blocker(m_folder.filePath(QStringLiteral("not a folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& folder : {m_folder.filePath(QStringLiteral("missing/deeper")), blocker.fileName()}) {
        m_boxes.boxes.clear();
        m_chosen = folder;
        m_screen->AdvSmoothButton7Click();
        ASSERT_EQ(m_boxes.boxes.size(), 2) << folder.toStdString();
        const MessageBoxRequest& box = m_boxes.boxes.at(1);
        EXPECT_EQ(box.caption, QStringLiteral("خطا"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("فایل اکسل ایجاد نشد") + QStringLiteral("\r\n"))) << box.text.toStdString();
        // More than five characters after the fixed first line, so the box carries a reason and
        // not only its heading.
        EXPECT_GT(box.text.size(), QStringLiteral("فایل اکسل ایجاد نشد\r\n").size() + 5);
    }

    // A file of that name that is a folder cannot be replaced; it stays as it was.
    QDir(m_folder.path()).mkdir(QStringLiteral("Test_List 14030105.xlsx"));
    m_boxes.boxes.clear();
    m_chosen = m_folder.path();
    m_screen->AdvSmoothButton7Click();
    ASSERT_EQ(m_boxes.boxes.size(), 2);
    EXPECT_EQ(m_boxes.boxes.at(1).caption, QStringLiteral("خطا"));
    EXPECT_TRUE(QFileInfo(expectedFile()).isDir());
    // Only the blocker file is there, hidden files included: the failed replace left neither a
    // workbook nor a partial file.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"not a folder"});
}

TEST_F(ExportTest, RowsBeyondOneSheetContinueOnFurtherSheetsUnderTheTitles)
{
    make(ListMode::TableOnly);
    load(numberedRows(5));
    // Two rows per sheet: five rows fill sheets 1 and 2 with two rows each and sheet 3 with the
    // last one (5 = 2 + 2 + 1). Each sheet starts again with the titles.
    m_screen->setExportRowsPerSheet(2);
    m_screen->AdvSmoothButton7Click();
    const QList<QStringList> expected = {
        {"S00000", "0", "True", "01", "S00001", "1", "True", "01"},
        {"S00002", "2", "True", "01", "S00003", "3", "True", "01"},
        {"S00004", "4", "True", "01"},
    };
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_EQ(sheetCells(expectedFile(), sheet), Titles + expected.at(sheet - 1)) << sheet;
    EXPECT_TRUE(zipEntry(expectedFile(), "xl/worksheets/sheet4.xml").isEmpty());
}

// A writer closed without rows returns an empty error text and still writes one sheet holding only
// the titles.
TEST(XlsxWriter, EmptyExportStillHoldsTheTitles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.xlsx"));
    XlsxWriter out(path, {"a", "b"}, 3);
    EXPECT_EQ(out.close(), QString());
    EXPECT_EQ(out.sheetCount(), 1);
    EXPECT_EQ(sheetCells(path, 1), (QStringList{"a", "b"}));
}

TEST_F(ExportTest, TheWaitShowsRowsWrittenAndItsCancelLeavesTheOldFile)
{
    make(ListMode::TableOnly);
    load(numberedRows(5));
    {
        // An existing file at the target path lets the test check that a cancelled export leaves
        // it as it was. The braces close it before the export runs.
        QFile old(expectedFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    m_boxes.boxes.clear();
    QList<TDm::WaitProgress> reports;
    bool busyMeanwhile = false;
    Dm->setProgressHook([&](const TDm::WaitProgress& p) {
        reports << p;
        busyMeanwhile = Dm->isBusy();
        Dm->cancel();   // at the first report, before any row is written
    });
    m_screen->AdvSmoothButton7Click();
    Dm->setProgressHook({});

    ASSERT_FALSE(reports.isEmpty());
    // The first report counts rows rather than bytes of a call, names the file in place of a
    // method, and gives the five rows to write as its total.
    EXPECT_TRUE(reports.first().rows);
    EXPECT_EQ(reports.first().method, QStringLiteral("Test_List 14030105.xlsx"));
    EXPECT_EQ(reports.first().total, 5);
    // The gateway counts as busy while the workbook is written, so the cancel reaches this export.
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(Dm->isBusy());
    EXPECT_EQ(m_boxes.boxes.size(), 1);   // the confirmation; no success, no error
    QFile old(expectedFile());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // The old file is still the only entry in the folder, so the cancelled export left no partial
    // file beside it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Test_List 14030105.xlsx"});

    // Without a cancel the last report counts every row, and the file is the new workbook.
    reports.clear();
    Dm->setProgressHook([&](const TDm::WaitProgress& p) { reports << p; });
    m_screen->AdvSmoothButton7Click();
    Dm->setProgressHook({});
    ASSERT_FALSE(reports.isEmpty());
    // received is the number of rows written so far.
    EXPECT_EQ(reports.last().received, 5);
    EXPECT_EQ(m_boxes.boxes.last().text, Done);
    // The first five cells are the titles, so cells 6 and 7 are the first row's serial and volume.
    EXPECT_EQ(sheetCells(expectedFile(), 1).mid(5, 2), (QStringList{"S00000", "0"}));
}
