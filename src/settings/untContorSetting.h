#pragma once
// The current setting of every meter of the user, with a filter by file number, serial or
// operating unit; from the current row the operator opens the manual setting, the automatic
// valve schedule or the setting history. Rows whose meter has not yet reported the valve state
// its setting asks for are tinted, so pending closures and openings stand out.

#include "ListTable.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class ListScreen;
class ListWindow;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TfrmContorSetting : public QWidget {
    Q_OBJECT
public:
    explicit TfrmContorSetting(QWidget* parent = nullptr);

    ListScreen* list() const;
    void btnRefreshClick();
    // The filter modes: each disables every filter input, then enables its own.
    void rbAllClick();
    void rbFileNumberClick();
    void rbOrganClick();
    void rbSerialDeviceClick();
    // The operating-unit pick for the unit filter.
    void btnReceptionClick();
    void btnAddClick();
    void btnAutoValveClick();
    void btnHistoryClick();
    // Which dialog buttons the current row offers.
    void updateButtons();

    // The code of the unit chosen for the unit filter.
    const QString& organSelectedCode() const { return m_organSelectedCode; }

private:
    QFrame* buildFilter();
    void disableFilterInputs();
    QList<SqlCondition> filterLines() const;

    ListWindow* m_window = nullptr;
    QString m_organSelectedCode;
    QRadioButton* m_rbAll = nullptr;
    QRadioButton* m_rbFileNumber = nullptr;
    QRadioButton* m_rbSerialDevice = nullptr;
    QRadioButton* m_rbOrgan = nullptr;
    QLineEdit* m_edtFileNumber = nullptr;
    QLineEdit* m_edtSerial = nullptr;
    QLineEdit* m_edtOrganName = nullptr;
    QToolButton* m_btnFileNumber = nullptr;
    QToolButton* m_btnSerial = nullptr;
    QFrame* m_pnlOrgan = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnAutoValve = nullptr;
    QPushButton* m_btnHistory = nullptr;
};

// The tint of a row whose setting the meter has not yet confirmed.
inline const QColor PendingRowTint{0xff, 0xf1, 0xd6};
