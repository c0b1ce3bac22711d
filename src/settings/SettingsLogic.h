#pragma once
// The rules of the meter settings windows that need no window: the grids' display texts, the
// send-interval list, the rules of the number boxes and their spin buttons, the checks before a
// schedule or an order is sent, the request bodies and the schedule's start moment. The windows
// only move these results into their controls.

#include "untDm.h"

#include <QList>
#include <QString>
#include <optional>

namespace Settings {

// A serial is any text of exactly this many characters.
constexpr int SerialLength = 15;
bool IsSerial(const QString& serial);

// --- display texts ------------------------------------------------------------------------

// "امروز" for 0, n + "  روز پیش" for a past day; nothing for a negative count, which the
// server sends for a meter that never reported.
QString PastFewDaysText(qint64 days);
// "باز" for "55", "بسته" for "AA" or "aa", nothing for anything else (the whole value counts).
QString ValveSettingText(const QString& code);
// "هر " + the interval in seconds, minutes, hours or days (whole units, remainder dropped);
// nothing for 0 or less.
QString SendDataTimeText(qint64 seconds);
// The settings list's date column: the date with its time.
QString CreateDateText(const QString& date, const QString& time);
// The settings list's send flag, and the history's.
QString PendingSendText(bool sended);
QString HistorySendText(bool sended);

// A setting is only a request until the meter reports its valve back: true when the meter's
// last reported valve (judged by its first two characters, "55" open) differs from an open or
// closed setting, or when it never reported one.
bool IsSettingPending(const QString& solenoidValve, const QString& solenoidValveStatus);

// --- the send-interval list -----------------------------------------------------------------

struct SendInterval {
    QString text;
    int seconds;
};
const QList<SendInterval>& SendIntervals();
// The first item whose seconds are at least `seconds`; the last item above them all.
int SendIntervalIndex(qint64 seconds);

// --- number boxes ---------------------------------------------------------------------------

// A percentage box on leaving it: empty gives "0", above 100 "100", below 0 "0", and text that
// is not a whole number "100".
QString PercentOnExit(const QString& text);
// A count box on leaving it (days up to 365, litres up to 99999999): above the maximum gives the
// maximum, 0 or text that is not a whole number "0".
QString CountOnExit(const QString& text, qint64 maximum);
// A spin button press: empty counts as "0"; down takes 1 off above 0, up adds 1 below the
// maximum. nullopt when the text is not a whole number (the press does nothing).
std::optional<QString> SpinStep(const QString& text, bool up, qint64 maximum);
// The whole number in a box, or `otherwise` when it holds something else.
qint64 WholeNumberOr(const QString& text, qint64 otherwise);

constexpr qint64 MaxDays = 365;
constexpr qint64 MaxLitres = 99999999;
constexpr qint64 MaxPercent = 100;

// --- checks before a send -------------------------------------------------------------------

// The first rule an input breaks: the error box's text and the control that gets the focus
// (empty: the focus stays); an empty message when every rule holds.
struct Check {
    QString message;
    QString focus;
    bool ok() const { return message.isEmpty(); }
};

struct ScheduleInput {
    QString serial;
    QString fromDate;   // as the date box holds it
    QString dayNo;
    QString litreNo;
    QString percent;
};
Check CheckSchedule(const ScheduleInput& input, const QString& todaySolar);
Check CheckManualOrder(const QString& serial, const QString& percent);

// --- requests -------------------------------------------------------------------------------

// "yyyy-mm-dd hh:mm:00.000" of a Solar date and an hh:mm time.
QString ScheduleMoment(const QString& solarDate, const QString& hourMinute);
QString ValveCode(bool open);

JsonBody NewSettingBody(const QString& serial, bool open, int opennessPercent, int sendDataTime, bool sended);
JsonBody AutoValveBody(const QString& serial, bool open, int opennessPercent, int daysNo, int litresNo,
                       const QString& moment);

}  // namespace Settings
