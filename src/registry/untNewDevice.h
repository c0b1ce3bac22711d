#pragma once
// Registration of new meters ("معرفی دستگاه جدید"): one meter by its serial, or a run of
// consecutive serials, each optionally followed by the server's default setting. A run goes at a
// steady pace of one serial per half second without holding up the program: the counters and the
// progress bar follow every serial, the stop button ends the run after the serial in hand, and a
// run of more than a hundred serials is confirmed first. The run stops at the first serial the
// server refuses and the dialog stays open with the counters as they stand.

#include "RegisterDeviceLogic.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TSolarDateEdit;

class TfrmNewDevice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewDevice(QWidget* parent = nullptr);

    // The pause between two serials of a run.
    static constexpr int RunPaceMs = 500;
    // Runs longer than this are confirmed before they start.
    static constexpr qint64 LargeRun = 100;

    // Today's date and the single mode (runs on the first show).
    void FormShow();
    void rbOneClick();
    void rbSerriClick();
    // The rules in their order; false after showing the first that fails and focusing its box.
    bool ValidateNewDevice();
    void btnOKClick();
    // Ends a run once the serial in hand is done.
    void btnStopClick();

    // One registration; shows the server's refusal itself. True when the server accepted.
    bool RegisterNewDevice(const QString& serial, const QString& createDateEng, bool isAutoValveSetting);
    // The server's default setting for a new meter; its outcome is not shown.
    void SendDefaultDeviceSetting(const QString& serial);

    bool running() const { return m_running; }

public slots:
    // While a run goes, closing the dialog (Escape, the window's cross) stops it instead, so no
    // serial is left registered without its default setting.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildDate();
    QWidget* buildOne();
    QWidget* buildSerri();
    QWidget* buildStatus();
    void paintPanel(QWidget* panel, bool enabled);
    void startRun();
    void runStep();
    void afterPace();
    void endRun();
    void showCounters();

    TSolarDateEdit* m_edtFromDate = nullptr;
    QRadioButton* m_rbOne = nullptr;
    QRadioButton* m_rbSerri = nullptr;
    QFrame* m_pnlOne = nullptr;
    QLineEdit* m_edtSerial = nullptr;
    QToolButton* m_btnBarcode = nullptr;
    QFrame* m_pnlSerri = nullptr;
    QLineEdit* m_edtFromSerial = nullptr;
    QLineEdit* m_edtToSerial = nullptr;
    QToolButton* m_btnFromBarcode = nullptr;
    QToolButton* m_btnToBarcode = nullptr;
    QFrame* m_pnlSerriStatus = nullptr;
    QLabel* m_lblAll = nullptr;
    QLabel* m_lblSaved = nullptr;
    QLabel* m_lblRemaned = nullptr;
    QProgressBar* m_prgRun = nullptr;
    QPushButton* m_btnStop = nullptr;
    QCheckBox* m_chkIsAutoValveSetting = nullptr;
    QCheckBox* m_chkSetDefultSetting = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QTimer* m_tmrRun = nullptr;
    bool m_shown = false;

    // The run in hand.
    bool m_running = false;
    bool m_stopAsked = false;
    bool m_closeAfterStop = false;
    bool m_lastAccepted = false;
    QString m_dateEng;
    QString m_lastSerial;
    qint64 m_first = 0;
    qint64 m_next = 0;
    qint64 m_count = 0;
    qint64 m_done = 0;
};
