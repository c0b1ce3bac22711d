// The input rules every dialog shares: digits-only boxes and stored values shown whole.
#include "DialogParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types a text key by key as a keyboard of any layout sends it (QTest's own typing knows only
// Latin letters).
void Type(QLineEdit& box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &release);
    }
}

}  // namespace

TEST(DigitsOnlyBox, TakesDigitsFromEveryKeyboardAndRefusesTheRest)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"0912345", "0912345"},
        {"۰۹۱۲۳۴۵", "0912345"},    // Persian keyboard
        {"٠٩١٢٣٤٥", "0912345"},    // Arabic keyboard
        {"09a1-2 ۳", "09123"},     // letters, signs and blanks refused, the digits kept
        {"ده", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit box;
        AcceptDigitsOnly(&box);
        Type(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
    }

    // Pasted or set at once: the Persian digits come in as 0-9.
    QLineEdit box;
    AcceptDigitsOnly(&box);
    box.insert(QStringLiteral("۱۲۳"));
    EXPECT_EQ(box.text(), "123");
}

TEST(StoredText, LongerThanTheBoxIsShownWholeAndTypingKeepsTheLimit)
{
    QLineEdit box;
    box.setMaxLength(5);
    ShowStoredText(&box, QStringLiteral("1234567890"));
    EXPECT_EQ(box.text(), "1234567890");

    QLineEdit fresh;
    fresh.setMaxLength(5);
    ShowStoredText(&fresh, QStringLiteral("12"));
    fresh.end(false);
    QTest::keyClicks(&fresh, "345678");
    EXPECT_EQ(fresh.text(), "12345");
}
