#pragma once
// What the new-user and edit-user dialogs share: the user name, password and unit boxes with
// the unit picker, the validation, and the save that closes on the server's acceptance. Each
// dialog adds its own request (and the edit dialog its state buttons).

#include "untDm.h"

#include <QDialog>
#include <QString>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The first rule a user's input breaks, in the dialogs' order; empty when it passes.
struct UserValidation {
    QString message;        // the error box's text
    QString focus;          // the box that gets the focus
    bool ok() const { return message.isEmpty(); }
};
UserValidation CheckUserInput(const QString& organSelectedID, const QString& organName, const QString& userName,
                              const QString& password);

class TfrmUserDialog : public QDialog {
    Q_OBJECT
public:
    QString fOrganSelectedID;   // the unit chosen for the user

    // The unit picker: its ID into fOrganSelectedID and its name into edtOrganName (a cancelled
    // choice empties both).
    void btnReceptionClick();
    // The rules in order; on the first one broken: the error box, the focus, false.
    bool ValidateUser();
    // Validates, sends, and closes with the OK result when the server accepted.
    void btnOKClick();

protected:
    explicit TfrmUserDialog(QWidget* parent, bool maskPassword);
    // The request of the dialog: the method and its body.
    virtual QString saveMethod() const = 0;
    virtual JsonBody saveBody() const = 0;
    virtual QString savedText() const = 0;

    QFormLayout* form() const { return m_form; }
    QLineEdit* m_edtUserName = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    QLineEdit* m_edtOrganName = nullptr;

private:
    QFormLayout* m_form = nullptr;
};
