#pragma once
// The rules of the data retrieval screen that need no window: the period presets, the display
// texts of the grid, the derived fields of a report row, the reading of a numeric filter box and
// the filter lines of vq. The window only moves these results into its controls.

#include "ListFields.h"
#include "ListReply.h"
#include "ListTable.h"
#include "SolarPeriods.h"
#include "untDm.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace GetReport {

// --- the period presets ---------------------------------------------------------------------

using DateProc::DayPeriod;
using DateProc::MonthPeriod;
using DateProc::PeriodTexts;
using DateProc::WeekPeriod;

// --- the table ------------------------------------------------------------------------------

// The 31 fields of vt with the grid's 27 columns and the four derived fields.
ListFields ReportFields();

// The displayed texts of the error and valve columns (the stored values stay as they are).
QString ErrorCodeText(const QString& errorCode);
QString ValveStateText(const QString& solenoidValveStatus);

// --- the request ----------------------------------------------------------------------------

// The method and body of a load: every report in the period, or the latest of each meter (whose
// body holds the user alone, whatever the period says).
ListRequest ReportRequest(bool allData, const QString& userID, const QString& fromDate, const QString& toDate);

// --- the filters ----------------------------------------------------------------------------

// The SQL operator of an operator list's text; any text it does not know means "=".
QString OperatorOf(const QString& listText);

// A number as an operator types it: Persian and Arabic-Indic digits, the Arabic decimal and
// thousands marks, and commas either grouping thousands ("1,250") or standing for the decimal
// point ("3,2") are read as what they mean; blanks around it are ignored. nullopt when the text is
// no number (or, with `wholeOnly`, no whole number).
std::optional<double> ReadTypedNumber(const QString& text, bool wholeOnly);
// What a numeric filter box accepts while typing: digits of the three scripts, separators, a sign.
QString TypedNumberPattern(bool wholeOnly);

// One numeric filter as the controls hold it.
struct NumericFilter {
    QString field;       // "BatteryVoltage", ...
    QString caption;     // the filter's caption, for the error box
    QString listText;    // the operator list's text
    QString boxText;     // the text box's text
    bool wholeOnly = false;
};

// Everything the filter lines are built from.
struct FilterState {
    QString serial;
    QString organCode;
    QList<NumericFilter> numeric;   // in the order battery, hours, temperature, days
    bool isError = true;
    bool unError = true;
    bool open = true;
    bool close = true;
};

struct FilterLines {
    QList<SqlCondition> lines;
    QStringList rejected;   // captions of the numeric filters whose text is no number
};
// The AND lines of vq, every value bound. A numeric filter whose text is no number is left out
// and named in `rejected`.
FilterLines BuildFilterLines(const FilterState& state);

}  // namespace GetReport
