/*
 * Holds the fixed texts of the meter settings windows as inline constants, so every file that
 * includes this one shares a single instance of each. SettingsLogic joins the shared grid texts
 * into display values, pairs the interval texts with their seconds, and returns the message texts
 * from its checks. The checks treat an empty message as success, so every message text must stay
 * non-empty.
 */
#pragma once
// The texts of the meter settings windows, byte for byte, a namespace per window. Tests hold
// their own copies, so a changed byte here shows up as a failing test.

#include <QString>

// What the settings windows share: the valve, interval and send-flag texts of their grids.
namespace SettingsText {
// IsSettingPending compares ValveSettingText's result with this text to tell open from closed, so
// ValveOpen and ValveClosed must stay different.
inline const QString ValveOpen = QStringLiteral("باز");
inline const QString ValveClosed = QStringLiteral("بسته");
// Returned on its own for a day count of zero, with no number.
inline const QString Today = QStringLiteral("امروز");
// Appended straight after the number, so its leading spaces are the only gap between the count and
// the words; keep them.
inline const QString DaysAgoSuffix = QStringLiteral("  روز پیش");
// EveryPrefix ends in a space and each unit suffix starts with one, so SendDataTimeText joins
// prefix, number and suffix without adding spaces.
inline const QString EveryPrefix = QStringLiteral("هر ");
inline const QString SecondsSuffix = QStringLiteral(" ثانیه");
inline const QString MinutesSuffix = QStringLiteral(" دقیقه");
inline const QString HoursSuffix = QStringLiteral(" ساعت");
inline const QString DaysSuffix = QStringLiteral(" روز");
// The false text of both PendingSendText and HistorySendText, so a change here shows in the list
// and the history alike.
inline const QString NotSent = QStringLiteral("عدم ارسال");
// Both checks return this for a serial of the wrong length, with an empty focus so the focus stays
// where it is.
inline const QString SerialInvalid = QStringLiteral("سریال دستگاه نامعتبر است");
inline const QString SettingSaved = QStringLiteral("تنظیمات با موفقیت ثبت شد");
inline const QString SaveCaption = QStringLiteral("ثبــت ");
inline const QString PercentLabel = QStringLiteral("درصد باز بودن شیر برقی :");
inline const QString PercentUnit = QStringLiteral("درصد");
// The send-interval list, in order.
inline const QString Interval10Minutes = QStringLiteral("10 دقیقه");
inline const QString Interval1Hour = QStringLiteral("1 ساعت");
inline const QString Interval2Hours = QStringLiteral("2 ساعت");
inline const QString Interval5Hours = QStringLiteral("5 ساعت");
inline const QString Interval12Hours = QStringLiteral("12 ساعت");
inline const QString Interval24Hours = QStringLiteral("24 ساعت");
inline const QString Interval2Days = QStringLiteral("2 روز");
inline const QString Interval7Days = QStringLiteral("7 روز");
inline const QString Interval14Days = QStringLiteral("14 روز");
inline const QString Interval30Days = QStringLiteral("30 روز");
inline const QString Interval45Days = QStringLiteral("45 روز");
inline const QString Interval60Days = QStringLiteral("60 روز");
}  // namespace SettingsText

// The settings list.
namespace ContorSettingText {
inline const QString ScreenCaption = QStringLiteral("تنظیمات کنتور");
inline const QString RefreshHint = QStringLiteral("به روز رسانی");
inline const QString SerialTitle = QStringLiteral("سریال کنتور");
inline const QString FileNumberTitle = QStringLiteral("پرونده مشترک");
inline const QString ContractNoTitle = QStringLiteral("شماره قراداد");
inline const QString OrganNameTitle = QStringLiteral("بهره بردار");
inline const QString PastFewDaysTitle = QStringLiteral("آخرین دریافت داده کنتور");
inline const QString ValveStatusTitle = QStringLiteral("آخرین وضعیت شیر برقی دریافتی");
inline const QString ValveSettingTitle = QStringLiteral("تنظیمات شیر برقی");
inline const QString SendDataTimeTitle = QStringLiteral("زمان ارسال داده ها");
inline const QString CreateDateTitle = QStringLiteral("تاریخ تنظیم");
inline const QString SendedTitle = QStringLiteral("وضعیت ارسال");
inline const QString PartNoTitle = QStringLiteral("قطعه / پلاک");
inline const QString PrivateCodeTitle = QStringLiteral("کد اختصاصی");
inline const QString MobileTitle = QStringLiteral("موبایل");
// PendingSendText's text for a true flag; a false flag gets SettingsText::NotSent.
inline const QString ReadyToSend = QStringLiteral("آماده برای ارسال");
// CreateDateText puts DatePrefix before the date and TimePrefix between the date and the time, so
// these two carry all the spacing of that column.
inline const QString DatePrefix = QStringLiteral(" تاریخ: ");
inline const QString TimePrefix = QStringLiteral("  ساعت: ");
inline const QString AllSettings = QStringLiteral("همه تنظیمات معتبر");
inline const QString ByFileNumber = QStringLiteral("کنتور به شماره پرونده مشترک :");
inline const QString BySerial = QStringLiteral("کنتور به شماره سریال :");
inline const QString ByOrgan = QStringLiteral("کلیه کنتور های یک بهره بردار خاص :");
inline const QString OrganLabel = QStringLiteral("بهره بردار :");
inline const QString ManualSetting = QStringLiteral("تنظیمات دستی ");
inline const QString AutoValve = QStringLiteral("تنظیمات شیربرقی خودکار ");
inline const QString History = QStringLiteral("تاریخچه تنظیمات دستی");
inline const QString Preview = QStringLiteral("پیش نمایش");
inline const QString PageLabel = QStringLiteral("صفحه :");
// Not among the list's own texts: the pending mark, which says why a row is tinted.
inline const QString PendingTip = QStringLiteral("کنتور هنوز تنظیمات جدید را تأیید نکرده است");
}  // namespace ContorSettingText

// The manual setting dialog.
namespace NewContorSettingText {
inline const QString Caption = QStringLiteral("تنظیمات دستگاه");
inline const QString SerialLabel = QStringLiteral("سریال دستگاه :");
inline const QString BarcodeHint = QStringLiteral("بارکد");
inline const QString PickHint = QStringLiteral("انتخاب از لیست");
inline const QString Open = QStringLiteral("شیر برقی باز باشد");
inline const QString Close = QStringLiteral("شیر برقی بسته شود");
inline const QString OpenPictureHint = QStringLiteral("تغییر وضعیت = دوبارکلیک");
inline const QString ClosePictureHint = QStringLiteral("تغییر وضعیت = دوبار کلیلک");
inline const QString SendEvery = QStringLiteral("ارسال داده هر :");
inline const QString Once = QStringLiteral("یکبار");
inline const QString SendAtOnce = QStringLiteral("پس از دریافت داده از کنتور، تنظیمات بلافاصله به دستگاه ارسال شود");
inline const QString Ok = QStringLiteral("ثبت");
inline const QString Cancel = QStringLiteral("انصراف");
}  // namespace NewContorSettingText

// The automatic valve schedule dialog.
namespace AutoValveText {
inline const QString CaptionPrefix = QStringLiteral("تنظیمات شیربرقی خودکار دستگاه به شماره سریال : ");
inline const QString AutoMode = QStringLiteral("تنظیمات خودکار و قابل برنامه ریزی (شیـربرقی) :");
inline const QString FromDate = QStringLiteral("از تاریخ :");
inline const QString FromTime = QStringLiteral("ساعت :");
inline const QString After = QStringLiteral("پس از  :");
inline const QString Days = QStringLiteral("روز");
inline const QString OrAfter = QStringLiteral("یا پس از :");
inline const QString Litres = QStringLiteral("لیتر");
inline const QString OpenAuto = QStringLiteral("شیر برقی به طور خودکار باز شود");
inline const QString CloseAuto = QStringLiteral("شیر برقی به طور خودکار بسته شود");
inline const QString ManualMode = QStringLiteral("تنظیمات دستی (شیـربرقی)");
inline const QString PeriodHeading = QStringLiteral("تنظیمات مربوط به دوره های ارسال داده از دستگاه :");
inline const QString PeriodBefore = QStringLiteral("دوره های ارسال داده از دستگاه به سرور، هر");
inline const QString PeriodAfter = QStringLiteral("باشد");
inline const QString HistoryHeading = QStringLiteral("تاریخچه تنظیمات دستگاه :");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString SendTimeTitle = QStringLiteral("زمان ارسال تنظیمات");
inline const QString ValveTitle = QStringLiteral("وضعیت شیربرقی");
inline const QString PercentTitle = QStringLiteral("درصد باز بودن شیر");
inline const QString SendedTitle = QStringLiteral("ارسال شده");
inline const QString DaysTitle = QStringLiteral("تعداد روز");
inline const QString LitresTitle = QStringLiteral("حجم (لیتر)");
inline const QString PeriodSaved = QStringLiteral("تنظیمات دوره ارسال با موفقیت ثبت شد");
// CheckSchedule returns these texts in a fixed order, this one first among them, and only the
// first broken rule is shown.
inline const QString NoDate = QStringLiteral("تاریخ ارسال تنظیمات وارد نشده است");
inline const QString PastDate = QStringLiteral("امکان ثبت تنظیمات برای تاریخ گذشته وجود ندارد");
inline const QString NoDays = QStringLiteral("تعداد روز وارد نشده است");
// Shown when both the day and litre counts are zero or less; text that is not a whole number
// counts as zero.
inline const QString DaysOrLitres = QStringLiteral("یکی از پارامترهای روز یا لیتر باید بزرگتر از صفر باشد");
// Shown for a day count of 366 or more.
inline const QString WithinAYear = QStringLiteral("برنامه ریزی فقط برای بازه یکسال آینده قابل انجام است");
inline const QString NoLitres = QStringLiteral("حجم مصرف بر حسب لیتر وارد نشده است");
// Shown for more than 99999999 litres.
inline const QString TooManyLitres = QStringLiteral("حجم اندازه گیری بزرگتر از حد مجاز است");
// NoPercent and PercentRange are shared by CheckSchedule and CheckManualOrder; only the control
// that gets the focus differs.
inline const QString NoPercent = QStringLiteral("درصد باز و بسته بودن شیر برقی وارد نشده است");
inline const QString PercentRange = QStringLiteral("درصد باز و بسته بودن شیر برقی بین 0 تا 100 مجاز است");
}  // namespace AutoValveText

// The setting history dialog.
namespace SettingHistoryText {
inline const QString Caption = QStringLiteral("تاریخچه تنظیمات یک کنتور");
inline const QString DateTitle = QStringLiteral("تاریخ");
inline const QString TimeTitle = QStringLiteral("ساعت ");
inline const QString SendDataTimeTitle = QStringLiteral("زمان ارسال داده");
inline const QString ValveTitle = QStringLiteral("شیر برقی");
inline const QString PercentTitle = QStringLiteral("درصد باز بودن شیر برقی");
inline const QString WaitTitle = QStringLiteral("مدت انتظار");
inline const QString SendedTitle = QStringLiteral("وضعیت ارسال");
// HistorySendText's text for a true flag; its false case is SettingsText::NotSent, not a text of
// this namespace.
inline const QString Sent = QStringLiteral("ارسال شد");
inline const QString Exit = QStringLiteral("خروج");
}  // namespace SettingHistoryText
