#pragma once
// The user accounts (the administrators' "کاربران"): every account from the server in its
// order, with new, edit and delete. Passwords are masked in the list; holding the eye button
// shows them.

#include <QDialog>

class ListWindow;
class ListScreen;

class TfrmAllUsers : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAllUsers(QWidget* parent = nullptr);

    ListScreen* list() const;
    // The list reloaded from the server.
    void LoadUsers();
    void btAddClick();
    void btnEditClick();
    // Refuses the main account and one's own before asking; then deletes and reloads.
    void btnDeleteClick();
    // Whether the password column shows the passwords (while the eye is held).
    bool passwordsShown() const { return m_reveal; }
    void setPasswordsShown(bool shown);

private:
    ListWindow* m_window = nullptr;
    bool m_reveal = false;
};

// The account that can never be deleted from the list.
inline const QString MainUserID = QStringLiteral("BC56F01A-D7E2-49B1-BA35-255A56D3E9D9");
