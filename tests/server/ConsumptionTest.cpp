// The consumption periods on their own: grouping, the reading before a period, and which periods
// are listed.

#include "DateProc.h"
#include "server/Consumption.h"
#include "server/Dates.h"

#include <gtest/gtest.h>

namespace nemora {
namespace {

// SolarToGregorian rewrites y, m and d in place, so the QDate is built from the converted
// Gregorian values.
QDate solarDay(int y, int m, int d)
{
    DateProc::SolarToGregorian(y, m, d);
    return QDate(y, m, d);
}

Reading at(const QDate& day, int64_t went)
{
    // Each reading carries its date both as a QDate and as solar text, with the counter value it
    // reported.
    return Reading{day, dates::solarText(day), went};
}

TEST(Consumption, SeveralReportsADayAreMeasuredFromThePreviousDaysLastReading)
{
    const QDate today = solarDay(1403, 5, 17);
    const QDate yesterday = today.addDays(-1);
    const std::vector<Reading> readings = {at(yesterday, 100), at(yesterday, 130), at(today, 150), at(today, 190), at(today, 240)};
    const auto days = consumptionPeriods(PeriodKind::Daily, readings, today);
    // The list runs newest first: today's period comes before yesterday's.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].from, "1403/05/17");
    // Today's minimum is 130, yesterday's last reading, not today's first 150; the count of 3
    // covers only today's reports.
    EXPECT_EQ(days[0].minWentVolume, 130);
    EXPECT_EQ(days[0].maxWentVolume, 240);
    EXPECT_EQ(days[0].dataReceiveCount, 3);
    EXPECT_EQ(days[1].minWentVolume, 100);
    EXPECT_EQ(days[1].maxWentVolume, 130);
}

TEST(Consumption, DaysWithoutReportsAreLeftOutAndTheReadingCarriesOver)
{
    const QDate today = solarDay(1403, 5, 17);
    const std::vector<Reading> readings = {at(today.addDays(-10), 100), at(today.addDays(-1), 400)};
    const auto days = consumptionPeriods(PeriodKind::Daily, readings, today);
    // Day -10's reading of 100 carries over into day -1's period, which runs from 100 to 400; the
    // nine silent days between them get no rows.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].to, "1403/05/16");   // yesterday: the status screen still shows it
    EXPECT_EQ(days[0].minWentVolume, 100);
    EXPECT_EQ(days[0].maxWentVolume, 400);

    // A meter silent for more than a week has no period ending today.
    const auto weeks = consumptionPeriods(PeriodKind::Weekly, {at(today.addDays(-9), 100)}, today);
    ASSERT_EQ(weeks.size(), 1u);
    // The reading on 1403/05/08 falls in the week 05/04 to 05/10; the week ending today has no
    // report and is left out.
    EXPECT_EQ(weeks[0].to, "1403/05/10");
    EXPECT_EQ(weeks[0].from, "1403/05/04");
}

TEST(Consumption, TheCurrentMonthAndFutureReportsAreNotListed)
{
    const QDate today = solarDay(1403, 5, 17);
    // A month that is still running is not listed, even with two reports in it.
    EXPECT_TRUE(consumptionPeriods(PeriodKind::Monthly, {at(solarDay(1403, 5, 1), 10), at(today, 20)}, today).empty());
    const auto months = consumptionPeriods(PeriodKind::Monthly, {at(solarDay(1403, 3, 31), 5), at(solarDay(1403, 4, 1), 10),
                                                                 at(solarDay(1403, 4, 31), 30), at(today, 50)}, today);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].from, "1403/04/01");
    EXPECT_EQ(months[0].to, "1403/05/01");
    // The 1403/03/31 reading of 5 opens month 4, so its range is 5 to 30.
    EXPECT_EQ(months[0].minWentVolume, 5);
    EXPECT_EQ(months[0].maxWentVolume, 30);
    EXPECT_EQ(months[1].to, "1403/04/01");

    const auto days = consumptionPeriods(PeriodKind::Daily, {at(today, 1), at(today.addDays(1), 2)}, today);
    // The reading dated tomorrow is dropped, leaving only today.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(consumptionPeriods(PeriodKind::Weekly, {at(today.addDays(2), 2)}, today).empty());
}

TEST(Consumption, ACounterThatWentBackIsShownAsItIs)
{
    // A replaced or reset counter: the lowest reading counts, the screen shows what follows.
    const QDate today = solarDay(1403, 5, 17);
    const auto days = consumptionPeriods(PeriodKind::Daily, {at(today.addDays(-1), 900), at(today, 20), at(today, 50)}, today);
    // The minimum is today's 20, not yesterday's 900, so the reset shows as the range 20 to 50.
    EXPECT_EQ(days[0].minWentVolume, 20);
    EXPECT_EQ(days[0].maxWentVolume, 50);
}

TEST(Consumption, MonthLabelsRunIntoTheNextYear)
{
    const QDate today = solarDay(1404, 1, 3);
    const auto months = consumptionPeriods(PeriodKind::Monthly, {at(solarDay(1403, 12, 5), 1)}, today);
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0].from, "1403/12/01");
    // The last month of 1403 ends on the first day of 1404.
    EXPECT_EQ(months[0].to, "1404/01/01");
}

}  // namespace
}  // namespace nemora
