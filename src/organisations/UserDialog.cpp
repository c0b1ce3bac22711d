/*
 * Shared base of the user dialogs. It lays out the name, password and unit boxes. On OK it runs
 * CheckUserInput, posts the subclass's saveMethod with its saveBody through Dm, and on the
 * server's acceptance shows savedText and accepts. The unit is set only through the picker, which
 * fills fOrganSelectedID and the read-only name box together.
 */
#include "UserDialog.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "OrganisationsTexts.h"
#include "untOrganisationSelect.h"

#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

namespace {
constexpr int MinimumLength = 6;   // a name or password of exactly 6 characters passes
}

// The checks run unit, then name, then password, and the first failure wins: with no unit and a
// 3-character name, the result is NoOrganChosen with focus edtOrganName. The focus values are the
// object names the constructor gives the boxes.
UserValidation CheckUserInput(const QString& organSelectedID, const QString& organName, const QString& userName,
                              const QString& password)
{
    // Either part missing fails, so a name without an ID does not pass.
    if (organSelectedID.isEmpty() || organName.isEmpty())
        return {T::NoOrganChosen, QStringLiteral("edtOrganName")};
    if (userName.size() < MinimumLength)
        return {T::UserNameTooShort, QStringLiteral("edtUserName")};
    if (password.size() < MinimumLength)
        return {T::PasswordTooShort, QStringLiteral("edtPassword")};
    return {};
}

TfrmUserDialog::TfrmUserDialog(QWidget* parent, bool maskPassword) : QDialog(parent)
{
    // The object name is left empty here; TfrmAddUser sets its own.
    SetUpDialog(this, QString(), T::UserDialogCaption);

    m_edtUserName = new QLineEdit(this);
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_edtUserName->setMaxLength(50);
    m_edtUserName->setMinimumWidth(260);
    m_edtPassword = new QLineEdit(this);
    m_edtPassword->setObjectName(QStringLiteral("edtPassword"));
    m_edtPassword->setMaxLength(20);
    m_edtOrganName = new QLineEdit(this);
    m_edtOrganName->setObjectName(QStringLiteral("edtOrganName"));
    // Read-only: only btnReceptionClick writes it, which keeps the name in step with
    // fOrganSelectedID.
    m_edtOrganName->setReadOnly(true);
    QToolButton* reception =
        NemoraStyle::GlyphButton(this, QStringLiteral("btnReception"), NemoraGlyph::Pick, T::SelectCaption);

    auto* password = new QHBoxLayout;
    password->setSpacing(4);
    password->addWidget(m_edtPassword, 1);
    if (maskPassword) {
        // Masked for anyone passing by; held down, the button shows it to the administrator.
        m_edtPassword->setEchoMode(QLineEdit::Password);
        QToolButton* reveal =
            NemoraStyle::GlyphButton(this, QStringLiteral("btnShowPassword"), NemoraGlyph::Eye, T::ShowPasswords);
        // No focus, so pressing the eye leaves the caret in the password box.
        reveal->setFocusPolicy(Qt::NoFocus);
        password->addWidget(reveal);
        // The password is shown only while the button is held; releasing it masks the password
        // again.
        connect(reveal, &QToolButton::pressed, this, [this] { m_edtPassword->setEchoMode(QLineEdit::Normal); });
        connect(reveal, &QToolButton::released, this, [this] { m_edtPassword->setEchoMode(QLineEdit::Password); });
    }
    auto* organ = new QHBoxLayout;
    organ->setSpacing(4);
    organ->addWidget(m_edtOrganName, 1);
    organ->addWidget(reception);

    m_form = new QFormLayout;
    m_form->addRow(NemoraStyle::Caption(this, T::UserNameLabel), m_edtUserName);
    m_form->addRow(NemoraStyle::Caption(this, T::PasswordLabel), password);
    m_form->addRow(NemoraStyle::Caption(this, T::OrganNameLabel), organ);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), T::Save, QStringLiteral("btnCancel"), T::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addLayout(m_form);
    layout->addLayout(buttons.row);

    connect(reception, &QToolButton::clicked, this, &TfrmUserDialog::btnReceptionClick);
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmUserDialog::btnOKClick);
}

void TfrmUserDialog::btnReceptionClick()
{
    const OrganisationChoice unit = SelectOrganisation(this);
    fOrganSelectedID = unit.ID;
    m_edtOrganName->setText(unit.Name);
}

// findChild looks the box up by the object name CheckUserInput returned; a name with no match only
// skips the focus.
bool TfrmUserDialog::ValidateUser()
{
    const UserValidation check =
        CheckUserInput(fOrganSelectedID, m_edtOrganName->text(), m_edtUserName->text(), m_edtPassword->text());
    if (check.ok())
        return true;
    ShowErrorBox(check.message);
    if (auto* box = findChild<QLineEdit*>(check.focus))
        box->setFocus();
    return false;
}

void TfrmUserDialog::btnOKClick()
{
    if (!ValidateUser())
        return;
    bool aResult = false;
    QString aMessage;
    // saveMethod and saveBody are pure virtual and called only here, after construction, so the
    // subclass's versions run.
    Dm->CallPostMethodWithOutResult(saveMethod(), aResult, aMessage, saveBody());
    if (!aResult) {
        ShowErrorBox(aMessage);   // the input stays for another try
        return;
    }
    ShowInfoBox(savedText());
    accept();
}
