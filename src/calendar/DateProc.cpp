/*
 * Converts dates between the Solar and Gregorian calendars using per-month day tables, and parses,
 * checks, normalises and shifts "yyyy/mm/dd" Solar texts. Parsing goes through wholeNumber, which
 * throws DateConversionError on any non-digit part. IsValidSolarDate returns false instead of
 * throwing. Every reading of the clock goes through CurrentDateTime, so installing a handler such
 * as FixedClock in ClockSeam fixes the moment seen by TodaySolar and by the hour and minute texts.
 */
#include "DateProc.h"


#include <cstdint>
#include <string>

namespace DateProc {

namespace {

// Indexed by Gregorian month 1..12 (slot 0 unused). G: the last day of the month that still
// belongs to the Solar month begun in the previous Gregorian month. H: how many days of that
// Solar month lie in the previous Gregorian month.
constexpr int kG[13] = {0, 20, 19, 20, 20, 21, 21, 22, 22, 22, 22, 21, 21};
// Worked with both tables: for January, G is 20 and H is 10. So January 1..20 belong to the Solar
// month begun in December, whose first 10 days fell in December.
constexpr int kH[13] = {0, 10, 11, 9, 11, 10, 10, 9, 9, 9, 8, 9, 9};

// Day-of-week shift of the first of each Solar month against Farvardin 1 (slot 0 unused).
constexpr int kWeekdayOffset[13] = {0, 0, 3, 6, 2, 5, 1, 4, 6, 1, 3, 5, 0};

// The tables are consulted with Gregorian months up to 15 (Solar Bahman/Esfand start in
// January/February of the next Gregorian year).
int G(int month) { return kG[(month - 1) % 12 + 1]; }
// Months 13..15 wrap onto 1..3 through (month - 1) % 12 + 1; for example 14 reads the February
// slot.
int H(int month) { return kH[(month - 1) % 12 + 1]; }

// Guards the table lookups, which only have slots 1..12.
void requireMonth(int month)
{
    if (month < 1 || month > 12)
        throw DateConversionError("month out of range: " + std::to_string(month));
}

// A whole decimal number: optional sign, ASCII digits only, within 32 bits.
bool parseWholeNumber(QStringView text, int& value)
{
    // Empty text or a lone sign fails. The limit is one higher when negative, so "-2147483648"
    // passes while "2147483648" fails. The check after each digit keeps the qint64 accumulator
    // from overflowing.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c.unicode() - u'0');
        if (result > qint64(INT32_MAX) + (negative ? 1 : 0))
            return false;
    }
    value = int(negative ? -result : result);
    return true;
}

// Throwing form of parseWholeNumber, used wherever a bad part must abort the whole conversion.
int wholeNumber(QStringView text)
{
    int value = 0;
    if (!parseWholeNumber(text, value))
        throw DateConversionError("not a whole number: '" + text.toString().toStdString() + "'");
    return value;
}

// Splits "y/m/d" at the first two slashes; the day keeps whatever follows the second one.
// False when the text holds fewer than two slashes.
bool splitThree(const QString& text, QStringView& year, QStringView& month, QStringView& day)
{
    // Example: "1402/1/5/x" gives year "1402", month "1" and day "5/x", which wholeNumber then
    // rejects.
    const qsizetype first = text.indexOf(u'/');
    if (first < 0)
        return false;
    const qsizetype second = text.indexOf(u'/', first + 1);
    if (second < 0)
        return false;
    const QStringView view(text);
    year = view.left(first);
    month = view.mid(first + 1, second - first - 1);
    day = view.mid(second + 1);
    return true;
}

// Right-aligned in a field of `width` with blanks; a longer text stays whole.
QString rightAligned(const QString& text, int width)
{
    // With truncation off, a text wider than the field is kept whole.
    return text.rightJustified(width, u' ', false);
}

// Cut to `length` characters, or padded in front with `pad`.
QString padLeft(const QString& text, QChar pad, int length)
{
    // A longer text keeps its leftmost characters: "12345" at length 4 becomes "1234".
    if (text.size() >= length)
        return text.left(length);
    return QString(length - text.size(), pad) + text;
}

QString blanksToZeros(QString text, int count)
{
    // Only the first `count` characters are changed, so blanks further on stay.
    for (qsizetype i = 0; i < text.size() && i < count; ++i)
        if (text[i] == u' ')
            text[i] = u'0';
    return text;
}

// Solar years with year % 4 == 3 get a 30-day Esfand; for example 1403 does, and 1402 gets 29.
int esfandLength(int year) { return year % 4 == 3 ? 30 : 29; }

int solarMonthLength(int month, int esfand)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return esfand;
}

}  // namespace

bool IsAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// --- the clock seam ------------------------------------------------------------------------

QDateTime CurrentDateTime()
{
    const std::function<QDateTime()> source = ClockSeam().current();
    return source ? source() : QDateTime::currentDateTime();
}

Seam<QDateTime()>& ClockSeam()
{
    static Seam<QDateTime()> seam;
    return seam;
}

std::function<QDateTime()> FixedClock(const QDateTime& now)
{
    return [now] { return now; };
}

// --- conversion --------------------------------------------------------------------------

void SolarToGregorian(int& year, int& month, int& day)
{
    // Trace for 1402/1/1: 1402 % 4 is 2, so d stays 1. g is 3 and span is H(4) = 11. Since d ≤ 11,
    // d becomes 1 + G(3) = 21, and g ≤ 12 lowers y to 1401. The result is 2023/3/21.
    requireMonth(month);
    int y = year;
    int d = day;
    if (y % 4 == 3)
        d -= 1;   // the year began on March 20
    // g is the Gregorian month in which this Solar month begins (month 1 begins in March). span is
    // how many of its days fall in that month. Days past span belong to the following Gregorian
    // month.
    int g = month + 2;
    int span = H(g + 1);
    if (month == 12)
        span = (y % 4 == 2) ? 10 : 9;   // that Esfand lies in a Gregorian leap February
    if (d > span) {
        g += 1;
        d -= span;
    } else {
        d += G(g);
    }
    // A month past 12 is in the next Gregorian year, so y is kept. Otherwise y - 1 + 622 gives y +
    // 621.
    if (g > 12)
        g -= 12;
    else
        y -= 1;
    // Years under 1000 are treated as two-digit: Solar 80/1/1 ends with y = 79, giving year (79 +
    // 22) % 100 = 1.
    year = (y >= 1000) ? y + 622 : (y + 22) % 100;
    month = g;
    day = d;
}

// Trace for 2023/3/21: 2023 % 4 is 3, so there is no shift. 21 > G(3) = 20 gives d = 1 and k = 4.
// solarMonth 13 wraps to 1 and y becomes 2024, and 2024 - 622 gives 1402/1/1.
void GregorianToSolar(int& year, int& month, int& day)
{
    requireMonth(month);
    int y = year;
    const int m = month;
    int d = day;
    if ((y % 4 == 0 && m > 2) || (y % 4 == 1 && m <= 2))
        d += 1;
    int k;
    // A day past G(m) lies in the Solar month that begins in this Gregorian month. Otherwise it is
    // still in the one begun in the previous month, and H counts that month's earlier days.
    if (d > G(m)) {
        d -= G(m);
        k = m + 1;
    } else {
        d += H(m);
        if (m == 3 && y % 4 == 1)
            d += 1;   // Esfand 30 of a leap year
        k = m;
    }
    int solarMonth = k + 9;
    if (solarMonth > 12) {
        solarMonth -= 12;
        y += 1;
    }
    // Two-digit Gregorian years: 22 and above subtract 22; below that add 78, so 5 becomes 83.
    if (y >= 1000)
        y -= 622;
    else if (y >= 22)
        y -= 22;
    else
        y += 78;
    year = y;
    month = solarMonth;
    day = d;
}

// Throws DateConversionError for fewer than two slashes, for a non-numeric part, for a month
// outside 1..12, or for a result QDate rejects.
QDate SolarTextToDate(const QString& text)
{
    QStringView yearText, monthText, dayText;
    if (!splitThree(text, yearText, monthText, dayText))
        throw DateConversionError("not a Solar date: '" + text.toStdString() + "'");
    int y = wholeNumber(yearText);
    int m = wholeNumber(monthText);
    int d = wholeNumber(dayText);
    SolarToGregorian(y, m, d);
    const QDate date(y, m, d);
    if (!date.isValid())
        throw DateConversionError("no such Gregorian date for '" + text.toStdString() + "'");
    return date;
}

// The text is not padded ("1402/1/1"); TodaySolar passes it through NormaliseSolarDate for the
// padded form.
QString DateToSolarText(const QDate& date)
{
    if (!date.isValid())
        throw DateConversionError("invalid date");
    int y = date.year();
    int m = date.month();
    int d = date.day();
    GregorianToSolar(y, m, d);
    return QString::number(y) + u'/' + QString::number(m) + u'/' + QString::number(d);
}

QString NormaliseSolarDate(const QString& input)
{
    if (input.isEmpty())
        return QString();
    QString text = input;
    // Compact digits get slashes: six digits as yy/mm/dd, eight as yyyy/mm/dd; "14020105" becomes
    // "1402/01/05".
    if (!text.contains(u'/') && IsAsciiDigits(text)) {
        if (text.size() == 6)
            text = text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 2);
        else if (text.size() == 8)
            text = text.left(4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
    }
    if (text.startsWith(u'/'))
        return text;
    QStringView yearText, monthText, dayText;
    // A text that cannot be split comes back as "//". Non-numeric parts still throw through
    // wholeNumber.
    if (!splitThree(text, yearText, monthText, dayText))
        return QStringLiteral("//");
    const int y = wholeNumber(yearText);
    const int m = wholeNumber(monthText);
    const int d = wholeNumber(dayText);
    QString year = QString::number(y);
    QString month = QString::number(m);
    QString day = QString::number(d);
    // Padding applies only when all three parts are non-zero. "99/1/5" becomes "1399/01/05".
    if (y != 0 && m != 0 && d != 0) {
        // Two-digit years are of the 1300s; the digits are prefixed, not added.
        if (y < 100)
            year = QStringLiteral("13") + year;
        if (m < 10)
            month = u'0' + month;
        if (d < 10)
            day = u'0' + day;
    }
    return year + u'/' + month + u'/' + day;
}

bool IsValidSolarDate(const QString& text)
{
    if (text.size() < 6)
        return false;
    // Year, month and day are read only from these slash positions, so "1402/01/05" and "02/1/5"
    // pass the position checks.
    const qsizetype first = text.indexOf(u'/');   // 0-based: 2 or 4 means 3rd or 5th character
    if (first != 2 && first != 4)
        return false;
    const qsizetype second = text.indexOf(u'/', first + 1);
    if (second < 4 || second > 7)
        return false;
    const QStringView view(text);
    const QStringView yearText = view.left(first);
    const QStringView monthText = view.mid(first + 1, second - first - 1);
    const QStringView dayText = view.mid(second + 1);
    int y = 0, m = 0, d = 0;
    if (!IsAsciiDigits(yearText) || !IsAsciiDigits(monthText) || !IsAsciiDigits(dayText))
        return false;
    if (!parseWholeNumber(yearText, y) || !parseWholeNumber(monthText, m)
        || !parseWholeNumber(dayText, d))
        return false;
    if (y == 0 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // Months 7..12 have at most 30 days.
    if (m >= 7 && d > 30)
        return false;
    // Esfand 30 exists only in a leap year. Above 74 that is year % 4 == 3 (e.g. 1403); at 74 and
    // below it is year % 4 == 2.
    if (m == 12 && d == 30)
        return y > 74 ? y % 4 == 3 : y % 4 == 2;
    return true;
}

QString AddDaysToSolarDate(const QString& text, int days)
{
    // Parts are read at fixed positions 0–3, 5–6 and 8–9, so the text must already be in the
    // padded yyyy/mm/dd form.
    int year = wholeNumber(QStringView(text).mid(0, 4));
    int month = wholeNumber(QStringView(text).mid(5, 2));
    int day = wholeNumber(QStringView(text).mid(8, 2));
    requireMonth(month);
    // The backward loop reaches month 12 only through the year change, which sets esfand before it
    // is used.
    int esfand = 29;
    day += days;
    if (days >= 0) {
        esfand = esfandLength(year);
        // Forward example: "1402/12/25" plus 10 gives day 35, and Esfand 1402 has 29 days. The day
        // becomes 6 in month 1 of 1403, giving "1403/01/06".
        while (day > solarMonthLength(month, esfand)) {
            day -= solarMonthLength(month, esfand);
            ++month;
            if (month > 12) {
                month = 1;
                ++year;
                esfand = esfandLength(year);
            }
        }
    } else {
        // Backward example: "1403/01/03" minus 5 gives day -2. The month goes to 12 of 1402 (29
        // days), so the day becomes 27: "1402/12/27".
        while (day < 1) {
            --month;
            if (month < 1) {
                month = 12;
                --year;
                esfand = esfandLength(year);
            }
            day += solarMonthLength(month, esfand);
        }
    }
    const QString joined = rightAligned(QString::number(year), 4) + u'/'
                           + rightAligned(QString::number(month), 2) + u'/'
                           + rightAligned(QString::number(day), 2);
    // Blanks from the right-aligned fields become zeros, so a month " 1" becomes "01".
    return blanksToZeros(joined, 10);
}

// A missing part stays 0; a missing month then makes SolarToGregorian throw. Each part is
// zero-padded, or cut if longer.
QString SolarTextToGregorianText(const QString& text)
{
    int y = 0, m = 0, d = 0;
    QStringView rest(text);
    qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0) {
        y = wholeNumber(rest.left(slash));
        rest = rest.mid(slash + 1);
    }
    slash = rest.indexOf(u'/');
    if (slash >= 0) {
        m = wholeNumber(rest.left(slash));
        rest = rest.mid(slash + 1);
    }
    if (!rest.isEmpty())
        d = wholeNumber(rest);
    SolarToGregorian(y, m, d);
    return padLeft(QString::number(y), u'0', 4) + u'/' + padLeft(QString::number(m), u'0', 2) + u'/'
           + padLeft(QString::number(d), u'0', 2);
}

int SolarWeekdayIndex(int year, int month, int day)
{
    requireMonth(month);
    // The result indexes SolarWeekdayNames; year / 4 adds one day of shift per four years.
    const int index = (year + year / 4 + kWeekdayOffset[month] + day) % 7;
    return index < 0 ? index + 7 : index;   // only reachable with negative days or years
}

// --- texts -------------------------------------------------------------------------------

QString TodaySolar()
{
    return NormaliseSolarDate(DateToSolarText(CurrentDateTime().date()));
}

// "9:5" becomes " 9: 5" and then "09:05". Only two characters after the colon are used, and text
// without a colon gives an empty string.
QString FormatHourMinute(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return QString();
    const QString hour = rightAligned(text.left(colon), 2);
    const QString minute = rightAligned(text.mid(colon + 1, 2), 2);
    return blanksToZeros(hour + u':' + minute, 5);
}

QString NowHourMinute()
{
    const QTime now = CurrentDateTime().time();
    return FormatHourMinute(QString::number(now.hour()) + u':' + QString::number(now.minute()));
}

QString NowHourMinuteSecond()
{
    // One reading of the clock, so the seconds belong to the same moment as hour and minute.
    const QTime now = CurrentDateTime().time();
    return FormatHourMinute(QString::number(now.hour()) + u':' + QString::number(now.minute()))
           + u':' + padLeft(QString::number(now.second()), u'0', 2);
}

QString SolarWeekdayName(const QString& solarText)
{
    // Invalid text gives an empty name. The weekday is computed from the normalised form, so
    // "99/1/1" is taken as year 1399.
    if (solarText.isEmpty() || !IsValidSolarDate(solarText))
        return QString();
    const QString normal = NormaliseSolarDate(solarText);
    QStringView yearText, monthText, dayText;
    splitThree(normal, yearText, monthText, dayText);
    return SolarWeekdayNames.at(
        SolarWeekdayIndex(wholeNumber(yearText), wholeNumber(monthText), wholeNumber(dayText)));
}

QString SolarLongDate(const QString& solarText)
{
    const QString weekday = SolarWeekdayName(solarText);
    // Day and year are read at fixed positions 8–9 and 0–3, so only a padded text of at least ten
    // characters yields a long date.
    if (weekday.isEmpty() || solarText.size() < 10)
        return QString();
    int month = 0;
    if (!parseWholeNumber(QStringView(solarText).mid(5, 2), month) || month < 1 || month > 12)
        return QString();
    return weekday + u' ' + solarText.mid(8, 2) + u' ' + SolarMonthNames.at(month - 1) + u' '
           + solarText.left(4);
}

// One shared string returned by reference. Nothing here fills it; it starts empty until a caller
// assigns it.
QString& CachedToday()
{
    static QString today;
    return today;
}

}  // namespace DateProc
