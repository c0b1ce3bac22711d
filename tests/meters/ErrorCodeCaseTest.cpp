// A meter's error code read whatever the case of its letters.
#include "ErrorCodes.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// The exact texts the decoder must give, one per bit from the lowest. Bits 1 to 9 each have their
// own text and bits 10 to 16 share kReserve. Comparison is character for character.
const QString kRevFlow = QStringLiteral("برگشت سیال (REV_FLOW_ERR)");
const QString kLowBatt = QStringLiteral("کمبود باطری (LOW_BATT_ERR)");
const QString kTemp = QStringLiteral("خطا دمای سیال (TEMP_ERR)");
const QString kDry = QStringLiteral("خطا خشکی لوله (DRY_ERR)");
const QString kRestart = QStringLiteral("ریست مجدد (RE_STRAT_ERR)");
const QString kValve = QStringLiteral("وضعیت شیر برقی  (VALVE_STAT)");
const QString kLeak = QStringLiteral("خطا نشتی (LEAK_ERR)");
const QString kTamper = QStringLiteral("خطای دستکاری (TAMPER_ERR)");
const QString kReserve9 = QStringLiteral("رزرو ((RESERVE_ERR))");
const QString kReserve = QStringLiteral("رزرو (RESERVE_ERR)");

// Lower-case hex letters clean and decode like upper-case ones. "1a" cleans to "1A", and 0x1A = 26
// = 2 + 8 + 16, so bits 2, 4 and 5 give kLowBatt, kDry and kRestart, lowest first. "0b00" is 256 +
// 512 + 2048, so bits 9, 10 and 12 give kReserve9 and kReserve twice.
TEST(ErrorCodeLetters, LowerCaseDigitsSetTheSameBitsAsUpperCase)
{
    struct Case {
        QString code;
        QString cleaned;
        QStringList texts;
    };
    const Case cases[] = {
        {QStringLiteral("1a"), QStringLiteral("1A"), {kLowBatt, kDry, kRestart}},
        {QStringLiteral("00a0"), QStringLiteral("00A0"), {kValve, kTamper}},
        {QStringLiteral("000f"), QStringLiteral("000F"), {kRevFlow, kLowBatt, kTemp, kDry}},
        {QStringLiteral("0b00"), QStringLiteral("0B00"), {kReserve9, kReserve, kReserve}},
        {QStringLiteral("c"), QStringLiteral("C"), {kTemp, kDry}},
        {QStringLiteral("e0"), QStringLiteral("E0"), {kValve, kLeak, kTamper}},
        {QStringLiteral("dD"), QStringLiteral("DD"), {kRevFlow, kTemp, kDry, kRestart, kLeak, kTamper}},
        // Letters past f stay unread in either case.
        {QStringLiteral("0g0G1"), QStringLiteral("001"), {kRevFlow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(CleanErrorCode(c.code), c.cleaned);
        EXPECT_EQ(DecodeErrorCode(c.code), c.texts);
    }
}
}  // namespace
