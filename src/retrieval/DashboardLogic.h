#pragma once
// The rules of the reports dashboard that need no window: which meters need a visit (silent, low
// battery, with an error, valve closed), the counts of the tiles and of each operating unit, the
// bars of the three charts, and which meters a tile, bar or unit stands for. The window and the
// printed summary only draw what these compute.
//
//   QVector<Dashboard::MeterReport> meters = ...;              // the latest report of each meter
//   const Dashboard::Thresholds limits{3, 20};                 // N days, P percent
//   Dashboard::TileCounts tiles = Dashboard::CountTiles(meters, limits);
//   QVector<Dashboard::UnitCounts> units = Dashboard::CountByUnit(meters, limits);   // worst first
//   Dashboard::BarChartData days = Dashboard::DaysChart(meters);

#include "ListFields.h"
#include "ListTable.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Dashboard {

// --- the rules of one meter -----------------------------------------------------------------

// The two limits the operator sets on the screen.
constexpr int DefaultSilentDays = 3;
constexpr int DefaultLowBatteryPercent = 20;
struct Thresholds {
    int silentDays = DefaultSilentDays;              // silent: no report for more than this many days
    int lowBatteryPercent = DefaultLowBatteryPercent;   // low battery: below this percentage
};
// What the boxes accept.
constexpr int MaxSilentDays = 3650;
constexpr int MaxLowBatteryPercent = 100;

// One meter's latest report, as far as the dashboard reads it.
struct MeterReport {
    QString serial;
    QString organName;
    QString contractNo;
    QString errorCode;
    QString valveStatus;
    QString receveShamsiDate;
    int pastFewDays = 0;
    double batteryVoltage = 0;
};

// The battery percentage by the rule every screen shows (0 below 2.8 V, 100 above 3.6 V).
int BatteryPercent(double voltage);
// An error code other than "0", " 0" and "0 " (the empty code included) is an error.
bool HasError(const QString& errorCode);
// The set bits of an error code as the error dialog reads it (bit k is 1 << (k - 1)); bits above
// 64 are not kept.
quint64 ErrorBits(const QString& errorCode);

enum class Tile { Silent, LowBattery, Error, ValveClosed };
constexpr Tile AllTiles[] = {Tile::Silent, Tile::LowBattery, Tile::Error, Tile::ValveClosed};

struct TileFlags {
    bool silent = false;
    bool lowBattery = false;
    bool error = false;
    bool valveClosed = false;
    bool has(Tile tile) const;
    bool any() const { return silent || lowBattery || error || valveClosed; }
};
TileFlags Classify(const MeterReport& meter, const Thresholds& limits);

// --- the counts -----------------------------------------------------------------------------

struct TileCounts {
    int total = 0;
    int silent = 0;
    int lowBattery = 0;
    int error = 0;
    int valveClosed = 0;
    int attention = 0;   // meters with at least one of the four
    int count(Tile tile) const;
};
TileCounts CountTiles(const QVector<MeterReport>& meters, const Thresholds& limits);
// A count's share of all meters, in percent with one decimal ("12.5"; "0" with no meters).
QString ShareText(int count, int total);

struct UnitCounts {
    QString organName;
    int meters = 0;
    int attention = 0;   // meters with at least one of the four
    int silent = 0;
    int lowBattery = 0;
    int error = 0;
    int valveClosed = 0;
};
// One entry per OrganName, the worst first: the most meters that need a visit, then the most
// findings in all, then the larger share, then by name.
QVector<UnitCounts> CountByUnit(const QVector<MeterReport>& meters, const Thresholds& limits);
// The order of CountByUnit: true when `a` is in a worse state than `b`.
bool WorseUnit(const UnitCounts& a, const UnitCounts& b);

// --- the charts -----------------------------------------------------------------------------

// Bands of days since the last report: today, 1-3, 4-7, 8-30, more than 30.
constexpr int DaysBandCount = 5;
int DaysBand(int pastFewDays);
// Bands of battery percentage: 0-20, 21-40, 41-60, 61-80, 81-100.
constexpr int BatteryBandCount = 5;
int BatteryBand(int percent);

// The bars of one chart, in reading order (the first bar stands at the right).
struct BarChartData {
    QString title;
    QStringList labels;
    QVector<int> values;
    QVector<int> keys;   // the band index or bit number each bar stands for
    int maximum() const;
};
BarChartData DaysChart(const QVector<MeterReport>& meters);
BarChartData BatteryChart(const QVector<MeterReport>& meters);
// Meters per error bit, labelled with the error dialog's texts: the eight named bits always,
// reserved bits only when a meter has one set.
BarChartData ErrorBitsChart(const QVector<MeterReport>& meters);
// A bar's label for error bit k: the error dialog's text without its mnemonic, and for the
// reserved bits their number ("رزرو 9"), so that every bar has a label of its own.
QString ErrorBitLabel(int bit);

// --- what the grid lists ----------------------------------------------------------------------

// The meters behind the last tile, bar or unit the operator clicked.
struct Choice {
    enum Kind { All, TileChoice, DaysBandChoice, BatteryBandChoice, ErrorBitChoice, Unit } kind = All;
    Tile tile = Tile::Silent;
    int value = 0;       // band index or bit number
    QString organName;   // Unit
    bool operator==(const Choice& o) const
    {
        return kind == o.kind && tile == o.tile && value == o.value && organName == o.organName;
    }
};
bool Matches(const Choice& choice, const MeterReport& meter, const Thresholds& limits);
// What the grid's heading names.
QString ChoiceCaption(const Choice& choice, const Thresholds& limits);
// The tile's caption with its threshold.
QString TileCaption(Tile tile, const Thresholds& limits);

// The grid's table: the shown columns (serial, unit, contract, days, battery, error text, valve,
// date) and held fields derived with the rules above, so that the grid's AND line of a choice
// compares only what these functions computed.
ListFields GridFields();
// The AND line of vq that keeps the meters of `choice` (empty for All).
SqlCondition ChoiceCondition(const Choice& choice, const Thresholds& limits);
// A row of GridFields' table as a MeterReport.
MeterReport ReportOfRow(const RowView& row);
// The grid's error column: the decoded texts, or "دارای خطا" for an error without a named bit.
QString ErrorText(const QString& errorCode);

// --- the parameter store ------------------------------------------------------------------------

// The remembered limits; a value that is missing or out of range gives the default.
Thresholds LoadThresholds();
void SaveThresholds(const Thresholds& limits);

}  // namespace Dashboard
