#pragma once
// The printable consumption report: A4 portrait, 10 mm margins, a header on every page (title,
// meter, report date, "page of pages"), boxed column titles and one 8 mm line per row.
//
// Usage (status screen, "پیش نمایش"):
//   PreviewConsumptionReport(edtSerial->text(), rowsOfCurrentViewAsFiltered, this);
// which fills the report's fields (today's date, "سریال کنتور " + serial) and hands it to the
// preview of PrintableReport.h: by default a QPrintPreviewDialog from which the operator prints
// or saves a PDF. Tests install their own presenter in ReportPreviewSeam(), or render directly:
//   QPdfWriter pdf(path); report.Render(&pdf);

#include "ConsumptionData.h"
#include "PrintableReport.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

class ConsumptionReport : public PrintableReport {
public:
    QString lblDate;          // the report date, yyyy/mm/dd
    QString lblDeviceName;    // the meter line under the title
    ConsumptionRows rows;     // in the order listed

    // Rows that fit on one page under the header and the column titles.
    static int RowsPerPage();
    // Pages needed for rowCount rows (at least 1: an empty report still has its header).
    static int PageCountFor(int rowCount);
    int pageCount() const { return PageCountFor(rows.size()); }

    QString documentTitle() const override;
    // A4 portrait with 10 mm margins.
    QPageLayout pageLayout() const override;
    // Sets the page layout on the device and paints every page. False when the device could not
    // be painted on (e.g. an unwritable PDF path).
    bool Render(QPagedPaintDevice* device) const override;

    // Paints page `page` (1-based) with an active painter on a device laid out as Render does.
    void PaintPage(QPainter& painter, int page) const;
};

// The report as the status screen prints it: lblDate := today, lblDeviceName := "سریال کنتور " +
// serialText (the prefix alone when the serial box is empty).
ConsumptionReport MakeConsumptionReport(const QString& serialText, const ConsumptionRows& rows);

// SaveReportPdf for this report: the error box when the file cannot be written, no partial file.
bool SaveConsumptionReportPdf(const ConsumptionReport& report, const QString& path);

// MakeConsumptionReport + PreviewReport.
void PreviewConsumptionReport(const QString& serialText, const ConsumptionRows& rows, QWidget* parent);
