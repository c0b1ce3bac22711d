/*
 * Builds the period card: a rounded panel with one exclusive group of preset radio buttons and two
 * captioned Solar date pickers, on one row or, with Rows::Two, on two rows. The constructor fills
 * the public fields (card, presets, pickers and two empty layouts), so the screen wires the
 * presets' clicks and adds its own controls after construction. preset() finds a preset by the
 * objectName it was given in the list.
 */
#include "PeriodCard.h"

#include "NemoraStyle.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

PeriodCard::PeriodCard(QWidget* owner, std::initializer_list<PeriodPreset> presetList, int checked,
                       const QString& fromCaption, const QString& toCaption, Rows rows)
{
    card = NemoraStyle::Card(owner, QStringLiteral("pnlPeriod"));
    auto* group = new QButtonGroup(card);
    for (const PeriodPreset& p : presetList) {
        auto* button = new QRadioButton(p.caption, card);
        button->setObjectName(QLatin1String(p.name));
        group->addButton(button);
        presets.append(button);
    }
    // An index outside the list, such as -1, leaves every preset unchecked.
    if (checked >= 0 && checked < presets.size())
        presets.at(checked)->setChecked(true);

    fromDate = new TSolarDateEdit(card);
    fromDate->setObjectName(QStringLiteral("edtFromDate"));
    toDate = new TSolarDateEdit(card);
    toDate->setObjectName(QStringLiteral("edtToDate"));

    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(8);
    for (QRadioButton* button : presets)
        presetRow->addWidget(button);
    afterPresets = new QHBoxLayout;
    afterPresets->setSpacing(8);
    presetRow->addLayout(afterPresets);

    // With one row the dates continue the preset row after a 12-pixel gap. With two rows they get
    // a row of their own, added below the presets at the end.
    auto* dateRow = rows == Rows::One ? presetRow : new QHBoxLayout;
    if (rows == Rows::One)
        dateRow->addSpacing(12);
    dateRow->setSpacing(8);
    dateRow->addWidget(NemoraStyle::Caption(card, fromCaption, QStringLiteral("lblFromDate")));
    dateRow->addWidget(fromDate);
    dateRow->addSpacing(8);
    dateRow->addWidget(NemoraStyle::Caption(card, toCaption, QStringLiteral("lblToDate")));
    dateRow->addWidget(toDate);
    afterDates = new QHBoxLayout;
    afterDates->setSpacing(8);
    dateRow->addSpacing(12);
    dateRow->addLayout(afterDates);
    dateRow->addStretch(1);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(4);
    layout->addLayout(presetRow);
    if (rows == Rows::Two) {
        // The preset row gets its stretch only here. With one row it is the same layout as the
        // date row, which already ends in a stretch.
        presetRow->addStretch(1);
        layout->addLayout(dateRow);
    }
}

QRadioButton* PeriodCard::preset(const char* name) const
{
    for (QRadioButton* button : presets)
        if (button->objectName() == QLatin1String(name))
            return button;
    // An unknown name stops a debug build with the name in the message. A release build returns
    // null.
    Q_ASSERT_X(false, "PeriodCard::preset", name);
    return nullptr;
}
