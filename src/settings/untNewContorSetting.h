#pragma once
// A new manual setting for one meter: open or close its valve, its opening percentage, its
// send interval and whether the setting goes to the meter right after its next report. Sent
// with "set_new_device_setting"; the dialog closes with the OK result only when the server
// accepted it, and keeps every choice when it did not, so the operator can try again.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSpinButton;

class TfrmNewContorSetting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewContorSetting(QWidget* parent = nullptr);

    // Given by the caller before the dialog is shown.
    QString fSerialNumber;
    bool fOpened = false;
    int fOpenPercent = 0;
    int fDataTime = 0;
    bool fSended = false;
    // The valve choice in the dialog: true = open. fDataTime and fOpenPercent take the values
    // sent when the operator confirms.
    bool fSolenoid = false;

    // The controls from the fields (runs on the first show).
    void FormShow();
    void rbOpenClick();
    void rbCloseClick();
    // A double click on the picture shown turns the choice over.
    void imgDblClick();
    void edtPercentExit();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    // Checks the serial, sends, and closes with the OK result when the server accepted.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValve();
    void spin(bool up);
    QLineEdit* m_edtSerial = nullptr;
    QRadioButton* m_rbOpen = nullptr;
    QRadioButton* m_rbClose = nullptr;
    QLabel* m_imgOpen = nullptr;
    QLabel* m_imgClose = nullptr;
    QComboBox* m_cmbSendData = nullptr;
    QLineEdit* m_edtPercent = nullptr;
    TSpinButton* m_spin = nullptr;
    QCheckBox* m_chkSended = nullptr;
    QPushButton* m_btnOK = nullptr;
    bool m_shown = false;
};
