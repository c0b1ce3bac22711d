#include "untLogin.h"

#include "LoginTexts.h"

#include "MSGs.h"
#include "untDm.h"
#include "untGlobals.h"
#include "NemoraArt.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Names of the remembered login in the parameter store.
const QByteArray ParamSaved = "Saved";
const QByteArray ParamUserName = "UserName";
const QByteArray ParamPassword = "Password";

// A remembered value shorter than this is not put back into its box.
constexpr int MinRestoredLength = 3;

// The administrator's organisation code; compared as exact text.
const QString AdminCode = QStringLiteral("01");

// Loads one remembered value as text; an unreadable value raises out of the store.
QString loadText(const QByteArray& name)
{
    QByteArray value;
    LoadParam(name, value);
    return QString::fromUtf8(value);
}
}  // namespace

TfrmLogin::TfrmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(LoginText::FormCaption);
    setLayoutDirection(Qt::RightToLeft);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlLoginHeader"));
    header->setFixedHeight(84);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(24, 10, 24, 10);
    auto* logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("imgLoginLogo"));
    logo->setPixmap(NemoraLogoPixmap(56));
    auto* title = new QLabel(QStringLiteral("Nemora"), header);
    title->setObjectName(QStringLiteral("lblLoginTitle"));
    headerLayout->addWidget(logo);
    headerLayout->addWidget(title);
    headerLayout->addStretch();

    m_Label1 = new QLabel(LoginText::Label1, this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_edtUserName = new QLineEdit(this);
    m_edtUserName->setObjectName(QStringLiteral("edtUserName"));
    m_Label2 = new QLabel(LoginText::Label2, this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_edtPass = new QLineEdit(this);
    m_edtPass->setObjectName(QStringLiteral("edtPass"));
    m_edtPass->setEchoMode(QLineEdit::Password);
    for (QLineEdit* box : {m_edtUserName, m_edtPass}) {
        // User names and passwords are Latin text: typed left to right, centred.
        box->setLayoutDirection(Qt::LeftToRight);
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumWidth(220);
    }
    m_Label1->setBuddy(m_edtUserName);
    m_Label2->setBuddy(m_edtPass);

    m_AdvSmoothButton4 = new QPushButton(this);
    m_AdvSmoothButton4->setObjectName(QStringLiteral("AdvSmoothButton4"));
    m_AdvSmoothButton4->setIcon(QIcon(NemoraGlyphPixmap(NemoraGlyph::Eye, 40)));
    m_AdvSmoothButton4->setIconSize(QSize(20, 20));
    m_AdvSmoothButton4->setFixedSize(34, 32);
    m_AdvSmoothButton4->setFocusPolicy(Qt::NoFocus);
    m_AdvSmoothButton4->setAutoDefault(false);

    m_chkSaved = new QCheckBox(LoginText::chkSaved, this);
    m_chkSaved->setObjectName(QStringLiteral("chkSaved"));

    m_btnOk = new QPushButton(LoginText::btnOk, this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancle = new QPushButton(LoginText::btnCancle, this);
    m_btnCancle->setObjectName(QStringLiteral("btnCancle"));
    // Enter is handled by the text boxes themselves; a default button would log in twice.
    m_btnOk->setAutoDefault(false);
    m_btnCancle->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);
    form->addWidget(m_Label1, 0, 0);
    form->addWidget(m_edtUserName, 0, 1);
    form->addWidget(m_Label2, 1, 0);
    form->addWidget(m_edtPass, 1, 1);
    form->addWidget(m_AdvSmoothButton4, 1, 2);
    form->addWidget(m_chkSaved, 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancle);
    buttons->addStretch();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(28, 22, 28, 22);
    body->setSpacing(18);
    body->addLayout(form);
    body->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(header);
    root->addLayout(body);
    root->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_edtUserName, m_edtPass);
    setTabOrder(m_edtPass, m_chkSaved);
    setTabOrder(m_chkSaved, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancle);

    connect(m_edtUserName, &QLineEdit::returnPressed, this, &TfrmLogin::btnOkClick);
    connect(m_edtPass, &QLineEdit::returnPressed, this, &TfrmLogin::btnOkClick);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);
    connect(m_btnCancle, &QPushButton::clicked, this, &TfrmLogin::btnCancleClick);
    connect(m_AdvSmoothButton4, &QPushButton::pressed, this, [this] { m_edtPass->setEchoMode(QLineEdit::Normal); });
    connect(m_AdvSmoothButton4, &QPushButton::released, this,
            [this] { m_edtPass->setEchoMode(QLineEdit::Password); });
    adjustSize();   // the final size is known before the first show, so centring uses it
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmLogin::FormShow()
{
    m_chkSaved->setChecked(false);
    m_edtUserName->setFocus(Qt::OtherFocusReason);
    try {
        if (loadText(ParamSaved) == BoolText(true))
            m_chkSaved->setChecked(true);
    } catch (const std::exception&) {
        return;
    }
    if (!m_chkSaved->isChecked())
        return;
    try {
        const QString userName = loadText(ParamUserName);
        if (userName.size() >= MinRestoredLength)
            m_edtUserName->setText(userName);
        else
            m_edtUserName->setFocus(Qt::OtherFocusReason);
        const QString password = loadText(ParamPassword);
        if (password.size() >= MinRestoredLength)
            m_edtPass->setText(password);
        else
            m_edtPass->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception&) {
        // A damaged remembered value just stays out of its box.
    }
}

void TfrmLogin::btnOkClick()
{
    if (!LoginRequest()) {
        m_edtPass->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Remembering the login is a convenience: a store that cannot be written must not keep the
    // user out, only be reported.
    try {
        storeLogin();
    } catch (const ParamStoreError& error) {
        ShowErrorBox(LoginText::RememberFailed + QStringLiteral("\r\n") + QString::fromStdString(error.what()));
    }
    ShowCurrentUser();
    accept();
}

bool TfrmLogin::LoginRequest()
{
    bool aResult = false;
    QString aMessage;
    const JsonBody body = JsonBody().add(QStringLiteral("user_name"), m_edtUserName->text())
                              .add(QStringLiteral("password"), m_edtPass->text());
    // Start-up creates the gateway; without it the login fails like a call that was refused.
    std::optional<QJsonArray> rows;
    if (Dm)
        rows = Dm->CallPostMethod(Method::user_login, aResult, aMessage, body);
    else
        aMessage = GatewayText::NoGateway;
    if (aResult && rows && !rows->isEmpty()) {
        // Read into a copy so that a malformed row leaves the previous user whole; walking from
        // the last row to the first leaves the first row's values.
        TCurrentUser user;
        for (qsizetype i = rows->size() - 1; i >= 0; --i) {
            const QJsonValue row = rows->at(i);
            user.UserID = ReadJsonField::AsString(row, QStringLiteral("UserID"));
            user.UserName = ReadJsonField::AsString(row, QStringLiteral("UserName"));
            user.loginCount = ReadJsonField::AsString(row, QStringLiteral("loginCount"));
            user.Code = ReadJsonField::AsString(row, QStringLiteral("Code"));
            user.OrganName = ReadJsonField::AsString(row, QStringLiteral("OrganName"));
            user.OrganID = ReadJsonField::AsString(row, QStringLiteral("OrganID"));
            user.IsAdmin = user.Code == AdminCode;
        }
        CurrentUser = user;
        return true;
    }
    ShowErrorBox(aMessage);
    return false;
}

void TfrmLogin::storeLogin()
{
    // A user who unticks the box expects no password on disk, so the remembered values of an
    // earlier login go too; "Saved" is still written, so the next show starts empty.
    const bool remember = m_chkSaved->isChecked();
    SaveParam(ParamSaved, BoolText(remember).toUtf8(), true);
    SaveParam(ParamUserName, remember ? m_edtUserName->text().toUtf8() : QByteArray(), remember);
    SaveParam(ParamPassword, remember ? m_edtPass->text().toUtf8() : QByteArray(), remember);
}

void TfrmLogin::ShowCurrentUser()
{
    emit currentUserChanged();
}

void TfrmLogin::btnCancleClick()
{
    reject();
}
