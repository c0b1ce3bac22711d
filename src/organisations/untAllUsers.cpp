/*
 * A dialog listing every user account from get_all_users. Its toolbar buttons add, edit and delete
 * accounts, and an eye button shows passwords only while held. Adding or editing reloads the list
 * when the dialog reports success; deleting reloads it after the server answers, whatever the
 * answer.
 */
#include "untAllUsers.h"

#include "DialogParts.h"
#include "ListWindow.h"
#include "MSGs.h"
#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "OrganisationsTexts.h"
#include "untAddUser.h"
#include "untDm.h"
#include "untEditUser.h"
#include "untGlobals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

TfrmAllUsers::TfrmAllUsers(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmAllUsers"), T::UsersCaption);

    ListScreenConfig config;
    config.mode = ListMode::TableOnly;
    // Column numbers, not field order, set the grid order: the unit name comes first, and the
    // login count (6) comes before the last login date and time (7, 8). UserID and OrganisationID
    // get no column but stay in the rows for editing and deleting.
    config.fields = ListFields{{
        ListField::Text("UserID", 38).title(T::UserIDTitle).key("UserID"),
        ListField::Text("UserName", 50).title(T::UserNameTitle).column(1).key("UserName"),
        ListField::Text("Password", 20).title(T::PasswordTitle).column(2).key("Password").display([this](const RowView& row) {
            // Read at paint time, so setting m_reveal and repainting is enough; the mask is the
            // same six bullets for any password.
            return m_reveal ? row.text(QStringLiteral("Password")) : T::PasswordMask;
        }),
        ListField::Text("OrganisationID", 38).title(T::OrganisationIDTitle).key("OrganisationID"),
        ListField::Boolean("Activated").title(T::ActivatedTitle).column(3).key("Activated"),
        ListField::Text("CreateDate", 10).title(T::CreateDateTitle).column(4).key("CreateDate"),
        ListField::Text("CreateTime", 10).title(T::CreateTimeTitle).column(5).key("CreateTime"),
        ListField::Text("LastLoginDate", 10).title(T::LastLoginDateTitle).column(7).key("LastLoginDate"),
        ListField::Text("LastLoginTime", 10).title(T::LastLoginTimeTitle).column(8).key("LastLoginTime"),
        ListField::Text("LoginCount", 20).title(T::LoginCountTitle).column(6).key("LoginCount"),
        ListField::Text("OrganName", 150).title(T::OrganNameTitle).column(0).key("OrganName"),
    }};
    config.request = {Method::get_all_users, true, {}};
    config.firstLoadDelayMs = 100;
    config.showRowCount = false;

    ListWindowParts parts;
    parts.refreshCaption = T::Refresh;
    m_window = new ListWindow(std::move(config), parts, this);
    m_window->grd()->setSortMarkersEnabled(false);   // the server's order stays

    QPushButton* add = NemoraStyle::Button(this, QStringLiteral("btAdd"), T::NewUser);
    QPushButton* edit = NemoraStyle::Button(this, QStringLiteral("btnEdit"), T::Edit);
    QPushButton* remove = NemoraStyle::Button(this, QStringLiteral("btnDelete"), T::Delete);
    QToolButton* reveal =
        NemoraStyle::GlyphButton(this, QStringLiteral("btnShowPasswords"), NemoraGlyph::Eye, T::ShowPasswords);
    // Toolbar order: add, edit, delete, reveal, then a stretch.
    for (QWidget* w : std::initializer_list<QWidget*>{add, edit, remove, reveal})
        m_window->toolbar()->addWidget(w);
    m_window->toolbar()->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_window);
    // This is only the starting size; unlike the error dialog, this one is not fixed.
    resize(1100, 560);

    connect(add, &QPushButton::clicked, this, &TfrmAllUsers::btAddClick);
    connect(edit, &QPushButton::clicked, this, &TfrmAllUsers::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &TfrmAllUsers::btnDeleteClick);
    connect(reveal, &QToolButton::pressed, this, [this] { setPasswordsShown(true); });
    connect(reveal, &QToolButton::released, this, [this] { setPasswordsShown(false); });
}

ListScreen* TfrmAllUsers::list() const
{
    return m_window->list();
}

// Only the viewport is repainted, with no reload, so the display function runs again on the rows
// already loaded.
void TfrmAllUsers::setPasswordsShown(bool shown)
{
    m_reveal = shown;
    m_window->grd()->viewport()->update();
}

void TfrmAllUsers::LoadUsers()
{
    list()->btnRefreshClick();
}

void TfrmAllUsers::btAddClick()
{
    // The new-user dialog needs no setup; the list reloads only when RunModal reports a save.
    if (RunModal<TfrmAddUser>(this, [](TfrmAddUser&) {}))
        LoadUsers();
}

void TfrmAllUsers::btnEditClick()
{
    ListScreen* users = list();
    // The setup copies the current row's values into the dialog's fields before it runs.
    const bool saved = RunModal<TfrmEditUser>(this, [users](TfrmEditUser& dialog) {
        dialog.fUserID = users->currentText(QStringLiteral("UserID"));
        dialog.fOrganID = users->currentText(QStringLiteral("OrganisationID"));
        dialog.fUserName = users->currentText(QStringLiteral("UserName"));
        dialog.fPassword = users->currentText(QStringLiteral("Password"));
        // boolean is read only with a valid current row; otherwise the account starts inactive.
        dialog.fActive = users->currentRow().isValid() && users->currentRow().boolean(QStringLiteral("Activated"));
        dialog.fOrganName = users->currentText(QStringLiteral("OrganName"));
    });
    if (saved)
        LoadUsers();
}

void TfrmAllUsers::btnDeleteClick()
{
    const QString userID = list()->currentText(QStringLiteral("UserID"));
    // An empty ID ends here without any message.
    if (userID.isEmpty())
        return;   // no account to delete
    // The refusals come first, main account and then own account, so neither reaches the confirm
    // box or the server.
    if (userID == MainUserID) {
        ShowErrorBox(T::MainUserNotDeletable);
        return;
    }
    if (userID == CurrentUser.UserID) {
        ShowErrorBox(T::OwnUserNotDeletable);
        return;
    }
    if (!ShowConfirmBox(T::ConfirmDeleteUser))
        return;
    bool aResult = false;
    QString aMessage;
    Dm->CallPostMethodWithOutResult(Method::delete_user, aResult, aMessage, JsonBody().add("user_id", userID));
    // A refused delete says why: otherwise the account would just stay in the list unexplained.
    if (!aResult)
        ShowErrorBox(aMessage);
    // Reloads whether the delete was accepted or refused.
    LoadUsers();
}
