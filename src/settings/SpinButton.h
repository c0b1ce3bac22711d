#pragma once
// An up/down spin button standing beside a number box: two small arrow buttons, "btnUp" above
// "btnDown". The box's owner applies its own rule on each press.

#include <QTime>
#include <QWidget>

class QToolButton;

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    TSpinButton(QWidget* parent, const QString& name);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

class QSpinBox;

// An hh:mm time box: the hour and the minute each in a spin box of its own, always hour first.
// (A QTimeEdit turns its sections round in a right-to-left program, showing 15:53 as 53:15.)
class TTimeBox : public QWidget {
    Q_OBJECT
public:
    TTimeBox(QWidget* parent, const QString& name);
    QTime time() const;
    void setTime(const QTime& time);
    QString text() const;   // hh:mm
    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }

private:
    QSpinBox* m_hour = nullptr;
    QSpinBox* m_minute = nullptr;
};
