#pragma once
// A meter's device type: whether it takes automatic valve schedules. Sent with
// "set_device_type"; closes with the OK result only when the server accepted it.

#include <QDialog>
#include <QString>

class QLabel;
class QRadioButton;

class TfrmDeviceType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeviceType(QWidget* parent = nullptr);

    // Given by the caller before the dialog is shown.
    QString fSerialNumber;
    bool fIsAutoValveSetting = false;

    // The controls from the fields (runs on the first show).
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_lblSerial = nullptr;
    QRadioButton* m_rdoAutoValve = nullptr;
    QRadioButton* m_rdoNoAutoValve = nullptr;
    bool m_shown = false;
};
