#pragma once
// The owner's data of one meter: contract number, company, plot, national code, private code,
// mobile, telephone and address. The caller fills the f-fields, shows the dialog and reloads
// its list when it closes with the OK result, which happens exactly when the server accepted.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class TfrmEditContractNo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditContractNo(QWidget* parent = nullptr);

    QString fSerialNumber;
    QString fContractNo;
    QString fCompany;
    QString fNationalNo;
    QString fMobile;
    QString fPrivateCode;
    QString fPartNo;
    QString fTell;
    QString fAddress;

    // The serial and the boxes from the fields (runs on the first show).
    void FormShow();
    // Sends the boxes as they stand; closes with the OK result when the server accepted.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Box {
        QLineEdit* edit;
        QString TfrmEditContractNo::*field;
        int limit;
    };
    QLineEdit* addBox(const char* name, QString TfrmEditContractNo::*field, int limit, bool digitsOnly);

    QLabel* m_lblSerial = nullptr;
    QList<Box> m_boxes;
    bool m_shown = false;
};
