/*
 * Declares each visible text of the meter windows as an inline const QString. Every file that
 * includes the header therefore shares one object per name. Blanks inside the texts are kept
 * exactly, because callers build labels by joining the texts to dates, numbers and units. TGauge
 * takes its starting unit from GaugeText::DefaultUnit.
 */
#pragma once
// The texts the meter windows show, a namespace per window. Tests hold their own copies, so a
// changed byte here shows up as a failing test rather than a silently different screen.

#include <QString>

// The meter status screen.
namespace ContorStatusText {
inline const QString ScreenCaption = QStringLiteral("وضعیت کنتور");
inline const QString RefreshCaption = QStringLiteral("دریافت داده ها");
inline const QString SerialChoice = QStringLiteral("شناسه کنتور:");
inline const QString ContractChoice = QStringLiteral("شماره قراداد:");
inline const QString OnlineCaption = QStringLiteral("به روز رسانی هر یک دقیقه یکبار ");
inline const QString UpdatedCaption = QStringLiteral("به روز رسانی :");
inline const QString ReceiveDateLabel = QStringLiteral("زمان آخرین داده :");
inline const QString ReceveTimeLabel = QStringLiteral("ساعت :");
inline const QString WorkHoursLabel = QStringLiteral("ساعت کارکرد :");
inline const QString ErrorCodeLabel = QStringLiteral("خطا :");
inline const QString ErrorListLabel = QStringLiteral("لیست خطا :");
inline const QString ShowErrorCaption = QStringLiteral("نمایش");
inline const QString WentVolumeLabel = QStringLiteral("حجم رفت :");
inline const QString ReturnVolumeLabel = QStringLiteral("حجم برگشتی :");
inline const QString BatteryVoltageLabel = QStringLiteral("ولتاژ باطری :");
inline const QString PercentLabel = QStringLiteral("درصد باطری :");
inline const QString DailyFlowMaxLabel = QStringLiteral("فلو بیشینه روزانه :");
inline const QString FluidTemperatureLabel = QStringLiteral("دمای سیال :");
inline const QString SolenoidValveLabel = QStringLiteral("شیربرقی :");
inline const QString UpdatedDatePrefix = QStringLiteral("تاریخ :");
// The two leading blanks keep the prefixed time apart from the prefixed date in the refresh label.
inline const QString UpdatedTimePrefix = QStringLiteral("  ساعت :");
// These are the texts ValveText is documented to return: ValveOpen for a status that begins with
// "55", ValveClosed for any other.
inline const QString ValveOpen = QStringLiteral("باز است");
inline const QString ValveClosed = QStringLiteral("بسته است");
inline const QString FromDateTitle = QStringLiteral("از تاریخ");
inline const QString ToDateTitle = QStringLiteral("تا تاریخ");
inline const QString MinWentVolumeTitle = QStringLiteral("کمترین شماره کنتور");
inline const QString MaxWentVolumeTitle = QStringLiteral("بیشترین شماره کنتور");
inline const QString DataReceiveCountTitle = QStringLiteral("تعداد دفعات ارسال دیتا");
inline const QString ConsumedTitle = QStringLiteral("میزان مصرف");
inline const QString DailyGaugeLabel = QStringLiteral("مصرف یک روز گذشته :");
inline const QString WeeklyGaugeLabel = QStringLiteral("مصرف یک هفته گذشته :");
inline const QString MonthlyGaugeLabel = QStringLiteral("مصرف یک ماه گذشته :");
inline const QString DailyViewHint = QStringLiteral("نمایش مصرف بصورت روزانه");
inline const QString WeeklyViewHint = QStringLiteral("نمایش مصرف بصورت هفتگی");
inline const QString MonthlyViewHint = QStringLiteral("نمایش مصرف بصورت ماهانه");
inline const QString LineChartCaption = QStringLiteral("نمودار خطی");
inline const QString PieChartCaption = QStringLiteral("نمودار دایره ای");
inline const QString FromDateLabel = QStringLiteral(" از تاریخ :");
inline const QString ToDateLabel = QStringLiteral("تا :");
inline const QString AverageCaption = QStringLiteral("میانگین مصرف :");
inline const QString GridEmptyText = QStringLiteral("رکوردی برای نمایش وجود ندارد");
inline const QString ExportCaption = QStringLiteral("فایل اکسل");
inline const QString PreviewCaption = QStringLiteral("پیش نمایش");
// The trailing blank lets CountText append the row count directly.
inline const QString CountPrefix = QStringLiteral("تعداد کل : ");
inline const QString FirstRowHint = QStringLiteral("رکورد اول");
inline const QString LastRowHint = QStringLiteral("رکورد آخر");
inline const QString PreviousRowHint = QStringLiteral("رکورد قبلی");
inline const QString NextRowHint = QStringLiteral("رکورد  بعدی");
// The prefix ends in a blank, the join has one on each side and the suffix starts with one. A
// gauge's date and value texts are therefore plain joins of these pieces with the dates or the
// number.
inline const QString GaugeDatePrefix = QStringLiteral("از تاریخ ");
inline const QString GaugeDateJoin = QStringLiteral(" تا ");
inline const QString GaugeValueSuffix = QStringLiteral(" لیتر");
// Each average caption ends in a colon and a blank, one caption per Period value.
inline const QString DailyAverageCaption = QStringLiteral("میانگین مصرف روزانه: ");
inline const QString WeeklyAverageCaption = QStringLiteral("میانگین مصرف هفتگی: ");
inline const QString MonthlyAverageCaption = QStringLiteral("میانگین مصرف ماهانه: ");
// Litre has no blank, because AverageText puts one between the number and the unit.
inline const QString Litre = QStringLiteral("لیتر");
inline const QString StartAfterEndError = QStringLiteral("تاریخ شروع بزرگتر از  پایان است");
// This is the same text as ConsumptionReportText::SerialPrefix. Both end in a blank, so a serial
// can follow directly.
inline const QString ReportMeterPrefix = QStringLiteral("سریال کنتور ");
// Picked beside the contract box, a meter that is let to no one cannot be asked for.
inline const QString NoContractNo = QStringLiteral("برای کنتور انتخاب شده شماره قرارداد ثبت نشده است");
}  // namespace ContorStatusText

// The meter picker.
namespace DeviceSelectedText {
// The caption ends in a blank. Five titles, two button captions and NothingChosen follow.
inline const QString PickerCaption = QStringLiteral("انتخاب کنتور ");
inline const QString SerialNumberTitle = QStringLiteral("سریال دستگاه");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
inline const QString OrganNameTitle = QStringLiteral("بهره بردار");
inline const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
inline const QString ChooseCaption = QStringLiteral("انتخاب");
inline const QString CancelCaption = QStringLiteral("انصراف");
inline const QString NothingChosen = QStringLiteral("کنتور انتخاب نشده است");
}  // namespace DeviceSelectedText

// The headings the chart windows are given by the status screen.
namespace ChartText {
// Each heading ends in a blank, so a date range built from FromDated and ToDated can follow
// directly.
inline const QString LineDaily = QStringLiteral("نمودار مصرف آب یک ماه گذشته به تفکیک روز ");
inline const QString LineWeekly = QStringLiteral("نمودار مصرف آب به تفکیک هفته ");
inline const QString LineMonthly = QStringLiteral("نمودار مصرف آب به تفکیک ماه ");
inline const QString PieDaily = QStringLiteral("نمودار دایره ای مصرف آب به تفکیک روز ");
inline const QString PieWeekly = QStringLiteral("نمودار دایره ای مصرف آب به تفکیک هفته ");
inline const QString PieMonthly = QStringLiteral("نمودار دایره ای مصرف آب به تفکیک ماه ");
// FromDated and ToDated end in a blank before their date. SlotFrom and SlotTo carry doubled blanks
// around their word.
inline const QString FromDated = QStringLiteral("از مورخ ");
inline const QString ToDated = QStringLiteral("تا مورخ ");
inline const QString SlotFrom = QStringLiteral(" از  ");
inline const QString SlotTo = QStringLiteral("  تا  ");
}  // namespace ChartText

// The line chart window.
namespace ChartLineText {
// This text equals ContorStatusText::LineChartCaption, and ChartCircleText::Caption equals
// PieChartCaption. Each chart window's caption therefore matches the status screen's caption for
// that chart.
inline const QString Caption = QStringLiteral("نمودار خطی");
inline const QString InitialHeading = QStringLiteral("نوع نمودار خطی");
inline const QString PaneTitle = QStringLiteral("نمودار روزانه مصرف آب");
inline const QString AxisTitle = QStringLiteral("میزان مصرف");
}  // namespace ChartLineText

// The pie chart window.
namespace ChartCircleText {
inline const QString Caption = QStringLiteral("نمودار دایره ای");
inline const QString SlotInitial = QStringLiteral("راهنمای نمودار :");
}  // namespace ChartCircleText

// The meter error list.
namespace ErrorInfoText {
inline const QString Caption = QStringLiteral("لیست خطاهای دستگاه");
inline const QString SerialCaption = QStringLiteral("سریال کنتور :");
inline const QString CodeCaption = QStringLiteral("کد خطا :");
inline const QString ListCaption = QStringLiteral("لیست خطاهای شناسایی شده :");
inline const QString Exit = QStringLiteral("خروج");
}  // namespace ErrorInfoText

// The consumption gauge.
namespace GaugeText {
// TGauge's constructor starts with this unit. The text is the same as ContorStatusText::Litre.
inline const QString DefaultUnit = QStringLiteral("لیتر");
}  // namespace GaugeText

// The printable consumption report.
namespace ConsumptionReportText {
inline const QString Title = QStringLiteral("گزارش مصرف آب ");
// ReportDate and Page begin with their colon, whereas the status screen's labels end with one.
inline const QString ReportDate = QStringLiteral(":تاریخ گزارش");
inline const QString Page = QStringLiteral(":صفحه");
inline const QString Of = QStringLiteral("از");
inline const QString SerialPrefix = QStringLiteral("سریال کنتور ");
inline const QString RowTitle = QStringLiteral("رديف");
inline const QString FromDateTitle = QStringLiteral("از تاریخ ");
inline const QString ToDateTitle = QStringLiteral("تا تاریخ");
inline const QString SendCountTitle = QStringLiteral("تعداد ارسال دیتا");
inline const QString MaxCounterTitle = QStringLiteral("بیشترین شماره کنتور");
inline const QString MinCounterTitle = QStringLiteral("کمترین شماره کنتور");
inline const QString ConsumedTitle = QStringLiteral("مصرف آب");
// A report that could not be saved; the file and the reason follow, a line each.
inline const QString PdfFailed = QStringLiteral("فایل PDF ایجاد نشد");
}  // namespace ConsumptionReportText
