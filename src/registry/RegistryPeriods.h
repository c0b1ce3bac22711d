#pragma once
// The period presets of the registry's lists: each turns today's Solar Hijri text (yyyy/mm/dd)
// into the two texts the date pickers get. The month preset ends on "31" for the first six
// months and on "30" for the rest; the year always ends on "12/30", whatever the year's last
// month holds, so the bound reaches the last day of a leap year too.

#include <QString>

namespace RegistryPeriods {

struct Period {
    QString from;
    QString to;
    bool operator==(const Period& other) const { return from == other.from && to == other.to; }
};

enum class Preset { Today, Month, Year, All };

// Both bounds of `preset` on `todaySolar`; All gives two empty texts (no period).
Period PresetPeriod(Preset preset, const QString& todaySolar);

}  // namespace RegistryPeriods
