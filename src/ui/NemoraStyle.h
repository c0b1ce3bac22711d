#pragma once
// The one style of the program's windows: the palette, the kinds of buttons, cards and the
// drawn glyphs of the tool buttons. Windows build their controls through these helpers instead
// of style sheets of their own; the rules live in one application style sheet, installed by
// the application object, and apply only to controls that carry one of its kinds.

#include "NemoraArt.h"

#include <QIcon>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace NemoraStyle {

// A push button's kind: the one main action of a panel, or any other.
enum class ButtonKind { Primary, Secondary };

// Kinds of other widgets the style sheet knows.
enum class Kind {
    Strip,        // a light panel with a thin border (a dialog's head, a legend)
    Muted,        // a secondary caption
    Banner,       // a label that names what a window shows
    SearchBar,    // the grid's search bar
    CalendarDay,  // a day of the date picker's month (properties friday, today, selected)
    Value,        // a figure that matters (a gauge's value, an average)
};
void SetKind(QWidget* widget, Kind kind);

// The application style sheet (palette-based rules keyed by the kinds below).
QString ApplicationStyleSheet();

// A push button of a kind, named `name` (its objectName), with its caption.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption,
                    ButtonKind kind = ButtonKind::Secondary);
// A square tool button showing a glyph, with a hint.
QToolButton* GlyphButton(QWidget* parent, const QString& name, NemoraGlyph glyph, const QString& hint = QString());
// A white panel with a rounded border, for a group of controls.
QFrame* Card(QWidget* parent, const QString& name);
// A caption label aligned to the reading edge.
QLabel* Caption(QWidget* parent, const QString& text, const QString& name = QString());
// The glyph as an icon in the program's ink colour.
QIcon GlyphIcon(NemoraGlyph glyph);

}  // namespace NemoraStyle
