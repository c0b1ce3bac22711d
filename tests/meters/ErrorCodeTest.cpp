// Decoding a meter's error code, and the dialog that lists the result.

#include "MeterViewsFixtures.h"
#include "ErrorCodes.h"
#include "untErrorInfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Expected decoder texts in bit order from bit 1. kReserve9 belongs to bit 9 alone, while kReserve
// is repeated for each of bits 10 to 16.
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

struct DecodeCase {
    QString code;
    QStringList texts;
};

// Each code is cleaned, read as hexadecimal, and each set bit adds its text from bit 1 upward. "1
// 2" cleans to "12" = 18 = 2 + 16, giving bits 2 and 5. "0x4G4" becomes 0x44 = 4 + 64, giving bits
// 3 and 7. "0" and an empty code give no texts.
TEST(DecodeErrorCode, TableOfCodes)
{
    const DecodeCase cases[] = {
        {QStringLiteral("0003"), {kRevFlow, kLowBatt}},
        {QStringLiteral("00A0"), {kValve, kTamper}},
        {QStringLiteral("0010"), {kRestart}},
        {QStringLiteral("0100"), {kReserve9}},
        {QStringLiteral("8000"), {kReserve}},
        {QStringLiteral("0200"), {kReserve}},
        {QStringLiteral("00a0"), {kValve, kTamper}},   // lower-case letters read as upper case
        {QStringLiteral("0"), {}},
        {QString(), {}},
        {QStringLiteral("1 2"), {kLowBatt, kRestart}},
        {QStringLiteral("000F"), {kRevFlow, kLowBatt, kTemp, kDry}},
        {QStringLiteral("00F0"), {kRestart, kValve, kLeak, kTamper}},
        {QStringLiteral("0x4G4"), {kTemp, kLeak}},   // x and G dropped: "044"
        {QStringLiteral("\u06F1"), {}},              // a Persian digit is no hexadecimal digit
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeErrorCode(c.code), c.texts) << "code \"" << c.code.toStdString() << "\"";
}

// "FFFF" sets all sixteen bits, so the list shows the whole order: nine distinct texts, then
// kReserve for each of bits 10 to 16.
TEST(DecodeErrorCode, AllSixteenBitsInOrderFromTheLowest)
{
    const QStringList texts = DecodeErrorCode(QStringLiteral("FFFF"));
    ASSERT_EQ(texts.size(), 16);
    EXPECT_EQ(texts.mid(0, 9), (QStringList{kRevFlow, kLowBatt, kTemp, kDry, kRestart, kValve, kLeak, kTamper, kReserve9}));
    for (int k = 10; k <= 16; ++k)
        EXPECT_EQ(texts[k - 1], kReserve) << "bit " << k;
}

// 0x10001 sets bits 1 and 17. Beyond bit 16 a bit gets a text naming its number, which is not
// kReserve and differs between bits 17 and 18.
TEST(DecodeErrorCode, BitsAboveSixteenNameTheirBit)
{
    const QStringList texts = DecodeErrorCode(QStringLiteral("10001"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], kRevFlow);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("17"))) << texts[1].toStdString();
    EXPECT_NE(texts[1], kReserve);
    EXPECT_NE(ErrorTextForBit(17), ErrorTextForBit(18));
}

// Cleaning drops each character that is not a hex digit, spaces, dashes, tabs and newlines
// included, and upper-cases the rest.
TEST(DecodeErrorCode, CleaningKeepsOnlyHexDigitsInUpperCase)
{
    EXPECT_EQ(CleanErrorCode(QStringLiteral("00a0")), QStringLiteral("00A0"));
    EXPECT_EQ(CleanErrorCode(QStringLiteral(" 1-2\tF\n")), QStringLiteral("12F"));
}

// The dialog shows the serial and the code as given. Its read-only memo has one line per set bit
// in bit order: 0xA0 = 32 + 128 sets bits 6 and 8. The exit button hides the dialog.
TEST(TfrmErrorInfo, ShowsTheSerialTheCodeAsSentAndOneLinePerSetBit)
{
    TfrmErrorInfo dlg;
    dlg.fDeviceSeial = QStringLiteral("123456789012345");
    dlg.fErrorCode = QStringLiteral("00A0");
    dlg.show();

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("لیست خطاهای دستگاه"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblSerial"))->text(), QStringLiteral("123456789012345"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblError"))->text(), QStringLiteral("00A0"));
    auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("mmoError"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')), (QStringList{kValve, kTamper}));

    auto* exit = dlg.findChild<QPushButton*>(QStringLiteral("AdvSmoothButton7"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("خروج"));
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
}

// A lower-case code stays as sent in lblError, yet the memo lists the bits of "00A0". After
// show(), fErrorCode itself holds the cleaned upper-case form.
TEST(TfrmErrorInfo, LowerCaseCodeStaysAsSentAndListsItsBits)
{
    TfrmErrorInfo dlg;
    dlg.fDeviceSeial = QStringLiteral("123456789012345");
    dlg.fErrorCode = QStringLiteral("00a0");
    dlg.show();
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblError"))->text(), QStringLiteral("00a0"));
    EXPECT_EQ(dlg.findChild<QPlainTextEdit*>(QStringLiteral("mmoError"))->toPlainText(), kValve + "\n" + kTamper);
    EXPECT_EQ(dlg.fErrorCode, QStringLiteral("00A0"));
}

// A meter's error code read whatever the case of its letters.
TEST(ErrorCodeLetters, LowerCaseDigitsSetTheSameBitsAsUpperCase)
{
    // cleaned is what CleanErrorCode must return for code; texts is what DecodeErrorCode must
    // return for the raw code.
    struct Case {
        QString code;
        QString cleaned;
        QStringList texts;
    };
    // "dD" cleans to "DD" = 221 = 1 + 4 + 8 + 16 + 64 + 128, so bits 1, 3, 4, 5, 7 and 8 are
    // listed in that order.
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
        // SCOPED_TRACE adds the raw code to any failure reported inside this iteration.
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(CleanErrorCode(c.code), c.cleaned);
        EXPECT_EQ(DecodeErrorCode(c.code), c.texts);
    }
}

}  // namespace
