#pragma once
// The texts of the reports dashboard, screen and printed summary. Tests hold their own copies,
// so a changed byte here shows up as a failing test rather than a silently different screen.

#include <QString>
#include <QStringList>

namespace DashboardText {
inline const QString ScreenCaption = QStringLiteral("داشبرد گزارشات");
inline const QString Refresh = QStringLiteral("به روز رسانی");
inline const QString Preview = QStringLiteral("پیش نمایش و چاپ");

// The two thresholds, each a caption before its box and a unit after it.
inline const QString SilentDays = QStringLiteral("بدون ارسال بیش از :");
inline const QString SilentDaysUnit = QStringLiteral("روز");
inline const QString LowBattery = QStringLiteral("باطری کمتر از :");
inline const QString LowBatteryUnit = QStringLiteral("درصد");
inline const QString UpdatedAt = QStringLiteral("آخرین به روز رسانی : ");

// The four tiles: a caption with %1 for the threshold, then the count and its share.
inline const QString TileSilent = QStringLiteral("بدون ارسال بیش از %1 روز");
inline const QString TileLowBattery = QStringLiteral("باطری کمتر از %1 درصد");
inline const QString TileError = QStringLiteral("دارای خطا");
inline const QString TileValveClosed = QStringLiteral("شیر بسته");
inline const QString TileTotal = QStringLiteral("کل کنتورها");
// Under the count of all meters: how many of them need a visit.
inline const QString TotalAttention = QStringLiteral("%1 کنتور نیازمند بازدید");
// "%1 درصد از کل" under a tile's count.
inline const QString ShareOfAll = QStringLiteral("%1 درصد از کل");
inline const QString TileHint = QStringLiteral("برای دیدن فهرست کنتورها کلیک کنید");

// The charts: titles and the bands of their bars.
inline const QString ChartDays = QStringLiteral("روزهای گذشته از آخرین ارسال");
inline const QString ChartBattery = QStringLiteral("درصد باطری");
inline const QString ChartErrors = QStringLiteral("کنتورها به تفکیک خطا");
// Ranges with a plain hyphen, so that they read low to high in any direction, and fit under a
// narrow bar.
inline const QStringList DayBands = {QStringLiteral("امروز"), QStringLiteral("1-3"), QStringLiteral("4-7"),
                                     QStringLiteral("8-30"), QStringLiteral("بیش از 30")};
inline const QStringList BatteryBands = {QStringLiteral("0-20"), QStringLiteral("21-40"), QStringLiteral("41-60"),
                                         QStringLiteral("61-80"), QStringLiteral("81-100")};
// A horizontal bar's name with its count.
inline const QString BarWithCount = QStringLiteral("%1 (%2)");
// A reserved error bit on the chart: its number follows.
inline const QString ReservedBit = QStringLiteral("رزرو ");

// The per-unit table.
inline const QString UnitsTitle = QStringLiteral("وضعیت واحدهای بهره بردار");
inline const QString UnitName = QStringLiteral("واحد بهره بردار");
inline const QString UnitMeters = QStringLiteral("کنتورها");
inline const QString UnitAttention = QStringLiteral("نیازمند بازدید");
inline const QString UnitSilent = QStringLiteral("بدون ارسال");
inline const QString UnitLowBattery = QStringLiteral("باطری ضعیف");
inline const QString UnitError = QStringLiteral("دارای خطا");
inline const QString UnitValveClosed = QStringLiteral("شیر بسته");
inline const QString NoUnit = QStringLiteral("(بدون واحد)");

// The grid of the meters behind the last choice.
inline const QString SerialTitle = QStringLiteral("سریال کنتور");
inline const QString OrganNameTitle = QStringLiteral("واحد بهره بردار");
inline const QString ContractNoTitle = QStringLiteral("شماره قرارداد");
inline const QString PastFewDaysTitle = QStringLiteral("روزهای گذشته از آخرین ارسال");
inline const QString BatteryTitle = QStringLiteral("باطری (درصد)");
inline const QString ErrorTitle = QStringLiteral("خطا");
inline const QString ValveTitle = QStringLiteral("وضعیت شیر");
inline const QString ReceveShamsiDateTitle = QStringLiteral("تاریخ آخرین ارسال");
inline const QString HasError = QStringLiteral("دارای خطا");
inline const QString ValveOpen = QStringLiteral("باز");
inline const QString ValveClosed = QStringLiteral("بسته");
// Above the grid: what it lists (a tile's or bar's caption) and how many.
inline const QString ListOf = QStringLiteral("فهرست کنتورها : %1  (%2 کنتور)");
inline const QString ListOfAll = QStringLiteral("همه کنتورها");
inline const QString ListOfUnit = QStringLiteral("واحد %1");
inline const QString ErrorsSeparator = QStringLiteral("، ");

// The printed summary.
inline const QString SummaryTitle = QStringLiteral("خلاصه وضعیت کنتورها");
inline const QString SummaryDate = QStringLiteral("تاریخ گزارش : ");
inline const QString SummaryUser = QStringLiteral("کاربر : ");
inline const QString SummaryMore = QStringLiteral("و %1 واحد دیگر");
}  // namespace DashboardText
