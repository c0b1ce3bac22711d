/*
 * Builds the program's stylesheet text and small widget factories that tag widgets with the
 * properties its rules match. ApplicationStyleSheet fills colour markers in its rules and appends
 * the main-window rules from MainWindowsStyleSheet; NemoraApplication installs the result once.
 * The factories set object names, the dynamic kind or card property, cursors and minimum sizes, so
 * a widget they make picks up the matching rules, while a widget without these keeps the platform
 * look.
 */
#include "NemoraStyle.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace NemoraStyle {

// Declared here because ApplicationStyleSheet, defined first, appends this function's text.
QString MainWindowsStyleSheet();

// Markers map by arg order: %1 Deep, %2 Sea, %3 Foam, %4 Ink, %5 Mist, %6 Pale, %7 Muted, %8
// Alarm; for example %8 colours Fridays in the calendar. The .arg call binds to this literal
// before the + joins the second sheet, so that sheet's own markers are left alone. Property
// selectors are matched when the style is applied, so a widget whose kind, today or selected
// property changes later needs re-polishing to show the new look.
QString ApplicationStyleSheet()
{
    using namespace NemoraColors;
    // Only widgets that carry a kind (set by the helpers below) are touched, so a window built
    // without them keeps the platform's look.
    return QStringLiteral(R"(
QWidget[screen="true"] { background: %3; }
QFrame[card="true"] { background: #ffffff; border: 1px solid %5; border-radius: 8px; }
QFrame[card="true"] QLabel { background: transparent; border: none; color: %4; }
QFrame[card="true"]:disabled, QFrame[card="true"] QLineEdit:disabled, QFrame[card="true"] QToolButton[kind="glyph"]:disabled {
    background: #e2e2e2; }
QFrame[card="true"] QLineEdit[readOnly="true"] { background: %6; border: 1px solid %5; border-radius: 4px;
    padding: 3px 6px; color: %1; font-weight: bold; }
QPushButton[kind="primary"], QPushButton[kind="secondary"] { border-radius: 6px; padding: 6px 16px;
    font-weight: bold; min-height: 22px; }
QPushButton[kind="primary"] { background: %1; color: #ffffff; border: 1px solid %1; }
QPushButton[kind="primary"]:hover { background: %2; border-color: %2; }
QPushButton[kind="secondary"] { background: #ffffff; color: %1; border: 1px solid %1; }
QPushButton[kind="secondary"]:hover { background: %3; }
QPushButton[kind="primary"]:disabled, QPushButton[kind="secondary"]:disabled, QToolButton[kind="glyph"]:disabled {
    color: %7; border-color: %5; background: #f1f4f7; }
QToolButton[kind="glyph"] { background: #ffffff; border: 1px solid %5; border-radius: 6px; padding: 3px; }
QToolButton[kind="glyph"]:hover { background: %3; border-color: %2; }
QToolButton[kind="glyph"]:checked { background: #d4e6f6; border: 2px solid %1; }
QLabel[kind="count"] { font-weight: bold; color: %1; }
QFrame[kind="strip"] { background: %6; border: 1px solid %5; border-radius: 4px; }
QLabel[kind="muted"] { color: #6b7785; }
QLabel[kind="banner"] { color: %1; background: %3; border: 1px solid %5; border-radius: 4px; padding: 6px 10px; }
QLabel[kind="value"] { color: %1; font-weight: bold; }
QFrame[kind="searchbar"] { background: %3; border-bottom: 1px solid %2; }
QFrame#pnlCalendar { background: white; border: 1px solid %5; }
QFrame#pnlCalendarHeader { background: %1; border-radius: 3px; }
QLabel#lblMonthTitle { color: white; font-weight: bold; padding: 4px; }
QFrame#pnlCalendarHeader QToolButton { color: white; border: none; background: transparent; font-weight: bold;
    min-width: 26px; min-height: 24px; }
QFrame#pnlCalendarHeader QToolButton:hover { background: %2; border-radius: 3px; }
QLabel[weekday="true"] { color: #546e7a; font-weight: bold; padding: 2px; }
QLabel[weekday="true"][friday="true"] { color: %8; }
QPushButton[kind="day"] { border: 1px solid transparent; border-radius: 4px; background: transparent; padding: 0px;
    min-width: 30px; min-height: 26px; }
QPushButton[kind="day"]:hover { background: %3; border-color: %2; }
QPushButton[kind="day"][friday="true"] { color: %8; }
QPushButton[kind="day"][today="true"] { border: 1px solid %1; font-weight: bold; }
QPushButton[kind="day"][selected="true"] { background: %1; color: white; font-weight: bold; }
QPushButton[kind="day"]:disabled { color: transparent; }
)")
        .arg(Deep.name(), Sea.name(), Foam.name(), Ink.name(), Mist.name(), Pale.name(), Muted.name(), Alarm.name()) +
        MainWindowsStyleSheet();
}

// Numbers its markers differently from the sheet above: %1 Deep, %2 Sea, %3 Ink, %4 Foam; a rule
// copied between the two sheets has to be renumbered. TfrmLogin and TfrmMsgBox selectors match
// widgets by class name, and the #names match object names.
QString MainWindowsStyleSheet()
{
    using namespace NemoraColors;
    // The main window's top bar, tabs, background and footer; the login dialog; the message box.
    return QStringLiteral(R"(
QFrame#pnlTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %1); border-bottom: 3px solid #5fb3e8; }
QFrame#pnlTop QLabel#lblProductName { color: #ffffff; font-size: 19pt; font-weight: bold; }
QFrame#pnlTop QToolButton { color: #ffffff; background: transparent; border: 1px solid transparent; border-radius: 8px;
    padding: 4px 6px; font-size: 10pt; }
QFrame#pnlTop QToolButton:hover { background: rgba(255, 255, 255, 36); border: 1px solid rgba(255, 255, 255, 90); }
QFrame#pnlTop QToolButton:pressed { background: rgba(0, 0, 0, 50); }
QFrame#pnlTop QToolButton#AdvSmoothToggleButton3:hover { background: #c0392b; border: 1px solid #e57368; }
QTabBar#tabsMain::tab { background: #dde7f1; color: %3; border: 1px solid #c3d2e0; border-bottom: none;
    border-top-left-radius: 7px; border-top-right-radius: 7px; padding: 7px 16px; margin-left: 3px; min-width: 90px; }
QTabBar#tabsMain::tab:selected { background: #ffffff; color: %1; font-weight: bold; border-top: 3px solid %2; }
QTabBar#tabsMain::tab:hover:!selected { background: #eaf1f8; }
QTabBar#tabsMain QToolButton#btnTabClose { border: none; border-radius: 9px; background: transparent; }
QTabBar#tabsMain QToolButton#btnTabClose:hover { background: #f2c4bf; }
QFrame#pnlBk { background: qradialgradient(cx:0.5, cy:0.45, radius:0.8, fx:0.5, fy:0.45, stop:0 #ffffff, stop:1 %4);
    border: 1px solid #d3e0ec; border-radius: 10px; }
QFrame#pnlBk QLabel#lblBkTitle { color: %1; font-size: 30pt; font-weight: bold; }
QFrame#pnlBk QLabel#lblBkVersion { color: #6b7f93; }
QFrame#pnlFooter { background: #eef3f8; border-top: 1px solid #c9d6e3; }
QFrame#pnlFooter QLabel { color: %3; }
QFrame#pnlFooter QLabel#Label2, QFrame#pnlFooter QLabel#Label1 { color: #5d6f82; }
QFrame#pnlFooter QLabel#lblTime { color: %1; font-weight: bold; font-size: 11pt; }
QFrame#pnlFooter QLabel#lblDate, QFrame#pnlFooter QLabel#lblUserLogined { color: %1; font-weight: bold; }
QFrame#pnlFooter QFrame#sepFooter1, QFrame#pnlFooter QFrame#sepFooter2 { color: #c9d6e3; }
QFrame#pnlFooter QToolButton#AdvSmoothButton9 { color: #ffffff; background: %2; border: 1px solid %1; border-radius: 6px;
    padding: 3px 10px; }
QFrame#pnlFooter QToolButton#AdvSmoothButton9:hover { background: %1; }
TfrmLogin { background: #ffffff; }
TfrmLogin QFrame#pnlLoginHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %1); }
TfrmLogin QLabel#lblLoginTitle { color: #ffffff; font-size: 22pt; font-weight: bold; }
TfrmLogin QLabel { color: %3; }
TfrmLogin QLineEdit { border: 1px solid #b9c9d8; border-radius: 6px; padding: 5px 8px; background: #fbfdff; color: %3;
    lineedit-password-character: 42; }
TfrmLogin QLineEdit:focus { border: 2px solid %2; }
TfrmLogin QPushButton { border: 1px solid #b9c9d8; border-radius: 6px; background: #f3f7fb; color: %3; padding: 6px 18px;
    min-width: 90px; }
TfrmLogin QPushButton:hover { background: #e3eef8; }
TfrmLogin QPushButton#btnOk { background: %2; color: #ffffff; border: 1px solid %1; font-weight: bold; }
TfrmLogin QPushButton#btnOk:hover { background: %1; }
TfrmLogin QPushButton#AdvSmoothButton4 { background: %2; border: none; min-width: 0; padding: 4px; }
TfrmLogin QPushButton#AdvSmoothButton4:pressed { background: %1; }
TfrmMsgBox { background: #ffffff; }
TfrmMsgBox QLabel#lblMsg { color: %3; }
TfrmMsgBox QPushButton { border: 1px solid #b9c9d8; border-radius: 6px; background: #f3f7fb; color: %3; padding: 4px 10px; }
TfrmMsgBox QPushButton:hover { background: #e3eef8; }
TfrmMsgBox QPushButton:focus { border: 2px solid %2; }
TfrmMsgBox QPushButton#cmds0 { background: %2; color: white; border: 1px solid %1; }
TfrmMsgBox QPushButton#cmds0:hover { background: %1; }
)")
        .arg(Deep.name(), Sea.name(), Ink.name(), Foam.name());
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, ButtonKind kind)
{
    // Caption and parent go to the constructor, so Qt's parent ownership frees the button along
    // with its parent.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Any kind other than Primary is styled as secondary.
    button->setProperty("kind", kind == ButtonKind::Primary ? QStringLiteral("primary") : QStringLiteral("secondary"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(34);
    return button;
}

QToolButton* GlyphButton(QWidget* parent, const QString& name, NemoraGlyph glyph, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("kind", QStringLiteral("glyph"));
    // The icon is a 64-pixel glyph in Deep ink shown at 22 by 22, so it is scaled down about
    // threefold.
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(34, 32);
    return button;
}

QFrame* Card(QWidget* parent, const QString& name)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    // A bool property; the stylesheet matches it as card="true", and the labels, read-only boxes
    // and disabled children inside the card take their rules from it.
    card->setProperty("card", true);
    return card;
}

QLabel* Caption(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    // An empty name leaves the label's object name unset, so no #name rule can reach it.
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions show the program's own texts; never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetKind(QWidget* widget, Kind kind)
{
    // Looked up by position: entry i is the name for the Kind whose value is i, so these six names
    // have to keep the order of the Kind enumerators.
    static const char* const names[] = {"strip", "muted", "banner", "searchbar", "day", "value"};
    // A string rather than a bool, because the rules compare kind against text such as "strip".
    widget->setProperty("kind", QString::fromLatin1(names[int(kind)]));
}

QIcon GlyphIcon(NemoraGlyph glyph)
{
    // Drawn in Deep ink rather than the default white so the glyph shows on the white glyph
    // buttons; QIcon scales the 64-pixel pixmap down to the size a button asks for.
    return QIcon(NemoraGlyphPixmap(glyph, 64, NemoraColors::Deep));
}

}  // namespace NemoraStyle
