#pragma once
// An up/down spin button standing beside a number box: two small arrow buttons, "btnUp" above
// "btnDown". The box's owner applies its own rule on each press.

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
