#pragma once
// The period card of the screens with a date range: preset radio buttons (one group, one of them
// checked) and the two Solar date pickers `edtFromDate` and `edtToDate` after their captions
// `lblFromDate` and `lblToDate`. The screen connects the presets' clicks to its own handlers and
// may put controls of its own after the presets or after the dates:
//
//   PeriodCard period(this, {{"rbToDay", T::ToDay}, {"rbToWeek", T::ToWeek}}, 1, T::FromDate, T::ToDate);
//   connect(period.preset("rbToDay"), &QRadioButton::clicked, this, &Screen::rbToDayClick);
//   period.afterDates->addWidget(myKindChoice);
//   layout->addWidget(period.card);

#include "SolarDateEdit.h"

#include <QList>
#include <QString>
#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QRadioButton;
class QWidget;

struct PeriodPreset {
    const char* name;   // the radio button's objectName
    QString caption;
};

struct PeriodCard {
    enum class Rows { One, Two };   // Two: the dates on a row below the presets

    PeriodCard(QWidget* owner, std::initializer_list<PeriodPreset> presets, int checked, const QString& fromCaption,
               const QString& toCaption, Rows rows = Rows::One);

    // The preset of that objectName (it must be one of the card's).
    QRadioButton* preset(const char* name) const;

    QFrame* card = nullptr;   // named "pnlPeriod"
    QList<QRadioButton*> presets;
    TSolarDateEdit* fromDate = nullptr;
    TSolarDateEdit* toDate = nullptr;
    QHBoxLayout* afterPresets = nullptr;   // empty, for the screen's own controls
    QHBoxLayout* afterDates = nullptr;     // empty, for the screen's own controls
};
