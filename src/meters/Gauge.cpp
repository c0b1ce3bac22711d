/*
 * Draws a round dial for one value on a clockwise 270-degree scale running from 0 to the maximum.
 * The dial has a bezel, a face, a coloured band, 26 ticks with six labels, a dark window showing
 * the value, the unit text and a needle. The setters only store the new state and call update().
 * Each paintEvent then redraws everything from m_value, m_maximum and m_unit, back to front, so
 * the needle and hub end up over all the rest. GaugeNeedleFraction sets the needle's angle, and
 * GaugeValueText formats a value as text.
 */
#include "Gauge.h"

#include "MetersTexts.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

// There are 5 × 5 = 25 steps, so 26 ticks. Every fifth tick is major and labelled, which puts
// labels at 0, 1/5 … 5/5 of the maximum (0, 200 … 1000 for a maximum of 1000).
constexpr int kMajorDivisions = 5;
constexpr int kMinorPerMajor = 5;
// The scale runs clockwise over 270 degrees, from lower left to lower right.
constexpr double kStartAngle = 225.0;
// Angles count counter-clockwise from three o'clock, and each step subtracts from the start. The
// scale therefore ends at 225 − 270 = −45 degrees, and values rise clockwise.
constexpr double kSweep = 270.0;

// Scale label text: whole numbers without grouping, so that 500000 stays one short word.
QString ScaleLabel(double v)
{
    // The 1e-9 tolerance absorbs double rounding in m_maximum * i / steps, so whole labels print
    // with no decimal point. Other labels print with up to six significant digits: a maximum of 7
    // gives 1.4 and 2.8 at the first two major ticks.
    if (std::fabs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'g', 6);
}

QPointF OnCircle(const QPointF& centre, double radius, double angleDeg)
{
    const double a = qDegreesToRadians(angleDeg);
    // The sine is subtracted because screen y grows downward, so an angle of 90 degrees lands
    // above the centre.
    return QPointF(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
}

}  // namespace

QString GaugeValueText(double value)
{
    // The text is at least five characters wide, zero-padded, with one decimal: 3.2 gives "003.2"
    // and 1234.56 gives "1234.6".
    return QString::asprintf("%05.1f", value);
}

double GaugeNeedleFraction(double value, double maximum)
{
    // The negated test also catches a NaN maximum. A zero, negative or NaN maximum, or a NaN
    // value, puts the needle at the start. Otherwise the ratio is clamped: 1500 on a scale of 1000
    // gives 1.0.
    if (!(maximum > 0) || std::isnan(value))
        return 0.0;
    return qBound(0.0, value / maximum, 1.0);
}

TGauge::TGauge(QWidget* parent)
    : QWidget(parent), m_unit(GaugeText::DefaultUnit)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With this attribute false, Qt fills the background first, and the corners outside the bezel
    // are left to it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TGauge::setMaximum(double maximum)
{
    // Zero, negative and NaN maxima are ignored and the old scale stays. An equal maximum skips
    // the repaint.
    if (!(maximum > 0) || maximum == m_maximum)
        return;
    m_maximum = maximum;
    update();
}

void TGauge::setValue(double value)
{
    // NaN never compares equal, so each NaN value set here repaints.
    if (value == m_value)
        return;
    m_value = value;
    setToolTip(valueText());
    update();
}

void TGauge::setUnit(const QString& unit)
{
    // There is no equality check here. An empty unit makes paintEvent skip the unit text.
    m_unit = unit;
    update();
}

QSize TGauge::sizeHint() const
{
    return QSize(190, 190);
}

QSize TGauge::minimumSizeHint() const
{
    return QSize(120, 120);
}

int TGauge::heightForWidth(int width) const
{
    // Keeps the widget square, because the dial uses only the smaller side and any extra space
    // stays blank.
    return width;
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Four pixels come off the smaller side. Below 20 pixels nothing is drawn.
    const double side = qMin(width(), height()) - 4.0;
    if (side < 20)
        return;
    const QPointF c(width() / 2.0, height() / 2.0);
    const double r = side / 2.0;

    // Bezel and face.
    QRadialGradient bezel(c, r);
    // The ring is light up to 0.90 r, but the face has radius 0.90 r and covers that part. Only
    // the darkening rim stays visible.
    bezel.setColorAt(0.90, QColor(0xd5, 0xdd, 0xe6));
    bezel.setColorAt(0.97, QColor(0x8a, 0x9b, 0xae));
    bezel.setColorAt(1.00, QColor(0x5e, 0x6f, 0x82));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    QRadialGradient face(QPointF(c.x(), c.y() - r * 0.3), r * 1.1);
    face.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    face.setColorAt(1.0, QColor(0xe9, 0xef, 0xf5));
    p.setBrush(face);
    const double fr = r * 0.90;
    p.drawEllipse(c, fr, fr);

    // Coloured band under the scale: calm blue rising to a deep blue at the end.
    const double bandR = fr * 0.86;
    const double bandW = fr * 0.07;
    QRectF bandRect(c.x() - bandR, c.y() - bandR, 2 * bandR, 2 * bandR);
    // A conical gradient runs counter-clockwise from its start angle. Starting it at −45 degrees,
    // the scale's end, puts the deep blue at the end and the light blue at 270/360 = 0.75, which
    // is the scale's start.
    QConicalGradient band(c, kStartAngle - kSweep);
    band.setColorAt(0.0, QColor(0x0d, 0x47, 0xa1));
    band.setColorAt(kSweep / 360.0, QColor(0x90, 0xca, 0xf9));
    QPen bandPen(QBrush(band), bandW, Qt::SolidLine, Qt::FlatCap);
    p.setPen(bandPen);
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, and the negative span draws clockwise from 225
    // degrees.
    p.drawArc(bandRect, int(kStartAngle * 16), int(-kSweep * 16));

    // Ticks and scale labels.
    const int steps = kMajorDivisions * kMinorPerMajor;
    const QColor tickColour(0x33, 0x3d, 0x4a);
    // Six-digit scale labels (500000) get a smaller type so they stay clear of each other.
    const int longest = ScaleLabel(m_maximum).size();
    QFont labelFont = font();
    // The label size is a share of the face radius, chosen by the widest label, which is the
    // maximum's. The share is 0.095 for six or more characters, 0.105 for five and 0.115
    // otherwise, never under 7 px. With fr = 80 and a maximum of 500000, 80 × 0.095 = 7.6 gives 7
    // px.
    labelFont.setPixelSize(qMax(7, int(fr * (longest > 5 ? 0.095 : longest > 4 ? 0.105 : 0.115))));
    p.setFont(labelFont);
    const QFontMetricsF lfm(labelFont);
    for (int i = 0; i <= steps; ++i) {
        // i = 0 gives 225 degrees, the zero mark, and i = 25 gives −45 degrees.
        const double angle = kStartAngle - kSweep * i / steps;
        const bool major = i % kMinorPerMajor == 0;
        const double outer = bandR + bandW / 2.0;
        // Minor ticks span only the band's width. Major ticks reach 1.6 band widths inside the
        // band's centre line.
        const double inner = major ? bandR - bandW * 1.6 : bandR - bandW / 2.0;
        p.setPen(QPen(tickColour, major ? qMax(1.5, fr * 0.022) : qMax(0.8, fr * 0.009), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(OnCircle(c, inner, angle), OnCircle(c, outer, angle));
        if (major) {
            const QString text = ScaleLabel(m_maximum * i / steps);
            const double w = lfm.horizontalAdvance(text);
            // Keep the label's nearest edge a fixed distance inside the ticks, whatever its width.
            const double reach = std::fabs(std::cos(qDegreesToRadians(angle))) * w / 2
                + std::fabs(std::sin(qDegreesToRadians(angle))) * lfm.height() / 2;
            const QPointF at = OnCircle(c, bandR - bandW * 1.9 - reach, angle);
            p.setPen(tickColour);
            p.drawText(QRectF(at.x() - w / 2 - 2, at.y() - lfm.height() / 2, w + 4, lfm.height()),
                       Qt::AlignCenter, text);
        }
    }

    // Value window under the centre.
    QFont valueFont = font();
    valueFont.setPixelSize(qMax(9, int(fr * 0.17)));
    valueFont.setBold(true);
    // Asks for a bold monospaced face, so the number of characters rather than which digits sets
    // the text's width.
    valueFont.setStyleHint(QFont::Monospace);
    const QFontMetricsF vfm(valueFont);
    const QString text = valueText();
    // Under the hub, below the level of the scale's two end labels.
    const double vw = qMax(vfm.horizontalAdvance(text) + fr * 0.12, fr * 0.62);
    const double vh = vfm.height() + fr * 0.03;
    // The window's top edge sits 0.50 fr below the centre, under the unit text, which spans 0.24
    // to 0.40 fr.
    const QRectF valueRect(c.x() - vw / 2, c.y() + fr * 0.50, vw, vh);
    p.setPen(QPen(QColor(0x9a, 0xa8, 0xb8), 1));
    p.setBrush(QColor(0x1f, 0x2a, 0x36));
    p.drawRoundedRect(valueRect, vh * 0.2, vh * 0.2);
    p.setFont(valueFont);
    // The value turns orange above the maximum, because the needle then rests at the scale's end
    // and cannot show how far over the value is.
    p.setPen(m_value > m_maximum ? QColor(0xff, 0xb7, 0x4d) : QColor(0x7f, 0xe8, 0xff));
    p.drawText(valueRect, Qt::AlignCenter, text);

    if (!m_unit.isEmpty()) {
        QFont unitFont = font();
        unitFont.setPixelSize(qMax(8, int(fr * 0.12)));
        p.setFont(unitFont);
        p.setPen(QColor(0x5a, 0x68, 0x77));
        const QRectF unitRect(c.x() - fr * 0.5, c.y() + fr * 0.24, fr, fr * 0.16);
        QTextOption opt(Qt::AlignCenter);
        // The right-to-left direction lays out a right-to-left unit text, such as the default, in
        // its own order.
        opt.setTextDirection(Qt::RightToLeft);
        p.drawText(unitRect, m_unit, opt);
    }

    // Needle, stopping at the ends of the scale.
    const double angle = kStartAngle - kSweep * GaugeNeedleFraction(m_value, m_maximum);
    const double len = bandR - bandW * 0.4;
    const double baseW = fr * 0.045;
    QPainterPath needle;
    // The needle is a kite: its tip is just inside the band, its sides are baseW out at ±90
    // degrees and its tail is 0.16 fr behind the centre.
    needle.moveTo(OnCircle(c, len, angle));
    needle.lineTo(OnCircle(c, baseW, angle + 90));
    needle.lineTo(OnCircle(c, fr * 0.16, angle + 180));
    needle.lineTo(OnCircle(c, baseW, angle - 90));
    needle.closeSubpath();
    p.setPen(QPen(QColor(0x8e, 0x1b, 0x1b), 1));
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    p.drawPath(needle);

    QRadialGradient hub(c, fr * 0.09);
    hub.setColorAt(0.0, QColor(0x90, 0x9c, 0xa8));
    hub.setColorAt(1.0, QColor(0x37, 0x41, 0x4d));
    p.setPen(Qt::NoPen);
    p.setBrush(hub);
    // The hub is drawn last, so it covers the needle's base.
    p.drawEllipse(c, fr * 0.085, fr * 0.085);
}
