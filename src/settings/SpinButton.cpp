#include "SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

TSpinButton::TSpinButton(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    auto make = [this](const char* objectName, Qt::ArrowType arrow) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(objectName));
        button->setArrowType(arrow);
        button->setFixedSize(22, 13);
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
