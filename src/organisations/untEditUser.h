#pragma once
// An existing user account: its name, password (masked, shown while the eye is held), unit and
// whether it may log in.

#include "UserDialog.h"

class QRadioButton;

class TfrmEditUser : public TfrmUserDialog {
    Q_OBJECT
public:
    explicit TfrmEditUser(QWidget* parent = nullptr);

    QString fUserID;
    QString fOrganID;
    QString fUserName;
    QString fPassword;
    bool fActive = false;
    QString fOrganName;

    // The boxes from the fields (runs on show).
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    QString saveMethod() const override;
    JsonBody saveBody() const override;
    QString savedText() const override;

private:
    QRadioButton* m_rbActive = nullptr;
    QRadioButton* m_rbDeActive = nullptr;
    bool m_shown = false;
};
