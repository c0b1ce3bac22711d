/*
 * Builds each preset's bounds by slicing fixed positions of the yyyy/mm/dd text, so today's text
 * must be zero-padded.
 */
#include "RegistryPeriods.h"

namespace RegistryPeriods {

Period PresetPeriod(Preset preset, const QString& todaySolar)
{
    switch (preset) {
    case Preset::Today:
        return {todaySolar, todaySolar};
    case Preset::Month: {
        const QString month = todaySolar.left(8);   // yyyy/mm/
        // The two month digits are compared as text, which orders like numbers because both are
        // padded. For example, 1403/05/12 gives 1403/05/01 to 1403/05/31, and 1403/08/12 gives
        // 1403/08/01 to 1403/08/30.
        const bool longMonth = todaySolar.mid(5, 2) < QLatin1String("07");
        return {month + QStringLiteral("01"), month + (longMonth ? QStringLiteral("31") : QStringLiteral("30"))};
    }
    case Preset::Year: {
        const QString year = todaySolar.left(5);    // yyyy/
        return {year + QStringLiteral("01/01"), year + QStringLiteral("12/30")};
    }
    case Preset::All:
        break;
    }
    return {};
}

}  // namespace RegistryPeriods
