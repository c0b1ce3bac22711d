/*
 * Builds two small input widgets. TSpinButton is a column of two arrow buttons that only emits
 * upClick or downClick, so its owner decides what each press does. TTimeBox is an hour:minute
 * editor made of two wrapping spin boxes. time() reads both boxes into a QTime, setTime writes one
 * back into them, and text() formats the pair as HH:mm.
 */
#include "SpinButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TSpinButton::TSpinButton(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    auto make = [this](const char* objectName, Qt::ArrowType arrow) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(objectName));
        button->setArrowType(arrow);
        // Two 13-pixel buttons with 1 pixel of spacing and no margins make a 27-pixel column,
        // which fits beside a single-line box.
        button->setFixedSize(22, 13);
        // While an arrow is held, auto-repeat keeps emitting clicked, so the owner gets one
        // upClick or downClick for each repeat.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);   // the box keeps the caret while the value steps
        return button;
    };
    m_up = make("btnUp", Qt::UpArrow);
    m_down = make("btnDown", Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &TSpinButton::upClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinButton::downClick);
}

namespace {
// Hours and minutes are written with two digits.
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // The value is padded with '0' to a width of 2, so 7 is shown as "07".
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};
}  // namespace

TTimeBox::TTimeBox(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // Fixing the direction keeps the hour to the left of the minute, even when a parent is set to
    // right-to-left.
    setLayoutDirection(Qt::LeftToRight);
    auto make = [this](const char* objectName, int maximum) {
        auto* box = new TwoDigitSpinBox(this);
        box->setObjectName(QLatin1String(objectName));
        box->setRange(0, maximum);
        // Wrapping turns 59 into 0 on the minute box, with no carry into the hour.
        box->setWrapping(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(52);
        return box;
    };
    m_hour = make("edtHour", 23);
    m_minute = make("edtMinute", 59);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_hour);
    layout->addWidget(new QLabel(QStringLiteral(":"), this));
    layout->addWidget(m_minute);
}

QTime TTimeBox::time() const
{
    // Both boxes are held within 0..23 and 0..59, so the QTime built here is a valid time.
    return QTime(m_hour->value(), m_minute->value());
}

void TTimeBox::setTime(const QTime& time)
{
    m_hour->setValue(time.hour());
    m_minute->setValue(time.minute());
}

QString TTimeBox::text() const
{
    // For example, hour 9 and minute 5 give "09:05".
    return time().toString(QStringLiteral("HH:mm"));
}
