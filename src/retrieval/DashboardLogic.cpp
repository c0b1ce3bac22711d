/*
 * The dashboard's rules that need no window. Each meter's latest report is classified against the
 * operator's two thresholds into four flags. Those flags are summed into tile counts, into
 * per-unit counts sorted worst first, and into banded chart bars. Matches tests one report against
 * a clicked tile, bar or unit, while GridFields stores the same derived values in held columns at
 * load, so that ChoiceCondition's SQL line filters the grid by the same rules. The thresholds are
 * read from and written to the parameter store, and a missing, damaged or out-of-range value gives
 * the default.
 */
#include "DashboardLogic.h"

#include "ContorStatusLogic.h"
#include "DashboardTexts.h"
#include "ErrorCodes.h"
#include "untGlobals.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace T = DashboardText;

namespace Dashboard {

// --- the rules of one meter -----------------------------------------------------------------

int BatteryPercent(double voltage)
{
    // One rule for every screen: the text the other screens show, read back as a number.
    return ContorStatus::BatteryPercentText(voltage).toInt();
}

bool HasError(const QString& errorCode)
{
    // Only these three exact strings mean no error, so "00", "  0" and the empty string all count
    // as errors.
    return errorCode != QLatin1String("0") && errorCode != QLatin1String(" 0") && errorCode != QLatin1String("0 ");
}

quint64 ErrorBits(const QString& errorCode)
{
    // Each character is read as one hex digit and shifted in four bits at a time, so "1A" gives
    // 0x1A = 26, setting bits 2, 4 and 5. A character that is not a hex digit converts to 0 and
    // adds four clear bits.
    const QString clean = CleanErrorCode(errorCode);
    quint64 bits = 0;
    // The last 16 digits carry bits 1 to 64; digits before them are dropped.
    for (const QChar c : clean.right(16))
        bits = (bits << 4) | quint64(QString(c).toUInt(nullptr, 16));
    return bits;
}

bool TileFlags::has(Tile tile) const
{
    switch (tile) {
    case Tile::Silent: return silent;
    case Tile::LowBattery: return lowBattery;
    case Tile::Error: return error;
    case Tile::ValveClosed: return valveClosed;
    }
    // Reached only for a value outside the four enumerators, which counts as not flagged.
    return false;
}

TileFlags Classify(const MeterReport& meter, const Thresholds& limits)
{
    TileFlags flags;
    // Strictly more: with a limit of 3, a meter quiet for 3 days is not silent, but one quiet for
    // 4 is.
    flags.silent = meter.pastFewDays > limits.silentDays;
    // Strictly below: with a limit of 20, a battery at exactly 20 percent is not low.
    flags.lowBattery = BatteryPercent(meter.batteryVoltage) < limits.lowBatteryPercent;
    flags.error = HasError(meter.errorCode);
    // Any status that ReportedValveOpen does not accept as open counts as closed.
    flags.valveClosed = !ContorStatus::ReportedValveOpen(meter.valveStatus);
    return flags;
}

// --- the counts -----------------------------------------------------------------------------

int TileCounts::count(Tile tile) const
{
    switch (tile) {
    case Tile::Silent: return silent;
    case Tile::LowBattery: return lowBattery;
    case Tile::Error: return error;
    case Tile::ValveClosed: return valveClosed;
    }
    return 0;
}

TileCounts CountTiles(const QVector<MeterReport>& meters, const Thresholds& limits)
{
    TileCounts counts;
    // Attention counts each meter once however many flags it has, so it can be smaller than the
    // sum of the four counts but never larger than total.
    counts.total = meters.size();
    for (const MeterReport& meter : meters) {
        const TileFlags flags = Classify(meter, limits);
        counts.silent += flags.silent;
        counts.lowBattery += flags.lowBattery;
        counts.error += flags.error;
        counts.valveClosed += flags.valveClosed;
        counts.attention += flags.any();
    }
    return counts;
}

QString ShareText(int count, int total)
{
    if (total <= 0)
        return QStringLiteral("0");
    // Rounded to tenths through a per-mille value: 1 of 8 gives 125, so "12.5"; 1 of 4 gives 250,
    // so 25.0, shown as "25"; 1 of 3 gives 333, so "33.3".
    const double share = std::round(1000.0 * count / total) / 10.0;
    return QString::number(share, 'f', share == std::floor(share) ? 0 : 1);
}

bool WorseUnit(const UnitCounts& a, const UnitCounts& b)
{
    // A strict ordering for std::sort, compared level by level. With equal attention and findings,
    // a unit of 10 meters comes before one of 40.
    if (a.attention != b.attention)
        return a.attention > b.attention;
    const int findingsA = a.silent + a.lowBattery + a.error + a.valveClosed;
    const int findingsB = b.silent + b.lowBattery + b.error + b.valveClosed;
    if (findingsA != findingsB)
        return findingsA > findingsB;
    // The same number in a smaller unit is a larger part of it.
    if (a.meters != b.meters)
        return a.meters < b.meters;
    // The name is the last tie-break, and units are merged by name, so no two entries compare
    // equal and the sorted order does not depend on input order.
    return a.organName < b.organName;
}

QVector<UnitCounts> CountByUnit(const QVector<MeterReport>& meters, const Thresholds& limits)
{
    QVector<UnitCounts> units;
    // Maps each unit name to its position in `units`, so a unit's counts accumulate in one entry;
    // an empty name forms a unit of its own.
    QHash<QString, int> index;
    for (const MeterReport& meter : meters) {
        auto found = index.constFind(meter.organName);
        int at;
        if (found == index.constEnd()) {
            at = units.size();
            index.insert(meter.organName, at);
            units.append(UnitCounts{meter.organName});
        } else {
            at = *found;
        }
        UnitCounts& unit = units[at];
        const TileFlags flags = Classify(meter, limits);
        ++unit.meters;
        unit.attention += flags.any();
        unit.silent += flags.silent;
        unit.lowBattery += flags.lowBattery;
        unit.error += flags.error;
        unit.valveClosed += flags.valveClosed;
    }
    // Sorted only after every meter is counted, because sorting moves entries and would invalidate
    // the positions held in `index`.
    std::sort(units.begin(), units.end(), WorseUnit);
    return units;
}

// --- the charts -----------------------------------------------------------------------------

int DaysBand(int pastFewDays)
{
    // Zero and negative day counts both fall in the first band; for example, 5 days gives band 2.
    if (pastFewDays <= 0)
        return 0;
    if (pastFewDays <= 3)
        return 1;
    if (pastFewDays <= 7)
        return 2;
    if (pastFewDays <= 30)
        return 3;
    return 4;
}

int BatteryBand(int percent)
{
    // Boundaries belong to the lower band: 20 gives band 0 and 21 gives band 1. Anything above 80
    // gives band 4.
    if (percent <= 20)
        return 0;
    if (percent <= 40)
        return 1;
    if (percent <= 60)
        return 2;
    if (percent <= 80)
        return 3;
    return 4;
}

int BarChartData::maximum() const
{
    // An empty chart reports 0 as its maximum.
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

namespace {

BarChartData Bands(const QString& title, const QStringList& labels)
{
    BarChartData chart;
    chart.title = title;
    chart.labels = labels;
    // One zeroed value per label, and keys 0 to n-1, so a bar's key is the band index it counts.
    // The band functions return 0 to 4, so each label list needs at least five entries.
    chart.values.fill(0, labels.size());
    for (int i = 0; i < labels.size(); ++i)
        chart.keys << i;
    return chart;
}

}  // namespace

BarChartData DaysChart(const QVector<MeterReport>& meters)
{
    BarChartData chart = Bands(T::ChartDays, T::DayBands);
    for (const MeterReport& meter : meters)
        ++chart.values[DaysBand(meter.pastFewDays)];
    return chart;
}

BarChartData BatteryChart(const QVector<MeterReport>& meters)
{
    BarChartData chart = Bands(T::ChartBattery, T::BatteryBands);
    for (const MeterReport& meter : meters)
        ++chart.values[BatteryBand(BatteryPercent(meter.batteryVoltage))];
    return chart;
}

BarChartData ErrorBitsChart(const QVector<MeterReport>& meters)
{
    constexpr int kBits = 64;
    constexpr int kNamedBits = 8;
    // Sized 65 so that a bit number indexes its count directly; slot 0 stays unused.
    QVector<int> perBit(kBits + 1, 0);
    for (const MeterReport& meter : meters) {
        quint64 bits = ErrorBits(meter.errorCode);
        // Walks from the lowest bit and stops once no set bits remain; 0b101 counts bits 1 and 3.
        for (int bit = 1; bits != 0; ++bit, bits >>= 1)
            if (bits & 1)
                ++perBit[bit];
    }
    BarChartData chart;
    chart.title = T::ChartErrors;
    for (int bit = 1; bit <= kBits; ++bit) {
        // Bits 1 to 8 always get a bar, even at zero; a higher bit gets one only when some meter
        // has it set.
        if (bit > kNamedBits && perBit[bit] == 0)
            continue;
        chart.labels << ErrorBitLabel(bit);
        chart.values << perBit[bit];
        chart.keys << bit;
    }
    return chart;
}

QString ErrorBitLabel(int bit)
{
    if (bit > 8)
        return T::ReservedBit + QString::number(bit);
    const QString text = ErrorTextForBit(bit);
    // The text is cut before its first '('. With no '(', indexOf gives -1 and left() returns the
    // whole text.
    return text.left(text.indexOf(QLatin1Char('('))).trimmed();
}

// --- what the grid lists ----------------------------------------------------------------------

bool Matches(const Choice& choice, const MeterReport& meter, const Thresholds& limits)
{
    switch (choice.kind) {
    case Choice::All: return true;
    case Choice::TileChoice: return Classify(meter, limits).has(choice.tile);
    case Choice::DaysBandChoice: return DaysBand(meter.pastFewDays) == choice.value;
    case Choice::BatteryBandChoice: return BatteryBand(BatteryPercent(meter.batteryVoltage)) == choice.value;
    case Choice::ErrorBitChoice:
        // The range check keeps the shift below 64 and rejects bit numbers that have no bar.
        return choice.value >= 1 && choice.value <= 64 && (ErrorBits(meter.errorCode) >> (choice.value - 1)) & 1;
    case Choice::Unit: return meter.organName == choice.organName;
    }
    return false;
}

QString TileCaption(Tile tile, const Thresholds& limits)
{
    switch (tile) {
    case Tile::Silent: return T::TileSilent.arg(limits.silentDays);
    case Tile::LowBattery: return T::TileLowBattery.arg(limits.lowBatteryPercent);
    case Tile::Error: return T::TileError;
    case Tile::ValveClosed: return T::TileValveClosed;
    }
    return QString();
}

QString ChoiceCaption(const Choice& choice, const Thresholds& limits)
{
    switch (choice.kind) {
    case Choice::All: return T::ListOfAll;
    case Choice::TileChoice: return TileCaption(choice.tile, limits);
    // A band index outside the label list gives an empty label through QStringList::value.
    case Choice::DaysBandChoice: return T::ChartDays + QStringLiteral(" : ") + T::DayBands.value(choice.value);
    case Choice::BatteryBandChoice:
        return T::ChartBattery + QStringLiteral(" : ") + T::BatteryBands.value(choice.value);
    case Choice::ErrorBitChoice: return ErrorTextForBit(choice.value);
    case Choice::Unit: return T::ListOfUnit.arg(choice.organName.isEmpty() ? T::NoUnit : choice.organName);
    }
    return QString();
}

QString ErrorText(const QString& errorCode)
{
    // An error whose code decodes to no named text still shows the generic error text rather than
    // an empty cell.
    if (!HasError(errorCode))
        return QString();
    const QStringList texts = DecodeErrorCode(errorCode);
    return texts.isEmpty() ? T::HasError : texts.join(T::ErrorsSeparator);
}

ListFields GridFields()
{
    using F = ListField;
    ListFields fields{{
        F::Text("Serial", 15).title(T::SerialTitle).column(0).key("Serial"),
        F::Text("OrganName", 150).title(T::OrganNameTitle).column(1).key("OrganName"),
        F::Text("ContractNo", 20).title(T::ContractNoTitle).column(2).key("ContractNo"),
        F::Integer("PastFewDays").title(T::PastFewDaysTitle).column(3).key("PastFewDays"),
        F::Float("BatteryVoltage").title(T::BatteryTitle).column(4).key("BatteryVoltage")
            .display([](const RowView& row) {
                return ContorStatus::BatteryPercentText(row.real(QStringLiteral("BatteryVoltage")));
            }),
        F::Text("ErrorCode", 2).title(T::ErrorTitle).column(5, Qt::AlignRight | Qt::AlignVCenter).key("ErrorCode")
            .display([](const RowView& row) { return ErrorText(row.text(QStringLiteral("ErrorCode"))); }),
        F::Text("SolenoidValveStatus", 4).title(T::ValveTitle).column(6).key("SolenoidValveStatus")
            .display([](const RowView& row) {
                return ContorStatus::ReportedValveOpen(row.text(QStringLiteral("SolenoidValveStatus"))) ? T::ValveOpen
                                                                                                       : T::ValveClosed;
            }),
        F::Text("ReceveShamsiDate", 10).title(T::ReceveShamsiDateTitle).column(7).key("ReceveShamsiDate"),
        // Held, derived at load by the rules above.
        F::Integer("BatteryPercent"),
        F::Integer("DaysBand"),
        F::Integer("BatteryBand"),
        F::LargeInt("ErrorBits"),
        F::Integer("HasError"),
        F::Integer("ValveClosed"),
    }};
    // Field positions are looked up once and captured by value, so the derive step does no name
    // lookups per row.
    const int days = fields.index("PastFewDays");
    const int volts = fields.index("BatteryVoltage");
    const int code = fields.index("ErrorCode");
    const int valve = fields.index("SolenoidValveStatus");
    const int percent = fields.index("BatteryPercent");
    const int daysBand = fields.index("DaysBand");
    const int batteryBand = fields.index("BatteryBand");
    const int bits = fields.index("ErrorBits");
    const int error = fields.index("HasError");
    const int closed = fields.index("ValveClosed");
    fields.derive([=](RowBuffer& row) {
        // The percent is computed once and used both for its own column and for the battery band.
        const int p = BatteryPercent(row.real(volts));
        const QString errorCode = row.text(code);
        row.setInteger(percent, p);
        row.setInteger(daysBand, DaysBand(int(row.integer(days))));
        row.setInteger(batteryBand, BatteryBand(p));
        // Stored as a signed 64-bit value; the grid's condition tests single bits of it.
        row.setInteger(bits, qint64(ErrorBits(errorCode)));
        row.setInteger(error, HasError(errorCode) ? 1 : 0);
        // Stored inverted from ReportedValveOpen, the same way Classify sets valveClosed, so the
        // grid and the tiles agree.
        row.setInteger(closed, ContorStatus::ReportedValveOpen(row.text(valve)) ? 0 : 1);
    });
    return fields;
}

SqlCondition ChoiceCondition(const Choice& choice, const Thresholds& limits)
{
    switch (choice.kind) {
    case Choice::All: return {};
    case Choice::TileChoice:
        switch (choice.tile) {
        // The comparisons keep the same strictness as Classify, strictly greater days and strictly
        // lower percent, so a tile's count and its grid list match.
        case Tile::Silent: return {QStringLiteral("AND PastFewDays > ? "), {limits.silentDays}};
        case Tile::LowBattery: return {QStringLiteral("AND BatteryPercent < ? "), {limits.lowBatteryPercent}};
        case Tile::Error: return {QStringLiteral("AND HasError = 1 "), {}};
        case Tile::ValveClosed: return {QStringLiteral("AND ValveClosed = 1 "), {}};
        }
        return {};
    case Choice::DaysBandChoice: return {QStringLiteral("AND DaysBand = ? "), {choice.value}};
    case Choice::BatteryBandChoice: return {QStringLiteral("AND BatteryBand = ? "), {choice.value}};
    case Choice::ErrorBitChoice:
        if (choice.value < 1 || choice.value > 64)
            return {QStringLiteral("AND 0 "), {}};
        // Bit k is stored as 1 << (k - 1), so the shift is one less than the bit number.
        return {QStringLiteral("AND (ErrorBits >> ?) & 1 = 1 "), {choice.value - 1}};
    case Choice::Unit: return {QStringLiteral("AND OrganName = ? "), {choice.organName}};
    }
    return {};
}

MeterReport ReportOfRow(const RowView& row)
{
    MeterReport meter;
    // Reads by position, so the first eight fields of GridFields must stay in this order.
    meter.serial = row.text(0);
    meter.organName = row.text(1);
    meter.contractNo = row.text(2);
    meter.pastFewDays = int(row.integer(3));
    meter.batteryVoltage = row.real(4);
    meter.errorCode = row.text(5);
    meter.valveStatus = row.text(6);
    meter.receveShamsiDate = row.text(7);
    return meter;
}

// --- the parameter store ------------------------------------------------------------------------

namespace {

const QByteArray kSilentDays = QByteArrayLiteral("DashboardSilentDays");
const QByteArray kLowBattery = QByteArrayLiteral("DashboardLowBattery");

int LoadLimit(const QByteArray& name, int fallback, int minimum, int maximum)
{
    QByteArray value;
    try {
        // A name never stored gives the default, and so does a ParamStoreError thrown while
        // reading.
        if (!LoadParam(name, value))
            return fallback;
    } catch (const ParamStoreError&) {
        return fallback;   // a damaged value: the default, as if nothing had been stored
    }
    bool ok = false;
    const int number = QString::fromUtf8(value).toInt(&ok);
    // Text that is not a whole number, or lies outside the range, gives the default; for example,
    // a stored silent-days value of 5000 is above 3650 and yields 3.
    return ok && number >= minimum && number <= maximum ? number : fallback;
}

}  // namespace

Thresholds LoadThresholds()
{
    Thresholds limits;
    // Both limits accept 0 as their lowest value.
    limits.silentDays = LoadLimit(kSilentDays, DefaultSilentDays, 0, MaxSilentDays);
    limits.lowBatteryPercent = LoadLimit(kLowBattery, DefaultLowBatteryPercent, 0, MaxLowBatteryPercent);
    return limits;
}

void SaveThresholds(const Thresholds& limits)
{
    SaveParam(kSilentDays, QByteArray::number(limits.silentDays), true);
    SaveParam(kLowBattery, QByteArray::number(limits.lowBatteryPercent), true);
}

}  // namespace Dashboard
