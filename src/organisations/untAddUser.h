#pragma once
// A new user account: name, password (shown as typed) and unit.

#include "UserDialog.h"

class TfrmAddUser : public TfrmUserDialog {
    Q_OBJECT
public:
    explicit TfrmAddUser(QWidget* parent = nullptr);

protected:
    QString saveMethod() const override;
    JsonBody saveBody() const override;
    QString savedText() const override;
};
