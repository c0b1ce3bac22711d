#pragma once
// The automatic valve schedule of one meter of the automatic type: a valve action scheduled
// from a date and time after a number of days or litres, a valve action ordered now, and the
// meter's send interval; with the meter's earlier schedules below. A schedule or an order that
// the server accepted closes the dialog with the OK result; saving the interval keeps it open.
// Whatever the server refuses leaves every input as the operator left it.

#include <QDialog>
#include <QColor>
#include <QString>

class ListScreen;
class ListWindow;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSolarDateEdit;
class TSpinButton;
class TTimeBox;

class TfrmAutoValveSetting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutoValveSetting(QWidget* parent = nullptr);

    QString fSerialNumber;   // given by the caller

    // Caption, history, today and now, the automatic mode and the period (runs on the first show).
    void FormShow();
    void rbAutoClick();
    void rbManualClick();
    void edtDayNoExit();
    void edtLitreNoExit();
    void edtPercentExit();
    void edtPercentManualExit();
    // The schedule, after its checks; closes with the OK result when the server accepted it.
    void btnSetAutoClick();
    // The order for now, after its checks; the same outcome.
    void btnSetManualClick();
    // The send interval; the dialog stays open either way.
    void btnSavePeriodClick();

    ListScreen* list() const;
    bool solenoidAuto() const { return m_solenoidAuto; }
    bool solenoidManual() const { return m_solenoidManual; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildAutoPanel();
    QFrame* buildManualPanel();
    QFrame* buildPeriodPanel();
    void loadPeriod();
    void setMode(bool automatic);
    void showValves();
    // The send of a schedule or an order, and its outcome.
    void sendValveSetting(bool open, const QString& percent, int days, int litres, const QString& moment);
    bool refuse(const QString& message, const QString& focus);

    bool m_solenoidAuto = true;
    bool m_solenoidManual = true;
    bool m_shown = false;
    QRadioButton* m_rbAuto = nullptr;
    QRadioButton* m_rbManual = nullptr;
    QFrame* m_pnlAuto = nullptr;
    QFrame* m_pnlManual = nullptr;
    TSolarDateEdit* m_edtFromDate = nullptr;
    TTimeBox* m_edtFromTime = nullptr;
    QLineEdit* m_edtDayNo = nullptr;
    QLineEdit* m_edtLitreNo = nullptr;
    QLineEdit* m_edtPercent = nullptr;
    QLineEdit* m_edtPercentManual = nullptr;
    QRadioButton* m_rbOpen = nullptr;
    QRadioButton* m_rbClose = nullptr;
    QRadioButton* m_rbOpenManual = nullptr;
    QRadioButton* m_rbCloseManual = nullptr;
    QPushButton* m_btnSetAuto = nullptr;
    QPushButton* m_btnSetManual = nullptr;
    QPushButton* m_btnSavePeriod = nullptr;
    QComboBox* m_cmbSendData = nullptr;
    ListWindow* m_window = nullptr;
};

// The tints of the panel of the mode in use and of the one that is not.
inline const QColor ActivePanelTint{241, 248, 242};
inline const QColor IdlePanelTint{244, 244, 244};
