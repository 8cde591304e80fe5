#pragma once

#include "base/date_time.h"

#include <chrono>

// The moments at which a day cut at a reporting hour opens and closes.
namespace tamiq {

inline DateTime AtHour(Date day, int hour)
{
    return day + std::chrono::hours(hour);
}

/// The opening of the day, cut at `reportHour`, that the record stamped `time` closes an hour of.
inline DateTime OpeningOfDay(DateTime time, int reportHour)
{
    return AtHour(DateOf(time - std::chrono::hours(reportHour) - std::chrono::seconds(1)), reportHour);
}

inline DateTime NextDayAt(Date day, int hour)
{
    return AtHour(day, kHoursPerDay + hour);
}

} // namespace tamiq
