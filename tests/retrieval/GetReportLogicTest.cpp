// The rules of the data retrieval screen without a window: the filter lines with their bound
// values, numbers as an operator types them, and the battery text of a voltage that is no number.
#include "ContorStatusLogic.h"
#include "GetReportLogic.h"
#include "ListFields.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace GetReport;

TEST(GetReportFilterLines, EveryUserValueTravelsBoundNeverInTheText)
{
    FilterState state;
    state.serial = QStringLiteral("14031200000'104");
    state.organCode = QStringLiteral("01_%");
    // Each entry holds the field, the name used when the text is rejected, the operator, the typed
    // text and whether only whole numbers are allowed.
    state.numeric = {
        {"BatteryVoltage", "b", QStringLiteral("کوچکتر مساوی"), QStringLiteral("3,2"), false},
        {"WorkHours", "h", QStringLiteral("نا مساوی"), QStringLiteral("۱,۲۰۰"), true},
        {"FluidTemperature", "t", QStringLiteral("مساوی"), QString(), false},   // empty: no line
        {"PastFewDays", "d", QStringLiteral("بزرگتر مساوی"), QStringLiteral("7"), true},
    };
    // Switching these off yields an error line and a valve line. With serial, unit and three
    // number lines, they make the seven lines counted below.
    state.isError = false;
    state.close = false;
    const FilterLines built = BuildFilterLines(state);
    EXPECT_TRUE(built.rejected.isEmpty());
    QStringList texts;
    QVariantList values;
    for (const SqlCondition& line : built.lines) {
        texts << line.text;
        values << line.values;
    }
    const QString all = texts.join(QLatin1Char('\n'));
    // Neither the typed texts nor the number read from "۱,۲۰۰" may appear in any line's text; they
    // must travel only as values.
    for (const char* typed : {"'104", "01_", "3,2", "1,200", "1200", "7"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(typed))) << typed;
    EXPECT_TRUE(texts[2].contains("BatteryVoltage <= ?"));
    EXPECT_TRUE(texts[3].contains("WorkHours <> ?"));
    EXPECT_TRUE(texts[4].contains("PastFewDays >= ?"));
    // Five values for seven lines: the serial first and the three numbers last, with values[1]
    // left unchecked. The error and valve lines bind nothing.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[0].toString(), state.serial);
    // In a box that allows fractions, "3,2" reads its comma as the decimal point. In a
    // whole-number box, "۱,۲۰۰" reads it as a thousands group.
    EXPECT_EQ(values[2].toDouble(), 3.2);
    EXPECT_EQ(values[3].toLongLong(), 1200);
    EXPECT_EQ(values[4].toLongLong(), 7);
    ASSERT_EQ(built.lines.size(), 7);   // serial, unit, three numbers, error, valve
}

TEST(GetReportFilterLines, ANumberBoxThatHoldsNoNumberIsNamedAndLeftOut)
{
    FilterState state;
    // "3.o" holds a letter and "2.5" is a fraction in a whole-number box, so both are rejected by
    // their names. Nothing else is set, so no line is built.
    state.numeric = {{"BatteryVoltage", "battery", "=", "3.o", false}, {"WorkHours", "hours", "=", "2.5", true}};
    const FilterLines built = BuildFilterLines(state);
    EXPECT_TRUE(built.lines.isEmpty());
    EXPECT_EQ(built.rejected, (QStringList{"battery", "hours"}));
}

TEST(GetReportTypedNumbers, AreReadAsWhatTheOperatorMeant)
{
    struct Case {
        QString text;
        bool whole;
        std::optional<double> value;
    };
    // The comma is a decimal point when fractions are allowed and a group mark when they are not.
    // The Arabic decimal and thousands separators, and Persian or Arabic-Indic digits, read like
    // their ASCII forms, and surrounding spaces are dropped. Two commas, two points, an exponent,
    // letters, a quote or an empty text give no number.
    const Case cases[] = {
        {"3.2", false, 3.2},
        {QStringLiteral("۳٫۲"), false, 3.2},
        {QStringLiteral("٣,٥"), false, 3.5},
        {"3,2", false, 3.2},
        {"1,250", true, 1250},
        {"12,345,678", true, 12345678},
        {QStringLiteral("۱۲۰۰"), true, 1200},
        {QStringLiteral("۱٬۲۰۰"), true, 1200},
        {" 42 ", true, 42},
        {"-5", false, -5},
        {"2.5", true, std::nullopt},
        {"1,2,3", false, std::nullopt},
        {"3.2.1", false, std::nullopt},
        {"1e3", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"", false, std::nullopt},
        {"3'", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<double> read = ReadTypedNumber(c.text, c.whole);
        // Presence is asserted first, so values are compared only when both sides hold one.
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (read)
            EXPECT_DOUBLE_EQ(*read, *c.value);
    }
}

TEST(GetReportBattery, AVoltageThatIsNoNumberShowsEmpty)
{
    // The table's first rule ("not v >= 2.8") is met by a missing number before the second is asked.
    EXPECT_EQ(ContorStatus::BatteryPercentText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

TEST(GetReportFields, DeclareTheTableTheGridAndTheReplyKeysInTheirOrders)
{
    const ListFields fields = ReportFields();
    QStringList names;
    for (const ListField& f : fields.fields())
        names << f.name();
    // The table's 31 fields include WentVolume2, ReturnVolume2, ccRaft and ccBargasht, which the
    // reply keys below lack. The reply keys keep their own order: Mobile comes before PrivateCode,
    // and RemainingDays before OpennesPercent.
    EXPECT_EQ(names, (QStringList{"Serial", "WentVolume", "ReturnVolume", "DailyFlowMax", "WorkHours", "FluidTemperature",
                                  "BatteryVoltage", "SolenoidValveStatus", "ErrorCode", "SNR", "RSSI", "ReceveDateTime",
                                  "ReceveShamsiDate", "ReceveTime", "OrganName", "OrganCode", "FileNumber", "PastFewDays",
                                  "WentVolume2", "ReturnVolume2", "ContractNo", "Company", "PartNo", "NationalNo",
                                  "PrivateCode", "Mobile", "ccRaft", "ccBargasht", "OpennesPercent", "RemainingDays",
                                  "RemainingLiters"}));
    QStringList keys;
    for (const KeyBinding& k : fields.reader().keys)
        keys << k.key;
    EXPECT_EQ(keys, (QStringList{"Serial", "WentVolume", "ReturnVolume", "DailyFlowMax", "WorkHours", "FluidTemperature",
                                 "BatteryVoltage", "SolenoidValveStatus", "ErrorCode", "SNR", "RSSI", "ReceveDateTime",
                                 "ReceveShamsiDate", "ReceveTime", "OrganName", "OrganCode", "FileNumber", "PastFewDays",
                                 "ContractNo", "Company", "Mobile", "PrivateCode", "PartNo", "NationalNo", "RemainingDays",
                                 "RemainingLiters", "OpennesPercent"}));
    // 27 grid columns, matching the 27 titles checked in the screen test.
    EXPECT_EQ(fields.columns().size(), 27);
}
