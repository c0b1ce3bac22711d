#pragma once
// Deployment of a meter ("استقرار و نصب دستگاه"): its start-up date, the operating unit that
// will run it, the connection type, the location and the subscriber's and owner's data. Sent
// with "set_transfer_device"; closes with the OK result only when the server accepted it, and
// keeps every box as typed when it did not.

#include "RegisterDeviceLogic.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TSolarDateEdit;

class TfrmSetTransferDevice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetTransferDevice(QWidget* parent = nullptr);

    // Given by the caller before the dialog is shown.
    QString fSerialNumber;
    TransferDeviceInfo fInputData;
    // The unit chosen (at first the meter's own).
    QString fOrganSelectedID;

    // The controls from the fields (runs on the first show).
    void FormShow();
    // The unit button: SelectOrganisation; a cancelled choice empties the unit.
    void btnOrganClick();
    void btnOKClick();
    // The deployment record the dialog would send (the start-up date converted).
    TransferDeviceInfo collect() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* box(const char* name, int maxLength, bool digitsOnly = false);
    QWidget* buildMeter();
    QWidget* buildSubscriber();

    QLabel* m_lblSerial = nullptr;
    TSolarDateEdit* m_edtFromDate = nullptr;
    QLineEdit* m_edtFileNumber = nullptr;
    QLineEdit* m_edtLongitude = nullptr;
    QLineEdit* m_edtLatitude = nullptr;
    QLineEdit* m_edtOrganName = nullptr;
    QComboBox* m_cmbType = nullptr;
    QLineEdit* m_edtSim = nullptr;
    QLineEdit* m_edtCustommerName = nullptr;
    QLineEdit* m_edtCustommerPhon = nullptr;
    QLineEdit* m_edtCustommerAddress = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QLineEdit* m_edtContractNo = nullptr;
    QLineEdit* m_edtPartNo = nullptr;
    QLineEdit* m_edtCompany = nullptr;
    QLineEdit* m_edtNationalNo = nullptr;
    QLineEdit* m_edtMobile = nullptr;
    QLineEdit* m_edtPrivateCode = nullptr;
    bool m_shown = false;
};
