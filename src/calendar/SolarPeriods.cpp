/*
 * Builds each preset's two yyyy/mm/dd ends by cutting and joining today's text. The week is the
 * exception: it steps back to Saturday, then forward six days.
 */
#include "SolarPeriods.h"

#include "DateProc.h"

namespace DateProc {

PeriodTexts DayPeriod(const QString& todaySolar)
{
    return {todaySolar, todaySolar};
}

PeriodTexts WeekPeriod(const QString& todaySolar, const QDate& today)
{
    // Days back to the Saturday: Saturday 0, Sunday 1 ... Friday 6 (Qt counts Monday 1 .. Sunday 7).
    const int back = (today.dayOfWeek() + 1) % 7;
    // A Friday has dayOfWeek 5, so back is (5+1)%7 = 6.
    const QString from = AddDaysToSolarDate(todaySolar, -back);
    return {from, AddDaysToSolarDate(from, 6)};
}

PeriodTexts MonthPeriod(const QString& todaySolar)
{
    // The text must be yyyy/mm/dd, so comparing the months as text works. For example, 1403/08/15
    // gives 1403/08/01 to 1403/08/30.
    const QString stem = todaySolar.left(8);
    const bool longMonth = todaySolar.mid(5, 2) < QLatin1String("07");
    return {stem + QStringLiteral("01"), stem + (longMonth ? QStringLiteral("31") : QStringLiteral("30"))};
}

PeriodTexts YearPeriod(const QString& todaySolar)
{
    const QString stem = todaySolar.left(5);
    return {stem + QStringLiteral("01/01"), stem + QStringLiteral("12/30")};
}

}  // namespace DateProc
