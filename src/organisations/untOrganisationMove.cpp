#include "untOrganisationMove.h"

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
    setObjectName(QStringLiteral("TfrmOrganisationMove"));
    setWindowTitle(T::MoveCaption);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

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

    QPushButton* ok = NemoraStyle::Button(this, QStringLiteral("btnOK"), T::Save, NemoraStyle::ButtonKind::Primary);
    QPushButton* cancel = NemoraStyle::Button(this, QStringLiteral("btnCancel"), T::Cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(from, &QToolButton::clicked, this, &TfrmOrganisationMove::btnSelectFromPartClick);
    connect(to, &QToolButton::clicked, this, &TfrmOrganisationMove::btnSelectToPartClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOrganisationMove::btnSelectFromPartClick()
{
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
