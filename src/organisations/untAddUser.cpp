/*
 * Gives the shared user dialog its new-user request: set_new_user with the name, the password and
 * the chosen unit ID, and the creation message.
 */
#include "untAddUser.h"

#include "OrganisationsTexts.h"

#include <QLineEdit>

// false: the password is not masked.
TfrmAddUser::TfrmAddUser(QWidget* parent) : TfrmUserDialog(parent, false)
{
    setObjectName(QStringLiteral("TfrmAddUser"));
}

QString TfrmAddUser::saveMethod() const
{
    return Method::set_new_user;
}

JsonBody TfrmAddUser::saveBody() const
{
    return JsonBody()
        .add("user_name", m_edtUserName->text())
        .add("password", m_edtPassword->text())
        .add("organisation_id", fOrganSelectedID);
}

QString TfrmAddUser::savedText() const
{
    return OrganisationsText::UserCreated;
}
