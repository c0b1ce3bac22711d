/*
 * Holds the fixed captions, hints, list items and grid column titles of the data retrieval screen
 * as inline constants in one namespace, which untGetReport.cpp reads through the alias T.
 */
#pragma once
// The texts of the data retrieval screen. Tests hold their own copies, so a changed byte here
// shows up as a failing test rather than a silently different screen.

#include <QString>
#include <QStringList>

namespace GetReportText {
// Set as the window title of TfrmGetReport.
inline const QString ScreenCaption = QStringLiteral("واکشی داده ها");

// Buttons.
inline const QString Refresh = QStringLiteral("به روز رسانی");
// Caption of btnClear, which resets the period to the current month, empties every filter,
// restores the user's own organisation and reloads.
inline const QString Clear = QStringLiteral("پاک کردن");
// Caption of btnFilterClean, which clears only the grid's own column filters; the filter panel
// keeps its values.
inline const QString FilterClean = QStringLiteral("حذف فیلتر");
inline const QString Preview = QStringLiteral("پیش نمایش");
// The four row hints are set by button name as tooltips on the navigation buttons, in the order
// first, prior, next, last, matching the order of the names in parts.navigation.
inline const QString FirstRowHint = QStringLiteral("رکورد اول");
inline const QString PriorRowHint = QStringLiteral("رکورد قبلی");
inline const QString NextRowHint = QStringLiteral("رکورد بعدی");
inline const QString LastRowHint = QStringLiteral("رکورد آخر");
// Inserted into the list's bottom bar just before the page label.
inline const QString PageCaption = QStringLiteral("صفحه :");

// The period.
inline const QString FromDate = QStringLiteral("از تاریخ :");
inline const QString ToDate = QStringLiteral("تا تاریخ :");
// The three preset captions: each preset only writes the two date boxes from today's solar date
// and does not reload.
inline const QString ToDay = QStringLiteral("روز جاری");
inline const QString ToWeek = QStringLiteral("هفته جاری");
inline const QString ToMonth = QStringLiteral("ماه جاری");
// Caption of the period preset that is disabled together with its combo; if it is clicked it acts
// as the month preset.
inline const QString Period = QStringLiteral("دوره :");
// Filled into a disabled combo that keeps its place on the screen; nothing reads its selection.
inline const QStringList PeriodItems = {
    QStringLiteral("دوره اول 98"),   QStringLiteral("دوره دوم 98"),    QStringLiteral("دوره سوم 98"),
    QStringLiteral("دوره چهارم 98"), QStringLiteral("دوره پنجم 98"),   QStringLiteral("دوره ششم 98"),
    QStringLiteral("دوره هفتم 98"),  QStringLiteral("دوره هشتم 98"),   QStringLiteral("دوره نهم 98"),
    QStringLiteral("دوره دهم 98"),   QStringLiteral("دوره یازدهم 98"), QStringLiteral("دوره دوازدهم 98"),
};
// A zero-based index into PeriodItems, so 4 selects the fifth entry; it must stay below the list's
// twelve items.
inline constexpr int PeriodItemAtStart = 4;   // "دوره پنجم 98"

// The report kind.
inline const QString GetAllData = QStringLiteral("دریافت همه داده ها");
// While this kind is checked rather than GetAllData, updateRequest passes false to ReportRequest,
// which picks the method.
inline const QString GetLastData = QStringLiteral("دریافت آخرین داده هر کنتور");

// The filters.
inline const QString OrganName = QStringLiteral("واحد بهره بردار :");
// Filter captions end in a blank and a colon; FilterName strips both when it names a filter in an
// error box or a pick button's tooltip.
inline const QString SerialNumber = QStringLiteral("سریال کنتور :");
inline const QString BatteryVoltage = QStringLiteral("ولتاژ باطری :");
inline const QString BatteryVoltageUnit = QStringLiteral("ولت");
inline const QString WorkHours = QStringLiteral("ساعت کارکرد :");
inline const QString WorkHoursUnit = QStringLiteral("ساعت");
inline const QString FluidTemperature = QStringLiteral("دمای سیال :");
inline const QString FluidTemperatureUnit = QStringLiteral("سانتی گراد");
inline const QString PastFewDays = QStringLiteral("آخرین ارسال :");
inline const QString PastFewDaysUnit = QStringLiteral("روز سپری شده");
inline const QString IsError = QStringLiteral("کنتور های دارای خطا");
inline const QString UnError = QStringLiteral("کنتور های بدون خطا");
inline const QString Open = QStringLiteral("کنتور های شیر باز");
inline const QString Close = QStringLiteral("کنتور های شیر بسته");
// The four operators fill each condition combo in this order. Index 0, GreaterOrEqual, is where
// each combo starts and what btnClearClick restores.
inline const QString GreaterOrEqual = QStringLiteral("بزرگتر مساوی");
inline const QString Equal = QStringLiteral("مساوی");
inline const QString LessOrEqual = QStringLiteral("کوچکتر مساوی");
inline const QString NotEqual = QStringLiteral("نا مساوی");
// The combos are editable, so the text passed on is whatever is typed, not only one of these
// items.
inline const QStringList OperatorItems = {GreaterOrEqual, Equal, LessOrEqual, NotEqual};
// Tooltip of each operator combo.
inline const QString OperatorHint = QStringLiteral("Enter = انجام جستجو");
// A numeric filter whose text is no number: the filter's caption follows.
inline const QString NotANumber = QStringLiteral("مقدار وارد شده عدد نیست و این فیلتر اعمال نشد: ");

// The grid's column titles, in column order.
inline const QString ReceveShamsiDateTitle = QStringLiteral("تاریخ دریافت");
// Titles for the grid columns; the order here is the order the comment above gives for the grid.
inline const QString ReceveTimeTitle = QStringLiteral("ساعت دریافت");
inline const QString PastFewDaysTitle = QStringLiteral("مدت سپری شده (روز)");
inline const QString SerialTitle = QStringLiteral("شناسه سیم کارت");
inline const QString WentVolumeTitle = QStringLiteral("حجم رفت (لیتر)");
inline const QString WentVolume2Title = QStringLiteral("حجم رفت (مترمکعب)");
inline const QString ccRaftTitle = QStringLiteral("حجم رفت (سی سی)");
inline const QString ReturnVolumeTitle = QStringLiteral("حجم برگشتی (لیتر)");
inline const QString ReturnVolume2Title = QStringLiteral("حجم برگشتی (مترمکعب)");
inline const QString ccBargashtTitle = QStringLiteral("حجم برگشتی (سی سی)");
inline const QString DailyFlowMaxTitle = QStringLiteral("فلو بیشینه روزانه (M3/h)");
inline const QString WorkHoursTitle = QStringLiteral("مدت کارکرد (ساعت)");
inline const QString FluidTemperatureTitle = QStringLiteral("دما (C°) یا فشار (Bar)");
inline const QString BatteryVoltageTitle = QStringLiteral("ولتاژ باتری (درصد)");
inline const QString SolenoidValveStatusTitle = QStringLiteral("شیر برقی | وضعیت");
inline const QString OpennesPercentTitle = QStringLiteral("شیر برقی | درصد ");
inline const QString ErrorCodeTitle = QStringLiteral("خطا");
inline const QString SNRTitle = QStringLiteral("SNR  یا اعتبار ریالی");
inline const QString RSSITitle = QStringLiteral("RSSI");
inline const QString OrganNameTitle = QStringLiteral("نام بهره بردار");
inline const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
inline const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
inline const QString PartNoTitle = QStringLiteral("قطعه / پلاک");
inline const QString PrivateCodeTitle = QStringLiteral("کد اختصاصی");
inline const QString MobileTitle = QStringLiteral("موبایل");
inline const QString RemainingDaysTitle = QStringLiteral("روزهای باقی مانده");
inline const QString RemainingLitersTitle = QStringLiteral("حجم باقی مانده به لیتر");

// Display texts of the grid.
inline const QString HasError = QStringLiteral("دارای خطا");
inline const QString ValveOpen = QStringLiteral("باز");
inline const QString ValveClosed = QStringLiteral("بسته");
}  // namespace GetReportText
