/*
 * A two-field dialog: a read-only code box and a name box of at most 150 characters. It is filled
 * from the f-fields on its first show only, so a re-show after a message box keeps what was typed.
 * OK copies the boxes back into fCode and fName and posts a create request in mode 1, or an edit
 * request for any other mode. On success it shows an info box and accepts; on failure it shows the
 * server's message and stays open.
 */
#include "untOrganisationEdit.h"

#include "DialogParts.h"
#include "MSGs.h"
#include "NemoraStyle.h"
#include "OrganisationsTexts.h"
#include "untDm.h"

#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

TfrmOrganisationEdit::TfrmOrganisationEdit(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmOrganisationEdit"));

    m_edtCode = new QLineEdit(this);
    m_edtCode->setObjectName(QStringLiteral("edtCode"));
    // The code is only displayed; both paths send the value the caller put in fCode.
    m_edtCode->setReadOnly(true);
    m_edtCode->setLayoutDirection(Qt::LeftToRight);
    m_edtCode->setAlignment(Qt::AlignCenter);
    m_edtName = new QLineEdit(this);
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(150);
    m_edtName->setMinimumWidth(280);

    auto* form = new QFormLayout;
    form->addRow(NemoraStyle::Caption(this, T::CodeLabel), m_edtCode);
    form->addRow(NemoraStyle::Caption(this, T::NameLabel), m_edtName);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), T::Save, QStringLiteral("btnCancel"), T::Cancel);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    connect(m_btnOK, &QPushButton::clicked, this, &TfrmOrganisationEdit::btnOKClick);
}

void TfrmOrganisationEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;   // a second show (after a box) keeps what the user typed
        FormShow();
    }
}

void TfrmOrganisationEdit::FormShow()
{
    // The caption is chosen here, not in the constructor, because fMode is set by the caller after
    // construction.
    setWindowTitle(fMode == 1 ? T::NewUnitCaption : T::EditUnitCaption);
    m_edtCode->setText(fCode);
    m_edtName->setText(fName);
    // Focus goes to the name because it is the only box that can be typed in.
    m_edtName->setFocus();
}

void TfrmOrganisationEdit::btnOKClick()
{
    // The fields are refreshed first, so the caller can read the sent values from fCode and fName
    // after the dialog closes.
    fCode = m_edtCode->text();
    fName = m_edtName->text();
    bool aResult = false;
    QString aMessage;
    // Only mode 1 creates; every other value of fMode takes the edit path, which also sends
    // organ_id.
    if (fMode == 1) {
        Dm->CallPostMethodWithOutResult(Method::set_new_organisation, aResult, aMessage,
                                        JsonBody().add("parent_id", fParentID).add("code", fCode).add("organ_name", fName));
    } else {
        Dm->CallPostMethodWithOutResult(Method::edit_organisation, aResult, aMessage,
                                        JsonBody()
                                            .add("organ_id", fOrganisationUnitID)
                                            .add("parent_id", fParentID)
                                            .add("code", fCode)
                                            .add("organ_name", fName));
    }
    // An early return leaves the dialog open with its boxes intact, so the user can correct the
    // name and try again.
    if (!aResult) {
        ShowErrorBox(aMessage);
        return;
    }
    ShowInfoBox(fMode == 1 ? T::UnitCreated : T::ChangesSaved);
    accept();
}
