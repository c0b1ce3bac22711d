// The printable consumption report, rendered to PDF files as the preview would print them.

#include "MeterViewsFixtures.h"
#include "ConsumptionReport.h"
#include "Seams.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Pages of a PDF: pdfinfo when it is installed, otherwise the page objects in the file.
int PdfPageCount(const QString& path)
{
    // pdfinfo prints a "Pages: N" line; if it is installed but fails, times out or prints no such
    // line, -1 is returned and the file scan is not tried.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        if (p.waitForFinished(30000) && p.exitCode() == 0) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                    .match(QString::fromUtf8(p.readAllStandardOutput()));
            if (m.hasMatch())
                return m.captured(1).toInt();
        }
        return -1;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Reading as Latin-1 keeps every byte as one character; the lookahead skips "/Pages" (the page
    // tree node) and longer names, so each page object counts once.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The text of one page, or a null string when pdftotext is not installed.
QString PdfPageText(const QString& path, int page)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // A null string tells callers the tool is missing, unlike the empty string of a page with no
    // text.
    if (pdftotext.isEmpty())
        return QString();
    QProcess p;
    // -f and -l set to the same number extract just that page; -layout keeps columns apart; "-"
    // sends the text to standard output.
    p.start(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                        QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ConsumptionReportPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fixed clock gives a known report date; TearDown installs an empty clock so later tests
        // do not see this one.
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(2024, 3, 24), QTime(10, 0))));   // 1403/01/05
    }
    void TearDown() override { DateProc::ClockSeam().install({}); }

    // The writer is destroyed when this returns, before the caller opens the file at the returned
    // path.
    QString Render(const ConsumptionReport& report, const QString& name)
    {
        const QString path = dir.filePath(name);
        QPdfWriter pdf(path);
        EXPECT_TRUE(report.Render(&pdf));
        return path;
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(ConsumptionReportPdf, HundredRowsFillTheirPagesAndEveryPageHasItsHeader)
{
    const ConsumptionReport report = MakeConsumptionReport(QStringLiteral("123456789012345"), MakeConsumptionRows(100, 1));
    // The 8 mm lines under the header fit 277 mm of A4 inside its margins.
    const int perPage = ConsumptionReport::RowsPerPage();
    EXPECT_GE(perPage, 25);
    EXPECT_LE(perPage * 8, 277 - 20);
    // Rounding up: with 25 rows per page, 100 rows give (100 + 24) / 25 = 4 pages.
    const int expected = (100 + perPage - 1) / perPage;
    EXPECT_EQ(report.pageCount(), expected);

    const QString path = Render(report, QStringLiteral("report.pdf"));
    EXPECT_EQ(PdfPageCount(path), expected);

    // Skipped only after the page counts were already checked.
    if (PdfPageText(path, 1).isNull())
        GTEST_SKIP() << "pdftotext is not installed";
    for (int page = 1; page <= expected; ++page) {
        const QString text = PdfPageText(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("1403/01/05"))) << "report date on page " << page;
        EXPECT_TRUE(text.contains(QStringLiteral("123456789012345"))) << "meter on page " << page;
    }
    // Line numbers run on across pages: the first line of page 2 is perPage + 1.
    const QString second = PdfPageText(path, 2);
    // Word boundaries keep perPage + 1 from matching inside a longer number.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(perPage + 1))));
    EXPECT_FALSE(second.contains(QRegularExpression(QStringLiteral("\\b1403/05/31\\b"))));   // row 1 is on page 1
    EXPECT_TRUE(PdfPageText(path, expected).contains(QRegularExpression(QStringLiteral("\\b100\\b"))));
}

TEST_F(ConsumptionReportPdf, PageSizeIsA4Portrait)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    ConsumptionReport report = MakeConsumptionReport(QString(), MakeConsumptionRows(3, 7));
    // Whatever the device was set to, the report is A4 portrait.
    const QString path = dir.filePath(QStringLiteral("a4.pdf"));
    QPdfWriter pdf(path);
    // Letter landscape is set on the device first; the expected 595 x 841 or 842 pts is A4
    // portrait, so Render replaces the device's layout.
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(report.Render(&pdf));
    QProcess p;
    p.start(pdfinfo, {path});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))) << info.toStdString();
}

TEST_F(ConsumptionReportPdf, PageCounts)
{
    const int perPage = ConsumptionReport::RowsPerPage();
    EXPECT_EQ(ConsumptionReport::PageCountFor(0), 1);   // the header and column titles alone
    EXPECT_EQ(ConsumptionReport::PageCountFor(1), 1);
    // Exactly perPage rows still fit one page; the next row starts page 2.
    EXPECT_EQ(ConsumptionReport::PageCountFor(perPage), 1);
    EXPECT_EQ(ConsumptionReport::PageCountFor(perPage + 1), 2);

    // A report with no rows still writes a one-page file.
    const QString path = Render(MakeConsumptionReport(QString(), {}), QStringLiteral("empty.pdf"));
    EXPECT_EQ(PdfPageCount(path), 1);
    const QString exact = Render(MakeConsumptionReport(QString(), MakeConsumptionRows(perPage, 1)), QStringLiteral("exact.pdf"));
    EXPECT_EQ(PdfPageCount(exact), 1);
}

TEST_F(ConsumptionReportPdf, FieldsComeFromTodayAndTheSerialBox)
{
    const ConsumptionRows rows = MakeConsumptionRows(2, 7);
    const ConsumptionReport report = MakeConsumptionReport(QStringLiteral("123456789012345"), rows);
    EXPECT_EQ(report.lblDate, QStringLiteral("1403/01/05"));
    // The device label is the prefix followed by the serial passed in.
    EXPECT_EQ(report.lblDeviceName, QStringLiteral("سریال کنتور ") + QLatin1String("123456789012345"));
    EXPECT_EQ(report.rows.size(), 2);
    // In contract-number mode the serial box is empty: the prefix stands alone.
    EXPECT_EQ(MakeConsumptionReport(QString(), rows).lblDeviceName, QStringLiteral("سریال کنتور "));
}

TEST_F(ConsumptionReportPdf, PreviewGoesThroughTheInstalledPresenter)
{
    QVector<ConsumptionReport> shown;
    {
        // The seam stands in for the real preview and records a copy of each report; the reference
        // dynamic_cast throws if a different report type arrives. The seam is removed at the
        // closing brace, before the checks.
        ScopedSeam preview(ReportPreviewSeam(), [&shown](const PrintableReport& report, QWidget*) {
            shown.append(dynamic_cast<const ConsumptionReport&>(report));
        });
        PreviewConsumptionReport(QStringLiteral("123456789012345"), MakeConsumptionRows(5, 30), nullptr);
    }

    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].rows.size(), 5);
    EXPECT_EQ(shown[0].lblDate, QStringLiteral("1403/01/05"));
}

TEST_F(ConsumptionReportPdf, UnwritablePathIsReportedNotSucceeded)
{
    // A parent folder that does not exist makes Render return false.
    QPdfWriter pdf(dir.filePath(QStringLiteral("missing/folder/report.pdf")));
    EXPECT_FALSE(MakeConsumptionReport(QString(), MakeConsumptionRows(3, 1)).Render(&pdf));
}

namespace {
const QString kPdfFailed = QStringLiteral("فایل PDF ایجاد نشد");
const QString kErrorCaption = QStringLiteral("خطا");
}  // namespace

// A PDF that cannot be written is reported with its path and the reason, and leaves no file.
TEST_F(ConsumptionReportPdf, SavingToAnUnwritablePlaceShowsThePathAndTheReason)
{
    // a-folder serves as a target path that is a folder; read-only gets owner read and execute
    // only, so no file can be created in it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a-folder")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("read-only")));
    QFile::setPermissions(dir.filePath(QStringLiteral("read-only")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not stop an effective user id of 0, so that case is skipped for it.
    const bool rootIgnoresPermissions = ::geteuid() == 0;
    const struct {
        const char* name;
        QString path;
        bool written;
    } cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("missing/folder/report.pdf")), false},
        {"the path is a folder", dir.filePath(QStringLiteral("a-folder")), false},
        {"read-only folder", dir.filePath(QStringLiteral("read-only/report.pdf")), false},
        {"writable", dir.filePath(QStringLiteral("report.pdf")), true},
    };
    const ConsumptionReport report = MakeConsumptionReport(QStringLiteral("123456789012345"), MakeConsumptionRows(3, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "read-only folder" && rootIgnoresPermissions)
            continue;   // permissions do not stop the super-user
        // A new recorder for each case, so only that case's message boxes are counted.
        BoxRecorder boxes;
        EXPECT_EQ(SaveConsumptionReportPdf(report, c.path), c.written);
        if (c.written) {
            EXPECT_TRUE(boxes.boxes.isEmpty());
            QFile pdf(c.path);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            // Checks the first five bytes for the PDF file signature.
            EXPECT_TRUE(pdf.read(5) == "%PDF-");
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1);
        const MessageBoxRequest& box = boxes.boxes.first();
        EXPECT_EQ(box.caption, kErrorCaption);
        EXPECT_EQ(box.icon, miError);
        // The message has three lines joined by CRLF: the failure text, the path in native
        // separators, and a non-empty reason.
        const QStringList lines = box.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << box.text.toStdString();
        EXPECT_EQ(lines[0], kPdfFailed);
        EXPECT_EQ(lines[1], QDir::toNativeSeparators(c.path));
        EXPECT_FALSE(lines[2].trimmed().isEmpty()) << "the reason";
        // No file remains at the path; for a-folder this also confirms the folder was not turned
        // into a file.
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
    // Write permission is restored so QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("read-only")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The save button of the preview goes the same way: the operator sees why nothing was saved.
TEST_F(ConsumptionReportPdf, ThePreviewsSaveButtonReportsAFileItCannotWrite)
{
    // The target has no extension and a missing parent; the message expects ".pdf" appended, so
    // saving adds the extension before it writes.
    const QString target = dir.filePath(QStringLiteral("missing/report"));
    BoxRecorder boxes;
    QString filterAsked;
    // The chooser seam returns the target without a dialog and records the filter it was offered.
    ScopedSeam chooser(SaveFileChooserSeam(), [&](QWidget*, const QString&, const QString& filter) {
        filterAsked = filter;
        return target;
    });
    bool triggered = false;
    // The answerer handles the preview once it runs modally: it triggers the save action, then
    // rejects the dialog so PreviewConsumptionReport returns.
    ModalAnswerer<QPrintPreviewDialog> answer([&](QPrintPreviewDialog* preview) {
        if (QAction* save = preview->findChild<QAction*>(QStringLiteral("actSavePdf"))) {
            save->trigger();
            triggered = true;
        }
        preview->reject();
    });
    PreviewConsumptionReport(QStringLiteral("123456789012345"), MakeConsumptionRows(3, 1), nullptr);

    // Confirms the preview was actually shown and answered.
    ASSERT_TRUE(answer.done());
    ASSERT_TRUE(triggered) << "the preview has its save button";
    EXPECT_TRUE(filterAsked.contains(QStringLiteral("*.pdf")));
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes.first().caption, kErrorCaption);
    EXPECT_TRUE(boxes.boxes.first().text.startsWith(kPdfFailed + QStringLiteral("\r\n")
                                                    + QDir::toNativeSeparators(target + QStringLiteral(".pdf"))))
        << boxes.boxes.first().text.toStdString();
}

}  // namespace
