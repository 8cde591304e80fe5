#pragma once

#include "archive/readers/increments.h"
#include "report/data/judge/hour_checks.h"

// A day record against its counter's line.
namespace tamiq {

/// A day record reads its standard counter at the moment that closes its day, and books as the day's volume
/// the counter's step from the reading that closed the day before. Where the line of the hours holds that
/// reading (the last one at or before `opens`, where the counters stood until the day opened) and the day's
/// volume is another step, the record is none: it bills no hour of the day, which its hours bill. A counter
/// that passed its range in the day agrees, and a step that the hours cannot tell leaves the record as it is.
template <typename Day, typename Hour>
bool DisagreesWithItsLine(const Day& day, DateTime opens, const HourSteps<Hour>& steps)
{
    const std::vector<Hour>& hours = steps.Hours();
    std::optional<int> opening;
    std::optional<DateTime> openingTime;
    for (int index = 0; index < std::ssize(hours); ++index) {
        const std::optional<DateTime> time = ToDateTime(hours[index].Stamp);
        if (steps.IsRecord(index) && time && *time <= opens && (!openingTime || *time >= *openingTime)) {
            opening = index;
            openingTime = time;
        }
    }
    if (!opening || !steps.IsValid(*opening))
        return false;
    return VolumeBetween(hours[*opening].V, day.V) != day.Q;
}

} // namespace tamiq
