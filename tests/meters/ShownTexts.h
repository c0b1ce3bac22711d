/*
 * Fixed texts that tests compare, as they stand, against what the meter windows show. Each is an
 * inline const QString, so every test file can include the header without a duplicate-definition
 * error. QStringLiteral keeps each text as UTF-16 data in the binary. The texts fall into two
 * namespaces, StatusShown and PickerShown, and any leading, trailing or doubled space is part of
 * the text that is compared.
 */
#pragma once
// What the meter windows show, copied byte for byte by hand rather than taken from the
// program's text tables, so that a changed byte in a table fails a test.

#include <QString>

namespace StatusShown {
// Spacing is compared along with the letters, so a trim or a collapsed space in a table makes a
// test fail just as a changed letter would.
inline const QString RefreshCaption = QStringLiteral("دریافت داده ها");
inline const QString SerialChoice = QStringLiteral("شناسه کنتور:");
inline const QString ContractChoice = QStringLiteral("شماره قراداد:");
// This text ends with a space, and the space is part of the expected value.
inline const QString OnlineCaption = QStringLiteral("به روز رسانی هر یک دقیقه یکبار ");
inline const QString UpdatedCaption = QStringLiteral("به روز رسانی :");
inline const QString ShowErrorCaption = QStringLiteral("نمایش");
inline const QString UpdatedDatePrefix = QStringLiteral("تاریخ :");
// This text begins with two spaces, so it can follow the date text directly.
inline const QString UpdatedTimePrefix = QStringLiteral("  ساعت :");
inline const QString ValveOpen = QStringLiteral("باز است");
inline const QString ValveClosed = QStringLiteral("بسته است");
inline const QString NoContractNo = QStringLiteral("برای کنتور انتخاب شده شماره قرارداد ثبت نشده است");
inline const QString InfoCaption = QStringLiteral("اطلاع");
inline const QString FromDateTitle = QStringLiteral("از تاریخ");
inline const QString ToDateTitle = QStringLiteral("تا تاریخ");
inline const QString MinWentVolumeTitle = QStringLiteral("کمترین شماره کنتور");
inline const QString MaxWentVolumeTitle = QStringLiteral("بیشترین شماره کنتور");
inline const QString DataReceiveCountTitle = QStringLiteral("تعداد دفعات ارسال دیتا");
inline const QString ConsumedTitle = QStringLiteral("میزان مصرف");
inline const QString DailyViewHint = QStringLiteral("نمایش مصرف بصورت روزانه");
inline const QString WeeklyViewHint = QStringLiteral("نمایش مصرف بصورت هفتگی");
inline const QString MonthlyViewHint = QStringLiteral("نمایش مصرف بصورت ماهانه");
inline const QString LineChartCaption = QStringLiteral("نمودار خطی");
inline const QString PieChartCaption = QStringLiteral("نمودار دایره ای");
inline const QString ExportCaption = QStringLiteral("فایل اکسل");
inline const QString PreviewCaption = QStringLiteral("پیش نمایش");
// Ends in a colon and a space.
inline const QString CountPrefix = QStringLiteral("تعداد کل : ");
// This text ends with a space, the next one has a space on each side, and the one after begins
// with a space; each space is compared.
inline const QString GaugeDatePrefix = QStringLiteral("از تاریخ ");
inline const QString GaugeDateJoin = QStringLiteral(" تا ");
inline const QString GaugeValueSuffix = QStringLiteral(" لیتر");
// The three average captions each end in a colon and a space.
inline const QString DailyAverageCaption = QStringLiteral("میانگین مصرف روزانه: ");
inline const QString WeeklyAverageCaption = QStringLiteral("میانگین مصرف هفتگی: ");
inline const QString MonthlyAverageCaption = QStringLiteral("میانگین مصرف ماهانه: ");
inline const QString Litre = QStringLiteral("لیتر");
// The two consecutive spaces inside this text are kept as given.
inline const QString StartAfterEndError = QStringLiteral("تاریخ شروع بزرگتر از  پایان است");
// Ends with a space.
inline const QString ReportMeterPrefix = QStringLiteral("سریال کنتور ");
}  // namespace StatusShown

namespace PickerShown {
// The picker caption ends with a space, like several status texts above.
inline const QString PickerCaption = QStringLiteral("انتخاب کنتور ");
inline const QString SerialNumberTitle = QStringLiteral("سریال دستگاه");
inline const QString ActivatedTitle = QStringLiteral("فعال");
inline const QString FileNumberTitle = QStringLiteral("شماره پرونده مشترک");
inline const QString OrganNameTitle = QStringLiteral("بهره بردار");
inline const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
inline const QString NothingChosen = QStringLiteral("کنتور انتخاب نشده است");
}  // namespace PickerShown
