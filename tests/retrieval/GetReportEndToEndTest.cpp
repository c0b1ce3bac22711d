// An operator's path through the data retrieval screen against the reference server with its
// demo data: this week's reports, one meter picked in the picker, a unit chosen in the unit
// picker, the error dialog of a row with an error, and the export read back.
#include "ListGrid.h"
#include "OrganisationTree.h"
#include "RetrievalScreens.h"
#include "ScreenRegistry.h"
#include "UiTestSupport.h"
#include "WorkbookReader.h"
#include "ErrorCodes.h"
#include "Seams.h"
#include "untDeviceSelected.h"
#include "untErrorInfo.h"
#include "untGetReport.h"
#include "untLogin.h"
#include "untOrganisationSelect.h"

#include <QDir>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// A field of every row the grid shows.
QStringList Shown(TfrmGetReport* screen, const char* field)
{
    QStringList values;
    ListCursor& ds = screen->list()->ds();
    for (int r = 0; r < screen->grd()->rowCount(); ++r)
        values << ds.row(r).text(QString::fromLatin1(field));
    return values;
}

QString DateBox(QWidget* screen, const char* name)
{
    return screen->findChild<QWidget*>(QLatin1String(name))->findChild<QLineEdit*>()->text();
}

}  // namespace

TEST(GetReportEndToEnd, AnOperatorNarrowsTheReportsAndExportsThem)
{
    LiveGateway live;
    QString why;
    ASSERT_TRUE(live.start(why)) << why.toStdString();
    ASSERT_TRUE(LogInAs("admin01", "nemora01"));

    ScopedScreenRegistry registry;
    RegisterRetrievalScreens();
    std::unique_ptr<QWidget> made(CreateScreen(QStringLiteral("TfrmGetReport"), nullptr));
    auto* screen = qobject_cast<TfrmGetReport*>(made.get());
    ASSERT_NE(screen, nullptr);
    screen->resize(1340, 640);
    screen->show();
    ASSERT_TRUE(WaitForFirstLoad(screen, 20000));

    // This week's reports of every meter of the user's units.
    const QString from = DateBox(screen, "edtFromDate");
    const QString to = DateBox(screen, "edtToDate");
    const QStringList dates = Shown(screen, "ReceveShamsiDate");
    ASSERT_FALSE(dates.isEmpty());
    for (const QString& date : dates)
        ASSERT_TRUE(date >= from && date <= to) << date.toStdString();
    EXPECT_EQ(screen->findChild<QLabel*>("lblCount")->text(), FormatCount(dates.size()));
    const QStringList serials = Shown(screen, "Serial");
    EXPECT_GT(QSet<QString>(serials.begin(), serials.end()).size(), 10);

    // A meter picked in the picker: only its reports.
    const QString meter = QStringLiteral("140312000000101");
    ModalAnswerer<TfrmDeviceSelected> picker([&](TfrmDeviceSelected* dialog) {
        if (!WaitForFirstLoad(dialog, 20000) || !dialog->list()->locate(QStringLiteral("SerialNumber"), meter))
            return dialog->reject();
        dialog->findChild<QPushButton*>("AdvSmoothButton1")->click();
    });
    screen->findChild<QToolButton*>("btnReception")->click();
    ASSERT_TRUE(picker.done());
    EXPECT_EQ(screen->findChild<QLineEdit*>("edtSerialNumber")->text(), meter);
    const QStringList picked = Shown(screen, "Serial");
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(picked.count(meter), picked.size());

    // Every meter again; the error dialog of a row with an error.
    screen->findChild<QLineEdit*>("edtSerialNumber")->clear();
    screen->findChild<QPushButton*>("btnRefresh")->click();
    const QStringList codes = Shown(screen, "ErrorCode");
    int withError = -1;
    for (int r = 0; r < codes.size() && withError < 0; ++r)
        if (codes[r] != QLatin1String("0"))
            withError = r;
    ASSERT_GE(withError, 0) << "no report with an error this week";
    ListGrid* grd = screen->grd();
    const QModelIndex cell = grd->model()->index(withError, 16);
    grd->scrollTo(cell);
    QStringList explained;
    QString explainedSerial;
    ModalAnswerer<TfrmErrorInfo> errors([&](TfrmErrorInfo* dialog) {
        explainedSerial = dialog->findChild<QLabel*>("lblSerial")->text();
        explained = dialog->findChild<QPlainTextEdit*>("mmoError")->toPlainText().split('\n');
        dialog->findChild<QPushButton*>("AdvSmoothButton7")->click();
    });
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, grd->visualRect(cell).center());
    QTest::mouseDClick(grd->viewport(), Qt::LeftButton, {}, grd->visualRect(cell).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.done(); }, 5000));
    EXPECT_EQ(explainedSerial, grd->cellText(withError, 3));
    EXPECT_EQ(explained, DecodeErrorCode(codes[withError]));

    // A unit chosen in the unit picker: its meters and those of its sub-units.
    ModalAnswerer<TfrmOrganisationSelect> units([&](TfrmOrganisationSelect* dialog) {
        if (!WaitForFirstLoad(dialog, 20000) || !dialog->tree()->list()->locate(QStringLiteral("OrganCode"), QStringLiteral("0102")))
            return dialog->reject();
        dialog->findChild<QPushButton*>("btnChoose")->click();
    });
    screen->findChild<QToolButton*>("AdvSmoothButton3")->click();
    ASSERT_TRUE(units.done());
    screen->findChild<QPushButton*>("btnRefresh")->click();
    const QStringList unitCodes = Shown(screen, "OrganCode");
    ASSERT_FALSE(unitCodes.isEmpty());
    EXPECT_LT(unitCodes.size(), codes.size());
    for (const QString& code : unitCodes)
        EXPECT_TRUE(code.startsWith(QLatin1String("0102"))) << code.toStdString();
    // The count is of the rows received, not of those shown.
    EXPECT_EQ(screen->findChild<QLabel*>("lblCount")->text(), FormatCount(codes.size()));

    // The export, read back: the titles, then each row as shown.
    QTemporaryDir folder;
    ScopedSeam chooser(FolderChooserSeam(), [&](QWidget*, const QString&) { return folder.path(); });
    QStringList boxes;
    {
        BoxRecorder answers(mrYes);
        screen->findChild<QPushButton*>("AdvSmoothButton7")->click();
        for (const MessageBoxRequest& box : answers.boxes)
            boxes << box.text;
    }
    EXPECT_EQ(boxes.last(), QStringLiteral(" فایل اکسل با موفقیت ایجاد شد"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QLatin1String("All_Device_Logs ")));
    const QString workbook = folder.filePath(files[0]);
    // A row per grid row under the titles; empty texts (no error) leave no cell.
    EXPECT_EQ(zipEntry(workbook, "xl/worksheets/sheet1.xml").count("<row "), grd->rowCount() + 1);
    const QStringList cells = sheetCells(workbook, 1);
    ASSERT_GE(cells.size(), 27);
    EXPECT_EQ(cells[3], QStringLiteral("شناسه سیم کارت"));
    EXPECT_EQ(cells[14], QStringLiteral("شیر برقی | وضعیت"));
    EXPECT_EQ(cells[15], QStringLiteral("شیر برقی | درصد "));
    const QSet<QString> written(cells.begin(), cells.end());
    for (int r = 0; r < grd->rowCount(); ++r)
        EXPECT_TRUE(written.contains(grd->cellText(r, 3)) && written.contains(grd->cellText(r, 14))) << r;

    made.reset();
    ASSERT_TRUE(live.server().stop(why)) << why.toStdString();
}
