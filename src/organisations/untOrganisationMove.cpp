/*
 * Collects two units for a move: each row has a read-only box and a pick button that calls
 * SelectOrganisation. The chosen unit's ID and code go into the f-fields, and its name goes into
 * the box. OK only accepts the dialog; nothing is sent from here. Cancel comes from the shared
 * button row.
 */
#include "untOrganisationMove.h"

#include "DialogParts.h"
#include "NemoraStyle.h"
#include "OrganisationsTexts.h"
#include "untOrganisationSelect.h"

#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

TfrmOrganisationMove::TfrmOrganisationMove(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmOrganisationMove"), T::MoveCaption);

    // The same read-only box, 260 wide, is made for both rows. Typing is blocked, so a box can
    // change only through its pick button.
    auto readOnlyBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setMinimumWidth(260);
        return box;
    };
    m_edtFromPart = readOnlyBox("edtFromPart");
    m_edtToPart = readOnlyBox("edtToPart");
    QToolButton* from = NemoraStyle::GlyphButton(this, QStringLiteral("btnSelectFromPart"), NemoraGlyph::Pick, T::SelectCaption);
    QToolButton* to = NemoraStyle::GlyphButton(this, QStringLiteral("btnSelectToPart"), NemoraGlyph::Pick, T::SelectCaption);

    auto* grid = new QGridLayout;
    grid->addWidget(NemoraStyle::Caption(this, T::MoveFromLabel), 0, 0);
    grid->addWidget(m_edtFromPart, 0, 1);
    grid->addWidget(from, 0, 2);
    grid->addWidget(NemoraStyle::Caption(this, T::MoveToLabel), 1, 0);
    grid->addWidget(m_edtToPart, 1, 1);
    grid->addWidget(to, 1, 2);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("btnOK"), T::Save, QStringLiteral("btnCancel"), T::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);

    connect(from, &QToolButton::clicked, this, &TfrmOrganisationMove::btnSelectFromPartClick);
    connect(to, &QToolButton::clicked, this, &TfrmOrganisationMove::btnSelectToPartClick);
    // OK closes the dialog with the accepted result and sends no request.
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmOrganisationMove::btnSelectFromPartClick()
{
    // A picker closed without a choice gives empty texts. These overwrite any earlier pick and
    // clear the box.
    const OrganisationChoice unit = SelectOrganisation(this);
    fFromID = unit.ID;
    fFromCode = unit.Code;
    m_edtFromPart->setText(unit.Name);
}

void TfrmOrganisationMove::btnSelectToPartClick()
{
    const OrganisationChoice unit = SelectOrganisation(this);
    fToID = unit.ID;
    fToCode = unit.Code;
    m_edtToPart->setText(unit.Name);
}
