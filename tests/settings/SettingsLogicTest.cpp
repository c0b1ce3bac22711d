// The settings windows' rules without a window: display texts, the send-interval rule, the
// number boxes and spin buttons, the checks before a schedule or an order, the start moment and
// the pending mark. Expected texts are this file's own copies.
#include "SettingsLogic.h"

#include <gtest/gtest.h>
#include <optional>

using namespace Settings;

namespace {
// Converts to std::string so EXPECT_EQ compares with the char literals below and prints a readable
// value when it fails.
std::string S(const QString& text)
{
    return text.toStdString();
}
}  // namespace

TEST(SettingsTexts, SendDataTimeInWholeUnits)
{
    // The text uses the largest unit that fits and drops the remainder: 90 s gives 1 minute and
    // 86399 s gives 23 hours, while zero or negative seconds give no text.
    const struct {
        qint64 seconds;
        const char* shown;
    } cases[] = {
        {59, "هر 59 ثانیه"}, {60, "هر 1 دقیقه"},  {90, "هر 1 دقیقه"}, {3599, "هر 59 دقیقه"},
        {3600, "هر 1 ساعت"}, {7200, "هر 2 ساعت"}, {86399, "هر 23 ساعت"}, {86400, "هر 1 روز"},
        {600, "هر 10 دقیقه"}, {0, ""},            {-5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(SendDataTimeText(c.seconds)), c.shown) << c.seconds;
}

TEST(SettingsTexts, PastFewDaysValveAndSendFlags)
{
    EXPECT_EQ(S(PastFewDaysText(0)), "امروز");
    // The day text has two spaces between the number and the word, and the expectation matches
    // that spacing exactly.
    EXPECT_EQ(S(PastFewDaysText(3)), "3  روز پیش");
    // The server's mark of a meter that never reported is not a day count.
    EXPECT_EQ(S(PastFewDaysText(-1)), "");

    const struct {
        const char* code;
        const char* shown;
    } valves[] = {{"55", "باز"}, {"AA", "بسته"}, {"aa", "بسته"}, {"Aa", ""}, {"5", ""}, {"", ""}, {"555", ""}};
    for (const auto& v : valves)
        EXPECT_EQ(S(ValveSettingText(QString::fromUtf8(v.code))), v.shown) << v.code;

    EXPECT_EQ(S(PendingSendText(true)), "آماده برای ارسال");
    EXPECT_EQ(S(PendingSendText(false)), "عدم ارسال");
    EXPECT_EQ(S(HistorySendText(true)), "ارسال شد");
    EXPECT_EQ(S(HistorySendText(false)), "عدم ارسال");
    // The date text starts with a blank, and two blanks separate the date from the time label.
    EXPECT_EQ(S(CreateDateText("1403/02/10", "14:30:05")), " تاریخ: 1403/02/10  ساعت: 14:30:05");
}

TEST(SettingsTexts, PendingWhileTheReportedValveDiffers)
{
    // Pending only when a known setting and the reported valve fall on different sides, where a
    // report counts as open when it starts with "55". An empty or unknown setting is never
    // pending, even against an open report.
    const struct {
        const char* setting;
        const char* reported;
        bool pending;
    } cases[] = {
        {"55", "55", false}, {"AA", "AA", false}, {"aa", "AA", false}, {"AA", "55", true},
        {"55", "AA", true},  {"55", "", true},    {"AA", "00", false},  // anything but 55 is closed
        {"55", "55FF", false}, {"", "55", false},  {"xx", "AA", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSettingPending(c.setting, c.reported), c.pending) << c.setting << " / " << c.reported;
}

// SendIntervalIndex picks the first of the 12 intervals whose seconds are at least the value;
// values at or below the first give 0 and values past the last stay at 11. For example, 601 s
// skips the 600 s item and lands on index 1, and 3888001 s lands on index 11.
TEST(SendIntervalList, FirstItemWhoseSecondsAreAtLeastTheValue)
{
    ASSERT_EQ(SendIntervals().size(), 12);
    EXPECT_EQ(S(SendIntervals().at(0).text), "10 دقیقه");
    EXPECT_EQ(S(SendIntervals().at(11).text), "60 روز");
    const struct {
        qint64 seconds;
        int index;
    } cases[] = {{-3, 0}, {1, 0},          {600, 0},        {601, 1},        {900, 1},         {3600, 1},
                 {7200, 2}, {43201, 5},    {86400, 5},      {3888000, 10},   {3888001, 11},    {5184000, 11},
                 {5184001, 11}, {99999999, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(SendIntervalIndex(c.seconds), c.index) << c.seconds;
}

// On leaving the percent box, values are clamped to 0..100, an empty box becomes 0, and
// non-numeric text becomes 100.
TEST(NumberBoxes, PercentageOnLeavingTheBox)
{
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"250", "100"}, {"", "0"}, {"ab", "100"}, {"100", "100"}, {"0", "0"}, {"-4", "0"}, {"37", "37"}};
    for (const auto& c : cases)
        EXPECT_EQ(S(PercentOnExit(c.typed)), c.after) << c.typed;
}

// Day and litre boxes are clamped to their maximum; unlike the percent box, non-numeric or empty
// text becomes 0.
TEST(NumberBoxes, DaysAndLitresOnLeavingTheBox)
{
    const struct {
        const char* typed;
        qint64 maximum;
        const char* after;
    } cases[] = {{"400", MaxDays, "365"},        {"365", MaxDays, "365"},         {"0", MaxDays, "0"},
                 {"x", MaxDays, "0"},            {"", MaxDays, "0"},              {"12", MaxDays, "12"},
                 {"123456789", MaxLitres, "99999999"}, {"abc", MaxLitres, "0"}, {"500", MaxLitres, "500"}};
    for (const auto& c : cases)
        EXPECT_EQ(S(CountOnExit(c.typed, c.maximum)), c.after) << c.typed;
}

// A spin step moves by one and stays inside 0..maximum, and an empty box counts as 0. Non-numeric
// text gives no value at all, so the box is left as it is.
TEST(NumberBoxes, SpinStepsStayWithinTheirLimits)
{
    const struct {
        const char* text;
        bool up;
        qint64 maximum;
        std::optional<const char*> after;
    } cases[] = {
        {"100", true, MaxPercent, "100"},   {"0", false, MaxPercent, "0"},         {"", true, MaxPercent, "1"},
        {"", false, MaxPercent, "0"},       {"99", true, MaxPercent, "100"},       {"5", false, MaxPercent, "4"},
        {"365", true, MaxDays, "365"},      {"99999999", true, MaxLitres, "99999999"}, {"ab", true, MaxPercent, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QString> next = SpinStep(c.text, c.up, c.maximum);
        // ASSERT keeps *c.after from being read when the expected value is absent but a value came
        // back.
        ASSERT_EQ(next.has_value(), c.after.has_value()) << c.text;
        if (next)
            EXPECT_EQ(S(*next), *c.after) << c.text << (c.up ? " up" : " down");
    }
}

// Rules are checked in a fixed order and only the first failure is reported, with the name of the
// box to focus. A short serial gives no focus. An impossible date counts as not entered.
// Non-numeric days and litres count as zero. The case of 0 days with 99999999 litres is the last
// one accepted.
TEST(ScheduleChecks, FirstBrokenRuleGivesItsMessageAndFocus)
{
    const QString today = QStringLiteral("1403/02/05");
    const QString serial = QStringLiteral("140312000000106");
    const struct {
        ScheduleInput input;
        const char* message;
        const char* focus;
    } cases[] = {
        {{"14031200000010", "1403/02/10", "5", "0", "100"}, "سریال دستگاه نامعتبر است", ""},
        {{serial, "", "5", "0", "100"}, "تاریخ ارسال تنظیمات وارد نشده است", "edtFromDate"},
        {{serial, "1403/13/40", "5", "0", "100"}, "تاریخ ارسال تنظیمات وارد نشده است", "edtFromDate"},
        {{serial, "1403/02/04", "5", "0", "100"}, "امکان ثبت تنظیمات برای تاریخ گذشته وجود ندارد", "edtFromDate"},
        {{serial, "1403/02/10", "", "0", "100"}, "تعداد روز وارد نشده است", "edtDayNo"},
        {{serial, "1403/02/10", "0", "0", "100"}, "یکی از پارامترهای روز یا لیتر باید بزرگتر از صفر باشد", "edtDayNo"},
        {{serial, "1403/02/10", "x", "y", "100"}, "یکی از پارامترهای روز یا لیتر باید بزرگتر از صفر باشد", "edtDayNo"},
        {{serial, "1403/02/10", "366", "0", "100"}, "برنامه ریزی فقط برای بازه یکسال آینده قابل انجام است", "edtDayNo"},
        {{serial, "1403/02/10", "5", "", "100"}, "حجم مصرف بر حسب لیتر وارد نشده است", "edtLitreNo"},
        {{serial, "1403/02/10", "0", "100000000", "100"}, "حجم اندازه گیری بزرگتر از حد مجاز است", "edtLitreNo"},
        {{serial, "1403/02/10", "5", "0", ""}, "درصد باز و بسته بودن شیر برقی وارد نشده است", "edtPercent"},
        {{serial, "1403/02/10", "5", "0", "101"}, "درصد باز و بسته بودن شیر برقی بین 0 تا 100 مجاز است", "edtPercent"},
        // Accepted: today itself, days 0 with litres, days 365, litres at their limit.
        {{serial, today, "5", "0", "100"}, "", ""},
        {{serial, "1403/02/10", "0", "500", "0"}, "", ""},
        {{serial, "1403/02/10", "365", "0", "100"}, "", ""},
        {{serial, "1403/02/10", "0", "99999999", "100"}, "", ""},
    };
    for (const auto& c : cases) {
        // Today is passed in explicitly, so the past-date rule does not depend on the machine's
        // clock.
        const Check check = CheckSchedule(c.input, today);
        EXPECT_EQ(S(check.message), c.message) << S(c.input.fromDate) << " " << S(c.input.dayNo) << " " << S(c.input.litreNo);
        EXPECT_EQ(S(check.focus), c.focus) << c.message;
    }
}

// A manual order checks only the serial and the percent; the percent's upper bound is 100, and
// non-numeric text passes as 0.
TEST(ScheduleChecks, ManualOrder)
{
    const struct {
        const char* serial;
        const char* percent;
        const char* message;
        const char* focus;
    } cases[] = {
        {"1403120000001", "50", "سریال دستگاه نامعتبر است", ""},
        {"140312000000106", "", "درصد باز و بسته بودن شیر برقی وارد نشده است", "edtPercentManual"},
        {"140312000000106", "101", "درصد باز و بسته بودن شیر برقی بین 0 تا 100 مجاز است", "edtPercentManual"},
        {"140312000000106", "0", "", ""},
        {"140312000000106", "ab", "", ""},   // not a whole number counts as 0 and passes
    };
    for (const auto& c : cases) {
        const Check check = CheckManualOrder(c.serial, c.percent);
        EXPECT_EQ(S(check.message), c.message) << c.percent;
        EXPECT_EQ(S(check.focus), c.focus) << c.percent;
    }
}

TEST(ScheduleMomentText, GregorianDateWithDashesABlankAndTheTime)
{
    // The solar date is converted to a Gregorian date with dashes, and seconds and milliseconds
    // are added to the time.
    EXPECT_EQ(S(ScheduleMoment("1403/02/10", "14:30")), "2024-04-29 14:30:00.000");
    EXPECT_EQ(S(ScheduleMoment("1402/12/29", "00:05")), "2024-03-19 00:05:00.000");
}
