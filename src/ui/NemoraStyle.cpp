#include "NemoraStyle.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace NemoraStyle {

QString ApplicationStyleSheet()
{
    using namespace NemoraColors;
    // Only widgets that carry a kind (set by the helpers below) are touched, so a window built
    // without them keeps the platform's look.
    return QStringLiteral(R"(
QWidget[screen="true"] { background: %3; }
QFrame[card="true"] { background: #ffffff; border: 1px solid %5; border-radius: 8px; }
QFrame[card="true"] QLabel { background: transparent; border: none; color: %4; }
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
        .arg(Deep.name(), Sea.name(), Foam.name(), Ink.name(), Mist.name(), Pale.name(), Muted.name(), Alarm.name());
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, ButtonKind kind)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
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
    card->setProperty("card", true);
    return card;
}

QLabel* Caption(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Captions show the program's own texts; never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetKind(QWidget* widget, Kind kind)
{
    static const char* const names[] = {"strip", "muted", "banner", "searchbar", "day", "value"};
    widget->setProperty("kind", QString::fromLatin1(names[int(kind)]));
}

QIcon GlyphIcon(NemoraGlyph glyph)
{
    return QIcon(NemoraGlyphPixmap(glyph, 64, NemoraColors::Deep));
}

}  // namespace NemoraStyle
