/*
 * The edit form for an existing account. It builds on the shared user dialog, passing true to its
 * constructor, and adds an active/inactive radio pair as an extra form row. The caller fills the
 * f-fields first; the first show copies them into the boxes. The three overrides give the request
 * name, the body built from the boxes and the success text.
 */
#include "untEditUser.h"

#include "NemoraStyle.h"
#include "OrganisationsTexts.h"

#include <QLabel>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace T = OrganisationsText;

TfrmEditUser::TfrmEditUser(QWidget* parent) : TfrmUserDialog(parent, true)
{
    setObjectName(QStringLiteral("TfrmEditUser"));
    m_rbActive = new QRadioButton(T::Active, this);
    m_rbActive->setObjectName(QStringLiteral("rbActive"));
    m_rbDeActive = new QRadioButton(T::Inactive, this);
    m_rbDeActive->setObjectName(QStringLiteral("rbDeActive"));
    // The group keeps exactly one of the two states checked once FormShow has checked one.
    auto* group = new QButtonGroup(this);
    group->addButton(m_rbActive);
    group->addButton(m_rbDeActive);
    auto* state = new QHBoxLayout;
    state->addWidget(m_rbActive);
    state->addWidget(m_rbDeActive);
    state->addStretch(1);
    form()->addRow(NemoraStyle::Caption(this, T::UserStateLabel), state);
}

void TfrmEditUser::showEvent(QShowEvent* event)
{
    TfrmUserDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps what the user typed
        FormShow();
    }
}

void TfrmEditUser::FormShow()
{
    m_edtUserName->setText(fUserName);
    m_edtPassword->setText(fPassword);
    m_edtOrganName->setText(fOrganName);
    // Starting the selected unit at the account's own unit means a save without picking a new unit
    // sends the unit the account already had.
    fOrganSelectedID = fOrganID;
    (fActive ? m_rbActive : m_rbDeActive)->setChecked(true);
}

QString TfrmEditUser::saveMethod() const
{
    return Method::edit_user;
}

JsonBody TfrmEditUser::saveBody() const
{
    // The body is read from the boxes at save time, so any edits made after FormShow are what gets
    // sent. user_id names the account being changed.
    return JsonBody()
        .add("user_name", m_edtUserName->text())
        .add("password", m_edtPassword->text())
        .add("organisation_id", fOrganSelectedID)
        .add("activated", m_rbActive->isChecked())
        .add("user_id", fUserID);
}

QString TfrmEditUser::savedText() const
{
    return T::ChangesSaved;
}
