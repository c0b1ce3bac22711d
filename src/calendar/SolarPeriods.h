#pragma once
// The period presets of the screens with a date range: both ends as Solar Hijri yyyy/mm/dd
// texts, computed from today's text the way the radio buttons of those screens fill their
// pickers. Pure text rules: a month's end is "31" or "30" by its number alone and a year's end is
// always "12/30", whatever the calendar says of that month or year.

#include <QDate>
#include <QString>

namespace DateProc {

struct PeriodTexts {
    QString from;
    QString to;
    bool operator==(const PeriodTexts& other) const { return from == other.from && to == other.to; }
};

// Today to today.
PeriodTexts DayPeriod(const QString& todaySolar);
// The Saturday on or before today to the Friday after it; `today` is the Gregorian date of
// `todaySolar`, whose weekday decides how far back the Saturday lies.
PeriodTexts WeekPeriod(const QString& todaySolar, const QDate& today);
// The first of today's month to its "31" (months before 07) or "30" (the rest).
PeriodTexts MonthPeriod(const QString& todaySolar);
// yyyy/01/01 to yyyy/12/30 of today's year.
PeriodTexts YearPeriod(const QString& todaySolar);

}  // namespace DateProc
