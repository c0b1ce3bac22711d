#pragma once
// The program's own pictures, painted in code so that nothing depends on image files or plugins:
// the product logo and the white line glyphs of the main window's top bar.

#include <QColor>
#include <QPixmap>

// Palette shared by the windows, so the login dialog and the main window look like one program.
namespace NemoraColors {
inline const QColor Deep{0x0b, 0x4f, 0x8a};      // top bar, headers, primary buttons, glyph ink
inline const QColor Sea{0x14, 0x7d, 0xc2};       // gradient end, accents, hover
inline const QColor Foam{0xe8, 0xf2, 0xfa};      // light backgrounds
inline const QColor Ink{0x22, 0x2f, 0x3e};       // body text
inline const QColor Mist{0xc9, 0xd9, 0xe8};      // borders of cards and tool buttons
inline const QColor Pale{0xf3, 0xf7, 0xfb};      // read-only boxes
inline const QColor Muted{0x9a, 0xa8, 0xb5};     // disabled text
inline const QColor Alarm{0xc6, 0x28, 0x28};     // the cross of "clear"
}  // namespace NemoraColors

// The product logo: a water drop with a wave, on a transparent square of `size` pixels.
QPixmap NemoraLogoPixmap(int size, const QColor& drop = QColor(0xff, 0xff, 0xff));

// Glyphs of the top bar and footer buttons (white strokes on transparency), and of the tool
// buttons of the screens (in the given ink, with their own fills).
enum class NemoraGlyph {
    Minimise, Exit, BaseData, Register, MyDevices, MeterStatus, Dashboard, FetchData, MeterSettings,
    ChangeUser, Eye, TabClose,
    Pick, Day, Week, Month, Filter, ClearFilter, First, Previous, Next, Last, Refresh, Barcode, Location
};
QPixmap NemoraGlyphPixmap(NemoraGlyph glyph, int size, const QColor& colour = QColor(0xff, 0xff, 0xff));

// The picture of a meter's valve in the program's colours, `size` pixels wide and half as high:
// a pipe with the valve in its middle, water running through both sides and a green mark when
// open; water stopped at the valve, the gate across the pipe and a red mark when closed.
QPixmap NemoraValvePixmap(bool open, int size);
