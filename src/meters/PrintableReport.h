#pragma once
// What every printable page set of the program shares: a document that paints itself on a paged
// device, the print preview from which the operator prints or saves a PDF, and the PDF writer.
//
// Usage (a report derives and paints; the screen hands it over):
//   class MyReport : public PrintableReport { QString documentTitle() const override; bool Render(...) const override; };
//   PreviewReport(report, this);            // the installed presenter, or the preview dialog
//   SaveReportPdf(report, "/tmp/x.pdf");    // with the error box when the file cannot be made
// Tests install their own presenter in ReportPreviewSeam() and look at the report they get
// (dynamic_cast to the kind they expect), or render it into a QPdfWriter themselves.

#include "Seam.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QWidget;

class PrintableReport {
public:
    virtual ~PrintableReport() = default;
    // The title of the preview window and of the PDF document.
    virtual QString documentTitle() const = 0;
    // The page layout the report is drawn for (the preview's printer gets it too).
    virtual QPageLayout pageLayout() const = 0;
    // Sets the page layout on the device and paints every page. False when the device could not
    // be painted on (e.g. an unwritable PDF path).
    virtual bool Render(QPagedPaintDevice* device) const = 0;

protected:
    PrintableReport() = default;
    PrintableReport(const PrintableReport&) = default;
    PrintableReport& operator=(const PrintableReport&) = default;
};

// Shows one report to the operator. The default opens a modal QPrintPreviewDialog over `parent`
// with a PDF button ("actSavePdf") beside the printer's. With no presenter installed the
// default shows.
using ReportPreviewSignature = void(const PrintableReport& report, QWidget* parent);
using ReportPreviewPresenter = Seam<ReportPreviewSignature>::Handler;
Seam<ReportPreviewSignature>& ReportPreviewSeam();

// The installed presenter, or the preview dialog.
void PreviewReport(const PrintableReport& report, QWidget* parent);

// Saves the report as a PDF file at `path`. When the file cannot be written, shows the error box
// with the path and the reason, leaves no partial file and answers false.
bool SaveReportPdf(const PrintableReport& report, const QString& path);
