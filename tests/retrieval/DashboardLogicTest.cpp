// The dashboard's rules without a window: which tiles a meter's latest report counts in, the
// counts per unit with the worst unit first, the bars of the charts, the list behind each tile
// and bar, and the remembered limits.
#include "DashboardLogic.h"
#include "UiTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Dashboard;

namespace {

// Builds a report with only the fields the rules read. The unit defaults to "u" and the serial to
// one fixed value, so the reports of a test share a serial unless the caller overwrites it, as the
// grid test does. Unit names go through UTF-8 because the tests pass Persian names, while the
// codes are plain Latin-1.
MeterReport Meter(int days, double volts, const char* error, const char* valve, const char* unit = "u",
                  const char* serial = "140312000000001")
{
    MeterReport m;
    m.serial = QString::fromLatin1(serial);
    m.organName = QString::fromUtf8(unit);
    m.pastFewDays = days;
    m.batteryVoltage = volts;
    m.errorCode = QString::fromLatin1(error);
    m.valveStatus = QString::fromLatin1(valve);
    return m;
}

}  // namespace

TEST(DashboardClassify, EachReportFallsInTheTilesItsFiguresCallFor)
{
    // N = 3 days, P = 20 percent. 2.96 V is 20 %, 2.95 V rounds to 19 %.
    const Thresholds limits{3, 20};
    // Each row gives the expected value of all four flags, so each case also proves that the other
    // three stay off.
    const struct {
        const char* what;
        MeterReport meter;
        bool silent, lowBattery, error, valveClosed;
    } cases[] = {
        {"3 days is not yet silent", Meter(3, 3.5, "0", "55"), false, false, false, false},
        {"4 days is silent", Meter(4, 3.5, "0", "55"), true, false, false, false},
        {"20 % is not low", Meter(0, 2.96, "0", "55"), false, false, false, false},
        {"19 % is low", Meter(0, 2.95, "0", "55"), false, true, false, false},
        {"below 2.8 V is 0 %", Meter(0, 2.5, "0", "55"), false, true, false, false},
        {"\" 0\" is no error", Meter(0, 3.5, " 0", "55"), false, false, false, false},
        {"\"0 \" is no error", Meter(0, 3.5, "0 ", "55"), false, false, false, false},
        {"\"00\" is an error", Meter(0, 3.5, "00", "55"), false, false, true, false},
        {"an empty code is an error", Meter(0, 3.5, "", "55"), false, false, true, false},
        {"\"55AA\" is open", Meter(0, 3.5, "0", "55AA"), false, false, false, false},
        {"\"AA\" is closed", Meter(0, 3.5, "0", "AA"), false, false, false, true},
        {"an empty state is closed", Meter(0, 3.5, "0", ""), false, false, false, true},
        {"all four at once", Meter(40, 2.0, "0003", "AA55"), true, true, true, true},
    };
    // SCOPED_TRACE tags a failure with the case's text. The error cases show the code is trimmed
    // but still compared as text: " 0" and "0 " pass, while "00" and an empty code count as
    // errors. The valve is open for "55" and "55AA", and closed for "AA", "AA55" and an empty
    // state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TileFlags flags = Classify(c.meter, limits);
        EXPECT_EQ(flags.silent, c.silent);
        EXPECT_EQ(flags.lowBattery, c.lowBattery);
        EXPECT_EQ(flags.error, c.error);
        EXPECT_EQ(flags.valveClosed, c.valveClosed);
    }

    // The limits move the edges.
    EXPECT_FALSE(Classify(Meter(4, 3.5, "0", "55"), {4, 20}).silent);
    // Silent means more days than N, so 4 days stops counting once N is 4. Low means a percentage
    // below P, so 2.96 V, exactly 20 %, becomes low once P is 21.
    EXPECT_TRUE(Classify(Meter(0, 2.96, "0", "55"), {3, 21}).lowBattery);
}

TEST(DashboardCounts, TilesAndUnitsCountTheSameMetersWithTheWorstUnitFirst)
{
    const QVector<MeterReport> meters = {
        Meter(0, 3.5, "0", "55", "شمال"),   Meter(5, 3.5, "0", "55", "شمال"),
        Meter(0, 3.5, "0", "55", "جنوب"),   Meter(9, 2.5, "0004", "AA", "جنوب"),
        Meter(0, 3.5, "2", "55", "جنوب"),   Meter(0, 3.5, "0", "55", "غرب"),
        Meter(0, 3.5, "0", "AA", "مرکز"),   Meter(0, 3.5, "0", "55", "مرکز"),
        Meter(0, 3.5, "0", "55", "مرکز"),
    };
    // The second meter (5 days) is silent. The fourth (9 days, 2.5 V, "0004", "AA") raises all
    // four flags. The fifth has error "2" and the seventh is closed. That gives 2, 1, 2 and 2.
    // Attention is 4, the number of meters with any flag, not the sum of the flags.
    const TileCounts tiles = CountTiles(meters, {3, 20});
    EXPECT_EQ(tiles.total, 9);
    EXPECT_EQ(tiles.silent, 2);
    EXPECT_EQ(tiles.lowBattery, 1);
    EXPECT_EQ(tiles.error, 2);
    EXPECT_EQ(tiles.valveClosed, 2);
    EXPECT_EQ(tiles.attention, 4);
    // 2 of 9 is 22.22 %, shown with one decimal. A whole share such as 1 of 4 drops the decimal,
    // and a total of 0 yields "0".
    EXPECT_EQ(ShareText(tiles.silent, tiles.total), "22.2");
    EXPECT_EQ(ShareText(1, 4), "25");
    EXPECT_EQ(ShareText(0, 0), "0");

    // Per unit the same flags are counted, so each column summed over the four rows equals the
    // tile of the same name: silent 1 + 1, error 2, closed 1 + 1.
    const QVector<UnitCounts> units = CountByUnit(meters, {3, 20});
    ASSERT_EQ(units.size(), 4);
    // جنوب: two meters need a visit; then شمال (one of two) before مرکز (one of three); غرب last.
    const struct {
        const char* name;
        int meters, attention, silent, lowBattery, error, valveClosed;
    } expected[] = {{"جنوب", 3, 2, 1, 1, 2, 1}, {"شمال", 2, 1, 1, 0, 0, 0}, {"مرکز", 3, 1, 0, 0, 0, 1}, {"غرب", 1, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(units[i].organName, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(units[i].meters, expected[i].meters);
        EXPECT_EQ(units[i].attention, expected[i].attention);
        EXPECT_EQ(units[i].silent, expected[i].silent);
        EXPECT_EQ(units[i].lowBattery, expected[i].lowBattery);
        EXPECT_EQ(units[i].error, expected[i].error);
        EXPECT_EQ(units[i].valveClosed, expected[i].valveClosed);
    }
}

TEST(DashboardCharts, BarsCountMetersByBandAndByErrorBit)
{
    const QVector<MeterReport> meters = {
        Meter(0, 3.6, "0", "55"),  Meter(1, 3.2, "0003", "55"), Meter(3, 2.9, "00A0", "55"),
        Meter(4, 2.96, "0", "55"), Meter(7, 2.97, "8000", "55"), Meter(8, 3.45, "", "55"),
        Meter(30, 3.44, "0", "55"), Meter(31, 2.0, "0", "55"),
    };
    // The day bands include their edges: 1 and 3 fall in 1-3, 4 and 7 in 4-7, 8 and 30 in 8-30,
    // and only 31 is past 30. That gives 1, 2, 2, 2, 1.
    const BarChartData days = DaysChart(meters);
    EXPECT_EQ(days.labels, QStringList({"امروز", "1-3", "4-7", "8-30", "بیش از 30"}));
    EXPECT_EQ(days.values, QVector<int>({1, 2, 2, 2, 1}));
    EXPECT_EQ(days.title, "روزهای گذشته از آخرین ارسال");

    // 100, 50, 13, 20, 21, 81, 80, 0 percent.
    const BarChartData battery = BatteryChart(meters);
    // The percentages fit a linear scale from 2.8 V at 0 % to 3.6 V at 100 %; for example, 2.9 V
    // is 12.5 % and rounds to 13. So 13, 20 and 0 fall in 0-20, 21 alone in 21-40, 50 in 41-60, 80
    // in 61-80, and 81 and 100 in the last band.
    EXPECT_EQ(battery.labels, QStringList({"0-20", "21-40", "41-60", "61-80", "81-100"}));
    EXPECT_EQ(battery.values, QVector<int>({3, 1, 1, 1, 2}));

    // Bits 1, 2 (0003), 6, 8 (00A0) and 16 (8000); the empty code sets none.
    const BarChartData errors = ErrorBitsChart(meters);
    EXPECT_EQ(errors.labels, QStringList({"برگشت سیال", "کمبود باطری", "خطا دمای سیال", "خطا خشکی لوله", "ریست مجدد",
                                          "وضعیت شیر برقی", "خطا نشتی", "خطای دستکاری", "رزرو 16"}));
    EXPECT_EQ(errors.values, QVector<int>({1, 1, 0, 0, 0, 1, 0, 1, 1}));
    // Keys are 1-based bit numbers read from the hex code: "00A0" is 0x80 plus 0x20, bits 8 and 6.
    // Bits 1 to 8 each get a bar even at zero, while of bits 9 to 16 only 16, which one meter
    // sets, appears here.
    EXPECT_EQ(errors.keys, QVector<int>({1, 2, 3, 4, 5, 6, 7, 8, 16}));
}

TEST(DashboardChoice, TheGridListsExactlyTheMetersOfTheTileOrBarClicked)
{
    // The same meters through the grid's table and its AND line, and through the rules.
    const struct {
        int days;
        double volts;
        const char* error;
        const char* valve;
        const char* unit;
    } rows[] = {{0, 3.6, "0", "55", "a"},    {2, 2.95, "0003", "AA", "b"}, {5, 3.1, " 0", "55AA", "a"},
                {12, 2.5, "00A0", "", "c"}, {45, 3.3, "", "55", "b"},     {3, 2.96, "8000", "AA55", "a"}};
    // Each row is entered twice: once as a server reply object that the grid loads, and once as a
    // MeterReport. The two-digit counter gives serials 140312000000100 to 140312000000105, so both
    // sides can be compared by serial.
    QJsonArray reply;
    QVector<MeterReport> meters;
    int n = 0;
    for (const auto& r : rows) {
        const QString serial = QStringLiteral("1403120000001%1").arg(n++, 2, 10, QLatin1Char('0'));
        reply.append(QJsonObject{{"Serial", serial}, {"OrganName", r.unit}, {"ContractNo", "c"}, {"PastFewDays", r.days},
                                 {"BatteryVoltage", r.volts}, {"ErrorCode", r.error}, {"SolenoidValveStatus", r.valve},
                                 {"ReceveShamsiDate", "1403/01/05"}});
        MeterReport m = Meter(r.days, r.volts, r.error, r.valve, r.unit);
        m.serial = serial;
        meters << m;
    }
    const ListFields fields = GridFields();
    ListTable vt(fields.tableFields());
    // loadRows returns the number of rows it took, which must be all six.
    ASSERT_EQ(vt.loadRows(reply, fields.reader()), int(std::size(rows)));

    QVector<MeterReport> read;
    // Reading every row back through ReportOfRow shows that the table keeps the code as text with
    // its leading zeros, and keeps the voltage exactly.
    vt.forEachRow(false, -1, [&](const RowView& row) { read << ReportOfRow(row); });
    ASSERT_EQ(read.size(), meters.size());
    EXPECT_EQ(read[3].errorCode, "00A0");
    EXPECT_EQ(read[1].batteryVoltage, 2.95);

    // The list covers no choice, one unit, each tile, each band and several error bits. No row's
    // code sets bit 3 or bit 64, so those two check that an empty listing agrees as well.
    QList<Choice> choices = {Choice{}, Choice{Choice::Unit, Tile::Silent, 0, "a"}};
    for (Tile tile : AllTiles)
        choices << Choice{Choice::TileChoice, tile};
    for (int band = 0; band < DaysBandCount; ++band)
        choices << Choice{Choice::DaysBandChoice, Tile::Silent, band};
    for (int band = 0; band < BatteryBandCount; ++band)
        choices << Choice{Choice::BatteryBandChoice, Tile::Silent, band};
    for (int bit : {1, 2, 3, 6, 8, 16, 64})
        choices << Choice{Choice::ErrorBitChoice, Tile::Silent, bit};
    // Two sets of limits move the silent and low-battery edges. At N = 1 and P = 30, the rows of
    // 2, 3, 5, 12 and 45 days are silent, and the rows at 2.95 V and 2.96 V are low.
    for (const Thresholds limits : {Thresholds{3, 20}, Thresholds{1, 30}})
        for (const Choice& choice : choices) {
            SCOPED_TRACE(ChoiceCaption(choice, limits).toStdString() + " N=" + std::to_string(limits.silentDays));
            const SqlCondition line = ChoiceCondition(choice, limits);
            // The condition's text is appended to "1 = 1 ", so an empty text still gives a valid
            // filter. Its values go with the text.
            vt.setRowFilter({QStringLiteral("1 = 1 ") + line.text, line.values});
            QStringList listed;
            ASSERT_TRUE(vt.forEachRow(true, -1, [&](const RowView& row) { listed << row.text(QStringLiteral("Serial")); }))
                << vt.lastError().toStdString();
            QStringList expected;
            for (const MeterReport& m : meters)
                if (Matches(choice, m, limits))
                    expected << m.serial;
            // The filtered table and Matches must yield the same serials in the same order, which
            // is the order the rows were loaded in.
            EXPECT_EQ(listed, expected);
        }
}

TEST(DashboardLimits, TheLimitsComeBackFromTheStoreAndBadValuesGiveTheDefaults)
{
    // TempParamStore gives the test its own store, so the first loads find nothing saved and
    // return the defaults 3 and 20. A percentage of 250 and a day count of "abc" are each rejected
    // and fall back to their default.
    TempParamStore store;
    EXPECT_EQ(LoadThresholds().silentDays, 3);
    EXPECT_EQ(LoadThresholds().lowBatteryPercent, 20);
    SaveThresholds({7, 35});
    EXPECT_EQ(LoadThresholds().silentDays, 7);
    EXPECT_EQ(LoadThresholds().lowBatteryPercent, 35);
    SaveParam("DashboardLowBattery", "250", true);
    SaveParam("DashboardSilentDays", "abc", true);
    EXPECT_EQ(LoadThresholds().lowBatteryPercent, 20);
    EXPECT_EQ(LoadThresholds().silentDays, 3);
}
