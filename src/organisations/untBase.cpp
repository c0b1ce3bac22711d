/*
 * Builds the administrators' base-data tab: a card of seven buttons laid out four to a row, above
 * a stretch. Two buttons are primary and open a dialog modally over the top-level window, one for
 * the unit tree and one for the user accounts. The other five are secondary, carry the
 * not-available tooltip and have no handler. A small table gives each button's object name,
 * caption and availability; one loop makes, places and wires them all.
 */
#include "untBase.h"

#include "ModalDialog.h"
#include "NemoraStyle.h"
#include "OrganisationsTexts.h"
#include "untAllUsers.h"
#include "untOrganisation.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = OrganisationsText;

TfrmBase::TfrmBase(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(T::BaseCaption);
    setLayoutDirection(Qt::RightToLeft);
    setProperty("screen", true);
    setAttribute(Qt::WA_StyledBackground, true);

    QFrame* card = NemoraStyle::Card(this, QStringLiteral("pnlButtons"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    // The row order here is also the grid order, so moving an entry moves its button on the card.
    const struct {
        const char* name;
        QString caption;
        bool available;
    } buttons[] = {
        {"btnAdd", T::OrganisationsButton, true},
        {"btnTransfer", T::UsersButton, true},
        {"btnSetting", T::SettingsButton, false},
        {"btnFormulas", T::FormulasButton, false},
        {"btnBillPeriods", T::BillPeriodsButton, false},
        {"btnWaterPrice", T::WaterPriceButton, false},
        {"btnFiscalYear", T::FiscalYearButton, false},
    };
    int index = 0;
    for (const auto& b : buttons) {
        QPushButton* button = NemoraStyle::Button(card, QString::fromLatin1(b.name), b.caption,
                                                  b.available ? NemoraStyle::ButtonKind::Primary
                                                              : NemoraStyle::ButtonKind::Secondary);
        button->setMinimumSize(170, 56);
        if (!b.available)
            button->setToolTip(T::NotAvailableYet);
        // Four columns per row: index 5 (the water-price button) goes to row 1, column 1. The
        // seven entries fill row 0 and three cells of row 1.
        grid->addWidget(button, index / 4, index % 4);
        ++index;
        // The handler is chosen by the object name, so a renamed table entry must be renamed here
        // too, or its button stays unwired.
        if (QLatin1String(b.name) == QLatin1String("btnAdd"))
            connect(button, &QPushButton::clicked, this, &TfrmBase::btnAddClick);
        else if (QLatin1String(b.name) == QLatin1String("btnTransfer"))
            connect(button, &QPushButton::clicked, this, &TfrmBase::btnTransferClick);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(card);
    // The stretch keeps the card at the top of the tab instead of spread over its height.
    layout->addStretch(1);
}

void TfrmBase::btnAddClick()
{
    // The setup callback is empty because the unit tree dialog needs no input from here.
    RunModal<TfrmOrganisation>(window(), [](TfrmOrganisation&) {});
}

void TfrmBase::btnTransferClick()
{
    RunModal<TfrmAllUsers>(window(), [](TfrmAllUsers&) {});
}
