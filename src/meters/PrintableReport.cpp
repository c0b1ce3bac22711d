/*
 * Shows a report to the operator and writes it to PDF files. PreviewReport asks the seam for an
 * installed presenter and otherwise falls back to a modal print preview. That preview's printer
 * takes the report's page layout and title, and each repaint calls the report's Render. A PDF
 * button added to the preview's tool bar asks for a path and hands it to SaveReportPdf.
 * SaveReportPdf renders through a QPdfWriter into a QSaveFile, commits only when rendering
 * succeeded, and otherwise shows the error box.
 */
#include "PrintableReport.h"

#include "MSGs.h"
#include "MetersTexts.h"
#include "Seams.h"

#include <QAction>
#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>

namespace {

void DefaultPreview(const PrintableReport& report, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.documentTitle());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.documentTitle());
    dialog.setLayoutDirection(Qt::LeftToRight);   // the page itself is drawn right to left
    // The lambda holds the report by reference; this holds only because exec below blocks until
    // the dialog, and with it this connection, is gone.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) { report.Render(p); });

    // Saving a PDF straight from the preview, without going through a printer dialog.
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        // findChild takes the first tool bar under the dialog; when there is none, the preview
        // runs without the PDF button.
        bar->addSeparator();
        QAction* save = bar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF"));
        save->setObjectName(QStringLiteral("actSavePdf"));
        save->setToolTip(QStringLiteral("PDF"));
        QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &report]() {
            const QString path = ChooseSaveFile(&dialog, QStringLiteral("PDF"), QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            // A chosen name without a .pdf ending, in any letter case, gets one appended: "march"
            // becomes "march.pdf", while "March.PDF" stays as it is.
            SaveReportPdf(report, path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QLatin1String(".pdf"));
        });
    }
    dialog.resize(900, 1000);
    dialog.exec();
}

}  // namespace

Seam<ReportPreviewSignature>& ReportPreviewSeam()
{
    // A function-local static gives one seam for the whole program, created on the first call.
    static Seam<ReportPreviewSignature> seam;
    return seam;
}

void PreviewReport(const PrintableReport& report, QWidget* parent)
{
    // A presenter that tests true replaces the dialog entirely; otherwise the default preview
    // runs.
    if (const ReportPreviewPresenter present = ReportPreviewSeam().current())
        present(report, parent);
    else
        DefaultPreview(report, parent);
}

bool SaveReportPdf(const PrintableReport& report, const QString& path)
{
    // QPdfWriter on a path says nothing about why it could not write; a file opened here does,
    // and a save file leaves nothing half written behind.
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        bool rendered = false;
        {
            // The writer lives in its own scope so that it is destroyed before the file is
            // committed or cancelled.
            QPdfWriter pdf(&file);
            pdf.setTitle(report.documentTitle());
            rendered = report.Render(&pdf);
        }
        // commit moves the written file into place, so only then does the path hold the new PDF.
        if (rendered && file.commit())
            return true;
        reason = file.errorString();
        file.cancelWriting();
    }
    // The message stacks the failure text, the path in native separators and the reason on
    // separate lines.
    ShowErrorBox(ConsumptionReportText::PdfFailed + QStringLiteral("\r\n") + QDir::toNativeSeparators(path)
                 + QStringLiteral("\r\n") + reason);
    return false;
}
