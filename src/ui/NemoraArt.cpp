/*
 * Paints every picture the program shows with QPainter on transparent pixmaps, so no image files
 * are loaded. NemoraLogoPixmap fills a drop outline from dropPath and draws waves clipped to it.
 * NemoraGlyphPixmap draws the top bar glyphs in fractions of the requested size and hands each
 * glyph from Pick onward to paintToolGlyph, which draws on a 64-unit square that the caller
 * scales. NemoraValvePixmap draws an open or closed valve on a 160 by 80 plane. Each call builds a
 * new pixmap; nothing is cached between calls.
 */
#include "NemoraArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// A drop: a circle at the bottom whose upper half is drawn out into a point at the top.
QPainterPath dropPath(const QRectF& box)
{
    // Worked through a 100 by 100 box: r is 36, the circle's centre sits at (50, 62), the point at
    // (50, 6), and the bottom of the circle reaches y 98, so the drop fills nearly the whole
    // height.
    const qreal w = box.width(), h = box.height();
    const qreal r = w * 0.36;
    const QPointF centre(box.center().x(), box.top() + h * 0.62);
    QPainterPath path;
    path.moveTo(centre.x(), box.top() + h * 0.06);
    // Right flank: from the point, curving out to the circle's rightmost point (centre.x + r,
    // centre.y), where the arc takes over.
    path.cubicTo(centre.x() + r * 0.35, centre.y() - r * 1.25, centre.x() + r, centre.y() - r * 0.55,
                 centre.x() + r, centre.y());
    // Sweeps -180 degrees from 3 o'clock, which in Qt's angle sense runs clockwise on screen
    // through the bottom to 9 o'clock, giving the round lower half.
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, -180);
    // The left flank mirrors the right one back to the point, so the outline closes symmetrically.
    path.cubicTo(centre.x() - r, centre.y() - r * 0.55, centre.x() - r * 0.35, centre.y() - r * 1.25,
                 centre.x(), box.top() + h * 0.06);
    path.closeSubpath();
    return path;
}

QPixmap blank(int size)
{
    // The transparent fill is needed because a new QPixmap's contents are undefined; without it
    // the area outside a drawing would show leftover pixels.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The screens' tool glyphs, drawn on a 64-unit square in one ink with their own fills.
void paintToolGlyph(QPainter& p, NemoraGlyph glyph, const QColor& ink)
{
    // Width 5 is in 64-unit space; the caller's scale makes it 2.5 pixels on a 32-pixel icon. This
    // pen replaces the one NemoraGlyphPixmap set.
    p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto calendar = [&](const QString& number) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8, 12, 48, 44), 6, 6);
        p.setBrush(ink);
        p.drawRect(QRectF(8, 12, 48, 12));
        p.drawLine(QPointF(20, 6), QPointF(20, 16));
        p.drawLine(QPointF(44, 6), QPointF(44, 16));
        QFont font = p.font();
        font.setBold(true);
        // Two-digit numbers such as 30 get 22 units so they fit the 48-unit page; single digits
        // get 26.
        font.setPixelSize(number.size() > 1 ? 22 : 26);
        p.setFont(font);
        p.drawText(QRectF(8, 24, 48, 32), Qt::AlignCenter, number);
    };
    auto funnel = [&] {
        QPainterPath path;
        path.moveTo(8, 10);
        path.lineTo(56, 10);
        path.lineTo(37, 32);
        path.lineTo(37, 52);
        path.lineTo(27, 58);
        path.lineTo(27, 32);
        path.closeSubpath();
        p.setBrush(NemoraColors::Foam);
        p.drawPath(path);
    };
    // Arrows point the way the rows run on a right-to-left screen: "first" lies to the right.
    auto triangle = [&](qreal tipX, qreal baseX) {
        // Tip on y 32 at tipX, base from y 14 to 50 at baseX; a tip right of its base points
        // right, as with First (44 against 14).
        QPainterPath path;
        path.moveTo(tipX, 32);
        path.lineTo(baseX, 14);
        path.lineTo(baseX, 50);
        path.closeSubpath();
        p.setBrush(ink);
        p.drawPath(path);
    };
    switch (glyph) {
    case NemoraGlyph::Pick:
        p.drawLine(QPointF(10, 14), QPointF(40, 14));
        p.drawLine(QPointF(10, 28), QPointF(30, 28));
        p.drawLine(QPointF(10, 42), QPointF(24, 42));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(40, 38), 11, 11);
        p.drawLine(QPointF(48, 46), QPointF(57, 55));
        break;
    case NemoraGlyph::Day: calendar(QStringLiteral("1")); break;
    case NemoraGlyph::Week: calendar(QStringLiteral("7")); break;
    case NemoraGlyph::Month: calendar(QStringLiteral("30")); break;
    case NemoraGlyph::Filter: funnel(); break;
    case NemoraGlyph::Barcode: {   // bars of a printed code, for the boxes a hand scanner fills
        // No pen, so each bar is exactly its rectangle; every entry is {left x, width}, and each
        // bar is 40 units tall from y 12.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const qreal bars[][2] = {{8, 4}, {14, 2}, {18, 6}, {27, 2}, {31, 4}, {38, 2}, {42, 6}, {51, 2}, {54, 3}};
        for (const auto& bar : bars)
            p.drawRect(QRectF(bar[0], 12, bar[1], 40));
        break;
    }
    case NemoraGlyph::Location: {   // a map pin
        QPainterPath pin;
        pin.moveTo(32, 58);
        // From the bottom tip up the left side, over the top as a half circle of the 40-unit box
        // (from 180 degrees sweeping clockwise through 90), then down the right side back to the
        // tip.
        pin.cubicTo(18, 40, 12, 32, 12, 24);
        pin.arcTo(QRectF(12, 4, 40, 40), 180, -180);
        pin.cubicTo(52, 32, 46, 40, 32, 58);
        pin.closeSubpath();
        p.setBrush(ink);
        p.drawPath(pin);
        p.setBrush(NemoraColors::Foam);
        p.drawEllipse(QPointF(32, 24), 8, 8);
        break;
    }
    case NemoraGlyph::ClearFilter:
        funnel();
        // A wider red pen for the cross over the funnel's lower right; the ink pen is not
        // restored, as nothing is drawn after it.
        p.setPen(QPen(NemoraColors::Alarm, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(42, 40), QPointF(58, 56));
        p.drawLine(QPointF(58, 40), QPointF(42, 56));
        break;
    case NemoraGlyph::First:
        triangle(44, 14);
        // The bar beyond the tip marks the end of the rows; Last mirrors it on the left at x 14.
        p.drawLine(QPointF(50, 14), QPointF(50, 50));
        break;
    case NemoraGlyph::Previous: triangle(46, 18); break;
    case NemoraGlyph::Next: triangle(18, 46); break;
    case NemoraGlyph::Last:
        triangle(20, 50);
        p.drawLine(QPointF(14, 14), QPointF(14, 50));
        break;
    case NemoraGlyph::Refresh: {   // a circling arrow
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 290,
        // leaving a 70-degree gap at the upper right where the arrowhead sits.
        p.drawArc(QRectF(12, 12, 40, 40), 60 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(44, 6);
        head.lineTo(50, 22);
        head.lineTo(34, 20);
        head.closeSubpath();
        p.setBrush(ink);
        p.drawPath(head);
        break;
    }
    // Only called from NemoraGlyphPixmap with glyphs from Pick on, so the earlier glyphs do not
    // arrive here; an unlisted value leaves the pixmap blank.
    default: break;
    }
}
}  // namespace


QPixmap NemoraLogoPixmap(int size, const QColor& drop)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drop takes 76% of the width and 92% of the height with a 4% margin top and bottom; for
    // size 100 that is a box at (12, 4), 76 by 92.
    const QRectF box(size * 0.12, size * 0.04, size * 0.76, size * 0.92);
    const QPainterPath outline = dropPath(box);
    p.fillPath(outline, drop);

    // Two waves cut through the drop in the bar's colour: the metered water.
    p.setClipPath(outline);
    // The waves, already clipped to the drop, contrast with it: Sea on a white drop, white on any
    // other colour.
    QColor wave = drop == Qt::white ? NemoraColors::Sea : QColor(Qt::white);
    for (int band = 0; band < 2; ++band) {
        // Bands sit at 60% and 76% of the box's height, both in the round lower part of the drop.
        const qreal y = box.top() + box.height() * (0.60 + band * 0.16);
        QPainterPath path;
        path.moveTo(box.left(), y);
        // Four S-shaped segments, each a quarter of the box wide, rising 5% of size and falling 5%
        // back to y.
        const qreal step = box.width() / 4.0;
        for (int i = 0; i < 4; ++i) {
            const qreal x = box.left() + i * step;
            path.cubicTo(x + step * 0.3, y - size * 0.05, x + step * 0.7, y + size * 0.05, x + step, y);
        }
        wave.setAlphaF(band == 0 ? 0.95 : 0.6);
        // Pen width grows with size but is at least 1.5 pixels: at size 24, 24 × 0.055 is 1.32, so
        // 1.5 is used.
        p.setPen(QPen(wave, qMax(1.5, size * 0.055), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    }
    // Clipping is switched off so the highlight below is not cut to the drop outline.
    p.setClipping(false);

    // Highlight on the upper left.
    QColor shine = drop == Qt::white ? NemoraColors::Sea : QColor(Qt::white);
    shine.setAlphaF(0.55);
    p.setPen(QPen(shine, qMax(1.2, size * 0.045), Qt::SolidLine, Qt::RoundCap));
    // Angles are sixteenths of a degree: an arc from 100 to 170 degrees of a small ellipse set in
    // the drop's upper left, tracing its upper-left edge.
    p.drawArc(QRectF(box.left() + box.width() * 0.26, box.top() + box.height() * 0.42, box.width() * 0.3,
                     box.height() * 0.3),
              100 * 16, 70 * 16);
    return pixmap;
}

QPixmap NemoraGlyphPixmap(NemoraGlyph glyph, int size, const QColor& colour)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // At 64 pixels the pen is about 4.9; at 16 pixels 16/13 is 1.23, so the 1.5 floor keeps
    // strokes visible.
    const qreal pen = qMax(1.5, s / 13.0);
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // pt and rc turn fractions of the size into pixels, so the glyphs below are written for a unit
    // square.
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    auto rc = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s, y * s, w * s, h * s); };
    // Relies on the enum's order: every glyph declared from Pick onward is a tool glyph drawn on
    // the 64-unit square, so a top bar glyph added after Pick would be sent down this path.
    if (glyph >= NemoraGlyph::Pick) {
        p.scale(s / 64.0, s / 64.0);
        paintToolGlyph(p, glyph, colour);
        return pixmap;
    }

    switch (glyph) {
    case NemoraGlyph::Minimise:
        p.drawLine(pt(0.25, 0.68), pt(0.75, 0.68));
        break;
    case NemoraGlyph::Exit:   // a power symbol
        // The circle starts at 120 degrees and runs 300, leaving a 60-degree gap centred on the
        // top where the vertical line stands.
        p.drawArc(rc(0.22, 0.24, 0.56, 0.56), 120 * 16, 300 * 16);
        p.drawLine(pt(0.5, 0.14), pt(0.5, 0.48));
        break;
    case NemoraGlyph::BaseData: {   // stacked records
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(rc(0.22, 0.16 + i * 0.22, 0.56, 0.18));
        p.drawLine(pt(0.22, 0.25), pt(0.22, 0.69));
        p.drawLine(pt(0.78, 0.25), pt(0.78, 0.69));
        break;
    }
    case NemoraGlyph::Register:   // a meter with a plus
        p.drawRoundedRect(rc(0.16, 0.2, 0.5, 0.6), s * 0.08, s * 0.08);
        p.drawEllipse(rc(0.26, 0.3, 0.3, 0.3));
        p.drawLine(pt(0.78, 0.52), pt(0.78, 0.84));
        p.drawLine(pt(0.62, 0.68), pt(0.94, 0.68));
        break;
    case NemoraGlyph::MyDevices:   // two meters
        p.drawRoundedRect(rc(0.12, 0.3, 0.36, 0.5), s * 0.06, s * 0.06);
        p.drawRoundedRect(rc(0.52, 0.2, 0.36, 0.5), s * 0.06, s * 0.06);
        p.drawEllipse(rc(0.2, 0.4, 0.2, 0.2));
        p.drawEllipse(rc(0.6, 0.3, 0.2, 0.2));
        break;
    case NemoraGlyph::MeterStatus:   // a gauge with its needle
        p.drawArc(rc(0.12, 0.2, 0.76, 0.76), 0, 180 * 16);
        p.drawLine(pt(0.12, 0.58), pt(0.88, 0.58));
        p.drawLine(pt(0.5, 0.58), pt(0.7, 0.36));
        p.setBrush(colour);
        p.drawEllipse(pt(0.5, 0.58), s * 0.04, s * 0.04);
        break;
    case NemoraGlyph::Dashboard:   // bars
        p.drawLine(pt(0.14, 0.84), pt(0.86, 0.84));
        p.drawLine(pt(0.28, 0.74), pt(0.28, 0.5));
        p.drawLine(pt(0.5, 0.74), pt(0.5, 0.22));
        p.drawLine(pt(0.72, 0.74), pt(0.72, 0.4));
        break;
    case NemoraGlyph::FetchData:   // a cloud with a downward arrow
        p.drawArc(rc(0.14, 0.28, 0.34, 0.34), 90 * 16, 180 * 16);
        p.drawArc(rc(0.3, 0.14, 0.42, 0.42), 20 * 16, 150 * 16);
        p.drawArc(rc(0.56, 0.3, 0.3, 0.3), -90 * 16, 180 * 16);
        p.drawLine(pt(0.31, 0.62), pt(0.4, 0.62));
        p.drawLine(pt(0.6, 0.62), pt(0.71, 0.6));
        p.drawLine(pt(0.5, 0.44), pt(0.5, 0.88));
        p.drawLine(pt(0.38, 0.76), pt(0.5, 0.88));
        p.drawLine(pt(0.62, 0.76), pt(0.5, 0.88));
        break;
    case NemoraGlyph::MeterSettings: {   // sliders
        const qreal xs[3] = {0.26, 0.5, 0.74};
        const qreal knobs[3] = {0.62, 0.34, 0.54};
        for (int i = 0; i < 3; ++i) {
            p.drawLine(pt(xs[i], 0.16), pt(xs[i], 0.84));
            p.setBrush(colour);
            p.drawEllipse(pt(xs[i], knobs[i]), s * 0.075, s * 0.075);
            p.setBrush(Qt::NoBrush);
        }
        break;
    }
    case NemoraGlyph::ChangeUser:   // a person with a turning arrow
        p.drawEllipse(rc(0.3, 0.12, 0.3, 0.3));
        p.drawArc(rc(0.16, 0.48, 0.58, 0.6), 0, 180 * 16);
        p.drawArc(rc(0.6, 0.5, 0.3, 0.3), -60 * 16, 250 * 16);
        break;
    case NemoraGlyph::Eye:
        // Upper lid from the lower ellipse, lower lid from the upper one, 110 degrees each, so the
        // two arcs meet at the eye's corners.
        p.drawArc(rc(0.08, 0.26, 0.84, 0.76), 35 * 16, 110 * 16);
        p.drawArc(rc(0.08, -0.02, 0.84, 0.76), 215 * 16, 110 * 16);
        p.setBrush(colour);
        p.drawEllipse(pt(0.5, 0.5), s * 0.12, s * 0.12);
        break;
    case NemoraGlyph::TabClose:
        p.drawLine(pt(0.3, 0.3), pt(0.7, 0.7));
        p.drawLine(pt(0.7, 0.3), pt(0.3, 0.7));
        break;
    // Every glyph before Pick has its own case, so this only catches values outside the enum and
    // returns a transparent pixmap.
    default: break;
    }
    return pixmap;
}

QPixmap NemoraValvePixmap(bool open, int size)
{
    // Half as high as wide, matching the 160 by 80 plane after scaling; for size 320 the scale is
    // 2 and the pixmap 320 by 160.
    QPixmap pixmap(size, size / 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 160.0, size / 160.0);   // drawn on a 160 x 80 plane

    const QColor water = NemoraColors::Sea;
    const QColor empty = NemoraColors::Pale;
    const QColor good(0x2e, 0x7d, 0x32);
    const QPen outline(NemoraColors::Deep, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The pipe on both sides of the valve: full of water up to the valve, and beyond it only
    // when the valve lets it through.
    const QRectF inlet(6, 40, 58, 24), outlet(96, 40, 58, 24);
    // The pipes are drawn first so the flanges and valve body painted later cover their inner
    // ends.
    p.setPen(outline);
    p.setBrush(water);
    p.drawRect(inlet);
    p.setBrush(open ? water : empty);
    p.drawRect(outlet);
    // Flanges where the pipe meets the valve.
    p.setBrush(NemoraColors::Mist);
    p.drawRect(QRectF(60, 36, 8, 32));
    p.drawRect(QRectF(92, 36, 8, 32));

    // The valve body, its stem and its hand wheel.
    p.setBrush(Qt::white);
    // The white body covers the flanges' inner edges; its centre at x 80 is where the stem, the
    // open channel and the closed gate all line up.
    p.drawEllipse(QRectF(66, 34, 28, 36));
    p.drawLine(QPointF(80, 34), QPointF(80, 20));
    p.setBrush(NemoraColors::Foam);
    p.drawRoundedRect(QRectF(62, 12, 36, 9), 4, 4);
    // Inside the body: the water running straight through, or the gate standing across it.
    if (open) {
        // No pen, so the channel joins the pipes' water without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(water);
        p.drawRect(QRectF(69, 45, 22, 14));
    } else {
        p.setPen(QPen(NemoraColors::Alarm, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(80, 38), QPointF(80, 66));
    }
    // Flow arrows in the water.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto arrow = [&p](qreal x) {
        p.drawLine(QPointF(x, 52), QPointF(x + 18, 52));
        p.drawLine(QPointF(x + 12, 46), QPointF(x + 18, 52));
        p.drawLine(QPointF(x + 12, 58), QPointF(x + 18, 52));
    };
    arrow(22);
    // The outlet arrow appears only when water can pass; the inlet arrow always shows.
    if (open)
        arrow(118);

    // The mark in the corner: a tick on green, or a bar on red.
    const QRectF badge(128, 4, 28, 28);
    p.setPen(Qt::NoPen);
    // The badge fills the top-right 28-unit square, clear of the hand wheel, which ends at x 98.
    p.setBrush(open ? good : NemoraColors::Alarm);
    p.drawEllipse(badge);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (open) {
        // A three-point tick on green for open; a single bar on red for closed.
        p.drawPolyline(QPolygonF({QPointF(135, 18), QPointF(140, 24), QPointF(149, 12)}));
    } else {
        p.drawLine(QPointF(135, 18), QPointF(149, 18));
    }
    return pixmap;
}
