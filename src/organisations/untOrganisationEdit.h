#pragma once
// The dialog that names a new sub-unit (mode 1) or renames a unit (mode 2) and saves it. The
// caller fills the f-fields before showing it; it closes with the OK result once the server
// accepted the change, and stays open with the input intact when it refused.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TfrmOrganisationEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrganisationEdit(QWidget* parent = nullptr);

    int fMode = 1;                   // 1 new sub-unit, 2 edit
    QString fOrganisationUnitID;     // the unit (edit only)
    QString fParentID;
    QString fCode;                   // generated (new) or kept (edit); never typed
    QString fName;

    // Caption, boxes and focus from the fields (runs on show).
    void FormShow();
    // Sends the unit and closes on success.
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edtCode = nullptr;
    QLineEdit* m_edtName = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_shown = false;
};
