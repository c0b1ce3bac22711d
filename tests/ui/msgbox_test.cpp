// The message box window: the sizing rules, the button sets and icons, and what the window
// presenter answers.
#include "UiTestSupport.h"
#include "MSGsForm.h"

#include <QApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace txt {
// texts:TESTBOX begin
const QString Yes = QStringLiteral("&بلي");
const QString No = QStringLiteral("&خير");
const QString ConfirmCaption = QStringLiteral("تصديق");
const QString ErrorCaption = QStringLiteral("خطا");
// texts:TESTBOX end
}  // namespace txt

namespace {
const QChar Rlm(0x200F);
const QSize Screen(1600, 900);
const QSize Icon(32, 32);
// Left edge the tests expect for the label when an icon is shown, 18 + 32 + 46 = 96; without an
// icon they expect 16.
constexpr int IconLabelLeft = 18 + 32 + 46;

// Smallest client width the tests accept for a row of `buttons` buttons; for example, three give 8
// + 363 + 14 + 16 = 401 and one gives 145.
int neededWidth(int buttons)
{
    return 8 + buttons * 121 + (buttons - 1) * 7 + 16;
}

// A Latin text of about `width` pixels in the application font.
QString textOfWidth(int width)
{
    // The loop stops at the first length whose advance reaches `width`, so the text is at most one
    // phrase too long, and trimming the trailing space can leave it slightly under `width`.
    const QFontMetrics metrics(QApplication::font());
    QString text;
    while (metrics.horizontalAdvance(text) < width)
        text += QStringLiteral("water meter ");
    return text.trimmed();
}

// A Latin text many lines long: about `width` pixels of words, built without measuring it whole.
QString longText(int width)
{
    const QString word = QStringLiteral("water meter ");
    // Counts copies from the advance of one phrase instead of measuring an ever-growing string, so
    // building a text of hundreds of thousands of pixels stays cheap. The max(1, …) keeps the
    // division defined if the font reports a zero advance. With an 80-pixel phrase, 400000 gives
    // 5001 copies.
    const int count = width / std::max(1, QFontMetrics(QApplication::font()).horizontalAdvance(word)) + 1;
    return word.repeated(count).trimmed();
}

MsgBoxLayout layoutFor(const QString& text, int buttons, int icon)
{
    // Appends Rlm because the window adds it to every message, as the label checks below show, so
    // the layout measures the same string the window shows. The work area is the fixed 1600 by
    // 900.
    return ComputeMsgBoxLayout(text + Rlm, buttons, icon, Icon, QFontMetrics(QApplication::font()), Screen);
}
}  // namespace

TEST(MsgBoxLayout, OneLineTextNarrowsTheBoxToTheTextButNotBelowTheButtons)
{
    struct Case {
        const char* name;
        QString text;
        int buttons;
        int icon;
    };
    // The first three texts are narrower than their button rows, so the buttons decide the width;
    // the last two are wider, so the text decides it.
    const Case cases[] = {
        {"empty text, one button", QString(), mbOk, miError},
        {"short text, no icon", QStringLiteral("OK"), mbOk, 0},
        {"short text, three buttons", QStringLiteral("abc"), mbYesNoCancel, miQuestion},
        {"wider than the buttons", textOfWidth(300), mbYesNo, miInformation},
        {"nearly the full width", textOfWidth(330), mbOk, miWarning},
    };
    const QFontMetrics metrics(QApplication::font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MsgBoxLayout box = layoutFor(c.text, c.buttons, c.icon);
        const int count = int(box.buttons.size());
        const int labelLeft = box.hasIcon ? IconLabelLeft : 16;
        // Flags 0 measure the text unwrapped, with the same Rlm the layout received.
        const int textWidth = metrics.size(0, c.text + Rlm).width();
        // Width the text alone asks for: label left, text and 40 pixels on the right. The box
        // takes the larger of this and the button row.
        const int byText = labelLeft + textWidth + 40;

        EXPECT_FALSE(box.wrapped);
        EXPECT_EQ(box.client.width(), std::max(byText, neededWidth(count)));
        // One line of text gives height 134 whatever the button set or icon.
        EXPECT_EQ(box.client.height(), 134);
        EXPECT_EQ(box.label.width(), textWidth);
        // When the buttons set the width, the label is pushed so its right edge meets the client's
        // right edge. For example, "OK" with no icon and one button: 16 + w + 40 is under 145, so
        // the label's left is 145 - w.
        if (byText < neededWidth(count)) {
            EXPECT_EQ(box.label.left() + box.label.width(), box.client.width()) << "label moved to the right edge";
        } else {
            EXPECT_EQ(box.label.left(), labelLeft);
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(box.buttonRects[i].left(), 0);
            EXPECT_LE(box.buttonRects[i].left() + box.buttonRects[i].width(), box.client.width());
        }
        // Centred in the work area with integer division; for example, width 401 gives x = (1600 -
        // 401) / 2 = 599.
        EXPECT_EQ(box.position, QPoint((Screen.width() - box.client.width()) / 2,
                                       (Screen.height() - box.client.height()) / 2));
    }
}

TEST(MsgBoxLayout, LongTextWrapsInsideTheBoxAndPushesTheButtonsDown)
{
    // Runs with the error icon and with no icon (0), since the label's left edge differs between
    // them.
    for (int icon : {int(miError), 0}) {
        SCOPED_TRACE(icon);
        // 1500 pixels is far beyond what the box allows, so wrapping is forced.
        const QString text = textOfWidth(1500);
        const MsgBoxLayout box = layoutFor(text, mbYesNoCancel, icon);
        const int labelLeft = icon ? IconLabelLeft : 16;

        EXPECT_TRUE(box.wrapped);
        // In this work area a wrapped box takes width 492 with or without an icon.
        EXPECT_EQ(box.client.width(), 492);
        EXPECT_EQ(box.label.left(), labelLeft);
        EXPECT_EQ(box.label.left() + box.label.width(), 492 - 40) << "the wrapped label keeps the right margin";
        // At least three lines, since 1500 pixels of text must fit a label no wider than 452 - 16
        // = 436.
        EXPECT_GE(box.label.height(), 3 * QFontMetrics(QApplication::font()).height());
        // Buttons sit 15 below the label; the client adds 41 and then 35 below their top.
        const int top = box.label.top() + box.label.height() + 15;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box.buttonRects[i].top(), top);
        EXPECT_EQ(box.client.height(), top + 41 + 35);
    }
}

// However long a server's text, the box stays inside the work area with its buttons on it, and
// the text scrolls above them.
TEST(MsgBoxLayout, ATextTallerThanTheWorkAreaScrollsAboveTheButtons)
{
    // 3000 short lines make a tall text without any wrapping, so the scroll path is checked for
    // explicit line breaks as well as for wrapped text.
    QStringList shortLines;
    for (int i = 0; i < 3000; ++i)
        shortLines << QStringLiteral("line %1").arg(i);
    struct Case {
        const char* name;
        QString text;
        QSize workArea;
        int buttons;
        int icon;
    };
    const Case cases[] = {
        {"wrapped, laptop", longText(400000), QSize(1366, 728), mbOk, miError},
        {"wrapped, small screen, three buttons", longText(400000), QSize(800, 560), mbYesNoCancel, 0},
        {"short lines", shortLines.join(QLatin1Char('\n')), QSize(1366, 728), mbYesNo, miQuestion},
    };
    // Scroll-bar width passed to the layout; the visible label is this much wider than the text
    // inside it.
    const int bar = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MsgBoxLayout box = ComputeMsgBoxLayout(c.text + Rlm, c.buttons, c.icon, Icon,
                                                     QFontMetrics(QApplication::font()), c.workArea, bar);
        EXPECT_TRUE(box.scrolled);
        // A scrolled box fills the whole height of the work area and sits at y 0.
        EXPECT_EQ(box.client.height(), c.workArea.height());
        EXPECT_LE(box.client.width(), c.workArea.width());
        EXPECT_GE(box.position.x(), 0);
        EXPECT_EQ(box.position.y(), 0);
        // `text` is the full content size, while `label` is the visible part of it.
        EXPECT_GT(box.text.height(), 10 * box.label.height()) << "the text is far taller than its window";
        EXPECT_EQ(box.text.width() + bar, box.label.width()) << "the scroll bar stands beside the text";
        EXPECT_LE(box.label.left() + box.label.width(), box.client.width());
        for (int i = 0; i < int(box.buttons.size()); ++i) {
            EXPECT_EQ(box.buttonRects[i].top(), box.label.top() + box.label.height() + 15);
            // bottom() is inclusive, hence the + 1 before the 35-pixel bottom margin.
            EXPECT_EQ(box.buttonRects[i].bottom() + 1 + 35, box.client.height());
        }
    }
    // A text that fits keeps growing the box as before.
    const MsgBoxLayout fits = ComputeMsgBoxLayout(textOfWidth(1500) + Rlm, mbOk, miError, Icon,
                                                  QFontMetrics(QApplication::font()), QSize(1366, 728), bar);
    EXPECT_FALSE(fits.scrolled);
    // Without scrolling, the content size and the visible size are the same.
    EXPECT_EQ(fits.text, fits.label.size());
}

TEST(MsgBoxLayout, ButtonSetsStandFirstRightmostWithTheirGaps)
{
    struct Case {
        int code;
        int count;
    };
    // Codes 0 to 5 are the known sets with one to three buttons; 6, -1 and 99 all fall back to set
    // 0 and its single OK button.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 1}, {-1, 1}, {99, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const MsgBoxLayout box = layoutFor(QStringLiteral("x"), c.code, miInformation);
        ASSERT_EQ(int(box.buttons.size()), c.count);
        if (c.code < 0 || c.code > 5) {
            EXPECT_EQ(box.buttons.first().result, mrOk) << "an unknown set acts as set 0";
        }
        // The first of the set rightmost, the last leftmost, 7 pixels apart.
        for (int i = 1; i < c.count; ++i)
            EXPECT_LT(box.buttonRects[i].left(), box.buttonRects[0].left()) << "first button is rightmost";
        if (c.count > 1) {
            // Three slots are enough because no set has more buttons.
            int lefts[3];
            for (int i = 0; i < c.count; ++i)
                lefts[i] = box.buttonRects[i].left();
            // Sorting gives left-to-right order whatever the button index, so neighbouring
            // differences check the 128-pixel pitch (121 + 7).
            std::sort(lefts, lefts + c.count);
            for (int i = 1; i < c.count; ++i)
                EXPECT_EQ(lefts[i] - lefts[i - 1], 121 + 7);
            // After sorting, lefts[0] is the leftmost position, which must belong to the last
            // button.
            EXPECT_EQ(box.buttonRects[c.count - 1].left(), lefts[0]) << "last button is leftmost";
        }
    }
}

TEST(MsgBoxWindow, ShowsTheIconTheCaptionsAndTheMarkedText)
{
    struct Case {
        int icon;
        int picture;   // img1..img4, 0 for none
    };
    // Icon codes 16, 32, 48 and 64 pick img1 to img4; 0 and other values such as 17 and 99 hide
    // the icon.
    const Case cases[] = {{16, 1}, {32, 2}, {48, 3}, {64, 4}, {0, 0}, {17, 0}, {99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        TfrmMsgBox box;
        const QString first = textOfWidth(300);
        // The CR LF break must reach the label as a single LF, with Rlm appended at the end.
        box.Prepare(first + QStringLiteral("\r\nline two"), mbYesNo, c.icon, QStringLiteral("caption"));
        auto* imgIcon = control<QLabel>(&box, "imgIcon");
        auto* lblMsg = control<QLabel>(&box, "lblMsg");
        ASSERT_TRUE(imgIcon && lblMsg);

        EXPECT_EQ(box.windowTitle(), QStringLiteral("caption"));
        EXPECT_EQ(lblMsg->text(), first + QStringLiteral("\nline two") + Rlm);
        EXPECT_EQ(box.Icns, c.icon);
        EXPECT_EQ(imgIcon->isHidden(), c.picture == 0);
        if (c.picture) {
            const QByteArray name = "img" + QByteArray::number(c.picture);
            auto* picture = control<QLabel>(&box, name.constData());
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->isHidden());
            // The shown icon is copied from a hidden picture label; comparing images compares the
            // pixels, not the pixmap objects.
            EXPECT_EQ(imgIcon->pixmap().toImage(), picture->pixmap().toImage());
        } else {
            EXPECT_EQ(lblMsg->x(), 16);
        }
        // Two lines without wrapping: a taller label, and the buttons below it.
        EXPECT_FALSE(lblMsg->wordWrap());
        EXPECT_GE(lblMsg->height(), 2 * lblMsg->fontMetrics().height());
        // The button row never starts above y 73; a taller label pushes it down to 15 pixels below
        // the label.
        EXPECT_EQ(control<QPushButton>(&box, "cmds0")->y(), std::max(73, lblMsg->y() + lblMsg->height() + 15));
    }
}

TEST(MsgBoxWindow, ConfirmationHasYesOnTheRightAndNoOnTheLeft)
{
    TfrmMsgBox box;
    box.Prepare(QStringLiteral("sure?"), mbYesNo, miQuestion, txt::ConfirmCaption);
    auto* cmds0 = control<QPushButton>(&box, "cmds0");
    auto* cmds1 = control<QPushButton>(&box, "cmds1");
    auto* cmds2 = control<QPushButton>(&box, "cmds2");
    ASSERT_TRUE(cmds0 && cmds1 && cmds2);
    EXPECT_EQ(cmds0->text(), txt::Yes);
    EXPECT_EQ(cmds1->text(), txt::No);
    // The first button, cmds0, stands to the right of the second.
    EXPECT_GT(cmds0->x(), cmds1->x());
    EXPECT_FALSE(cmds1->isHidden());
    EXPECT_TRUE(cmds2->isHidden());
    EXPECT_EQ(box.btnNo, 2);
    // RetVals maps each button index to the result the box answers.
    EXPECT_EQ(box.RetVals[0], mrYes);
    EXPECT_EQ(box.RetVals[1], mrNo);
    // cmds0 is the default button, so Enter answers with the first button; the presenter test
    // relies on this.
    EXPECT_TRUE(cmds0->isDefault());
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MsgBoxWindow, WrappedTextFitsItsLabel)
{
    TfrmMsgBox box;
    box.Prepare(textOfWidth(2500), mbOk, miError, QStringLiteral("caption"));
    auto* lblMsg = control<QLabel>(&box, "lblMsg");
    ASSERT_TRUE(lblMsg);
    EXPECT_TRUE(lblMsg->wordWrap());
    // heightForWidth at the label's own width is the height its wrapped text needs, and that
    // height must not exceed the height the label got.
    EXPECT_LE(lblMsg->heightForWidth(lblMsg->width()), lblMsg->height()) << "no line is cut off";
    EXPECT_LE(lblMsg->x() + lblMsg->width(), box.width());
    EXPECT_EQ(control<QPushButton>(&box, "cmds0")->y(), lblMsg->y() + lblMsg->height() + 15);
    // The same 15 + 41 + 35 stacking as in the wrapped layout test.
    EXPECT_EQ(box.height(), lblMsg->y() + lblMsg->height() + 15 + 41 + 35);
}

TEST(MsgBoxWindow, AHugeTextScrollsAndTheButtonsStayOnTheScreen)
{
    TfrmMsgBox box;
    // 600000 pixels of text is taller than any work area, so the window has to scroll.
    const QString text = longText(600000);
    box.Prepare(text, mbYesNo, miError, QStringLiteral("caption"));
    // Uses the real primary screen, because the window places itself in that screen's work area.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    auto* lblMsg = control<QLabel>(&box, "lblMsg");
    auto* scroll = control<QScrollArea>(&box, "scrMsg");
    ASSERT_TRUE(lblMsg && scroll);

    EXPECT_LE(box.height(), workArea.height());
    EXPECT_TRUE(workArea.contains(QRect(box.pos(), box.size()))) << "the box lies in the work area";
    for (const char* name : {"cmds0", "cmds1"}) {
        auto* button = control<QPushButton>(&box, name);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isHidden()) << name;
        EXPECT_TRUE(box.rect().contains(button->geometry())) << name;
        EXPECT_GE(button->y(), scroll->y() + scroll->height()) << name << " below the text";
    }
    EXPECT_EQ(lblMsg->text(), text + Rlm);
    EXPECT_EQ(scroll->widget(), lblMsg);
    EXPECT_FALSE(scroll->isHidden());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the rest of the text is reached by scrolling";
    EXPECT_LE(lblMsg->heightForWidth(lblMsg->width()), lblMsg->height()) << "no line is cut off";
    // The label plus the scroll bar fit inside the scroll area, so the bar never covers text.
    EXPECT_LE(lblMsg->width() + scroll->verticalScrollBar()->sizeHint().width(), scroll->width());
}

TEST(MsgBoxWindow, MarkupInAMessageIsShownAsText)
{
    TfrmMsgBox box;
    box.Prepare(QStringLiteral("<b>500</b> Internal Server Error"), mbOk, miError, QStringLiteral("caption"));
    auto* lblMsg = control<QLabel>(&box, "lblMsg");
    ASSERT_TRUE(lblMsg);
    // Plain text, so tags in a server message appear as written instead of being rendered.
    EXPECT_EQ(lblMsg->textFormat(), Qt::PlainText);
}

TEST(MsgBoxPresenter, AnswersTheButtonPressedAndZeroWhenClosed)
{
    struct Case {
        const char* name;
        int buttons;
        std::function<void(TfrmMsgBox*)> act;
        int expected;
    };
    // Builds a per-case action that clicks the named button.
    auto click = [](const char* name) {
        return [name](TfrmMsgBox* box) { QTest::mouseClick(box->findChild<QPushButton*>(name), Qt::LeftButton); };
    };
    const Case cases[] = {
        {"yes", mbYesNoCancel, click("cmds0"), mrYes},
        {"no", mbYesNoCancel, click("cmds1"), mrNo},
        {"cancel", mbYesNoCancel, click("cmds2"), mrCancel},
        {"retry", mbAbortRetryIgnore, click("cmds1"), mrRetry},
        {"title-bar close", mbYesNo, [](TfrmMsgBox* box) { box->close(); }, mrNone},
        {"Enter takes the first button", mbYesNo,
         [](TfrmMsgBox* box) { QTest::keyClick(box->focusWidget(), Qt::Key_Return); }, mrYes},
    };
    // The window presenter is the one the application installed.
    ScopedSeam windows(MessagePresenterSeam(), &PresentMsgBoxWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString focused;
        // The answerer acts on the modal box while MessageDialog blocks. It first records which
        // widget has focus, so the initial focus is checked before the action changes it.
        ModalAnswerer<TfrmMsgBox> answer([&](TfrmMsgBox* box) {
            focused = box->focusWidget() ? box->focusWidget()->objectName() : QString();
            c.act(box);
        });
        EXPECT_EQ(MessageDialog(QStringLiteral("question"), c.buttons, miQuestion, QStringLiteral("caption")),
                  c.expected);
        // Confirms the action actually ran against a shown box, so a dialog that never appeared
        // cannot pass.
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(focused, QStringLiteral("cmds0"));
    }
}
