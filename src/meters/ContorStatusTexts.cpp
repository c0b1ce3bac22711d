/*
 * Defines the captions, labels, titles and messages of the meter status screen and the meter
 * picker as namespace-scope QString constants, one per visible text. ContorStatusText holds the
 * status screen's texts and DeviceSelectedText the picker's. Each value is written out character
 * for character, with its leading, trailing and doubled blanks. Callers join these texts to dates,
 * numbers and units without adding separators of their own.
 */
#include "ContorStatusTexts.h"

namespace ContorStatusText {
const QString ScreenCaption = QStringLiteral("وضعیت کنتور");
const QString RefreshCaption = QStringLiteral("دریافت داده ها");
const QString SerialChoice = QStringLiteral("شناسه کنتور:");
const QString ContractChoice = QStringLiteral("شماره قراداد:");
const QString OnlineCaption = QStringLiteral("به روز رسانی هر یک دقیقه یکبار ");
const QString UpdatedCaption = QStringLiteral("به روز رسانی :");
const QString ReceiveDateLabel = QStringLiteral("زمان آخرین داده :");
const QString ReceveTimeLabel = QStringLiteral("ساعت :");
const QString WorkHoursLabel = QStringLiteral("ساعت کارکرد :");
const QString ErrorCodeLabel = QStringLiteral("خطا :");
const QString ErrorListLabel = QStringLiteral("لیست خطا :");
const QString ShowErrorCaption = QStringLiteral("نمایش");
const QString WentVolumeLabel = QStringLiteral("حجم رفت :");
const QString ReturnVolumeLabel = QStringLiteral("حجم برگشتی :");
const QString BatteryVoltageLabel = QStringLiteral("ولتاژ باطری :");
const QString PercentLabel = QStringLiteral("درصد باطری :");
const QString DailyFlowMaxLabel = QStringLiteral("فلو بیشینه روزانه :");
const QString FluidTemperatureLabel = QStringLiteral("دمای سیال :");
const QString SolenoidValveLabel = QStringLiteral("شیربرقی :");
const QString UpdatedDatePrefix = QStringLiteral("تاریخ :");
// The two leading blanks keep the time apart from the date when the prefixed time follows the
// prefixed date in the refresh label.
const QString UpdatedTimePrefix = QStringLiteral("  ساعت :");
// ValveText returns this text for a status that begins with "55". It returns ValveClosed, below,
// for any other status.
const QString ValveOpen = QStringLiteral("باز است");
const QString ValveClosed = QStringLiteral("بسته است");
const QString FromDateTitle = QStringLiteral("از تاریخ");
const QString ToDateTitle = QStringLiteral("تا تاریخ");
const QString MinWentVolumeTitle = QStringLiteral("کمترین شماره کنتور");
const QString MaxWentVolumeTitle = QStringLiteral("بیشترین شماره کنتور");
const QString DataReceiveCountTitle = QStringLiteral("تعداد دفعات ارسال دیتا");
const QString ConsumedTitle = QStringLiteral("میزان مصرف");
const QString DailyGaugeLabel = QStringLiteral("مصرف یک روز گذشته :");
const QString WeeklyGaugeLabel = QStringLiteral("مصرف یک هفته گذشته :");
const QString MonthlyGaugeLabel = QStringLiteral("مصرف یک ماه گذشته :");
const QString DailyViewHint = QStringLiteral("نمایش مصرف بصورت روزانه");
const QString WeeklyViewHint = QStringLiteral("نمایش مصرف بصورت هفتگی");
const QString MonthlyViewHint = QStringLiteral("نمایش مصرف بصورت ماهانه");
const QString LineChartCaption = QStringLiteral("نمودار خطی");
const QString PieChartCaption = QStringLiteral("نمودار دایره ای");
const QString FromDateLabel = QStringLiteral(" از تاریخ :");
const QString ToDateLabel = QStringLiteral("تا :");
const QString AverageCaption = QStringLiteral("میانگین مصرف :");
const QString GridEmptyText = QStringLiteral("رکوردی برای نمایش وجود ندارد");
const QString ExportCaption = QStringLiteral("فایل اکسل");
const QString PreviewCaption = QStringLiteral("پیش نمایش");
// Ends in a blank, so the row count can be appended directly.
const QString CountPrefix = QStringLiteral("تعداد کل : ");
const QString FirstRowHint = QStringLiteral("رکورد اول");
const QString LastRowHint = QStringLiteral("رکورد آخر");
const QString PreviousRowHint = QStringLiteral("رکورد قبلی");
const QString NextRowHint = QStringLiteral("رکورد  بعدی");
// GaugeDatePrefix ends in a blank, GaugeDateJoin has one on each side and GaugeValueSuffix starts
// with one. A gauge's date text and value text are therefore plain joins of these pieces with the
// two dates or the number.
const QString GaugeDatePrefix = QStringLiteral("از تاریخ ");
const QString GaugeDateJoin = QStringLiteral(" تا ");
const QString GaugeValueSuffix = QStringLiteral(" لیتر");
// There is one caption per Period value. Each ends in a colon and a blank, so the number can
// follow directly.
const QString DailyAverageCaption = QStringLiteral("میانگین مصرف روزانه: ");
const QString WeeklyAverageCaption = QStringLiteral("میانگین مصرف هفتگی: ");
const QString MonthlyAverageCaption = QStringLiteral("میانگین مصرف ماهانه: ");
// Litre has no blank of its own, because AverageText places one between the number and the unit.
const QString Litre = QStringLiteral("لیتر");
const QString StartAfterEndError = QStringLiteral("تاریخ شروع بزرگتر از  پایان است");
// Ends in a blank, so a serial can follow it directly.
const QString ReportMeterPrefix = QStringLiteral("سریال کنتور ");
}  // namespace ContorStatusText

namespace DeviceSelectedText {
// The picker's caption ends in a blank. The picker's texts are this caption, five titles, two
// button captions and NothingChosen.
const QString PickerCaption = QStringLiteral("انتخاب کنتور ");
const QString SerialNumberTitle = QStringLiteral("سریال دستگاه");
const QString ActivatedTitle = QStringLiteral("فعال");
const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
const QString OrganNameTitle = QStringLiteral("بهره بردار");
const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
const QString ChooseCaption = QStringLiteral("انتخاب");
const QString CancelCaption = QStringLiteral("انصراف");
const QString NothingChosen = QStringLiteral("کنتور انتخاب نشده است");
}  // namespace DeviceSelectedText
