#pragma once

#include "base/units.h"
#include "device/run_time.h"

// What a recorder's counters gained from one record to the next. A counter that goes back has wrapped.
namespace tamiq {

constexpr double SecondsToHours(int seconds)
{
    return static_cast<double>(seconds) / kSecondsPerHour;
}

constexpr int SecondsBetween(RunTime before, RunTime after)
{
    const int seconds = after.TotalSeconds() - before.TotalSeconds();
    return seconds >= 0 ? seconds : seconds + kRunTimeWrapHours * kSecondsPerHour;
}

constexpr std::uint32_t VolumeBetween(std::uint32_t before, std::uint32_t after)
{
    return after >= before ? after - before : after + kVolumeCounterWrap - before;
}

/// What a counter gained in the hour `index`. The first hour of a recorder's life began at 0, whereas the
/// hour before the oldest one of a wrapped ring is lost.
template <typename Hours, typename Counter>
std::uint32_t VolumeOfHour(const Hours& hours, int index, Counter counter, bool wrapped)
{
    if (index > 0)
        return VolumeBetween(hours[index - 1].*counter, hours[index].*counter);
    return wrapped ? 0 : hours[index].*counter;
}

/// A recorder that cannot tell a day's powered time stores a negative value or no number. The run time tells
/// it then, except for the oldest day.
template <typename Days>
void MendPoweredTime(Days& days, int index)
{
    auto& day = days[index];
    if (index > 0 && !(day.Ton >= 0))
        day.Ton = static_cast<float>(SecondsToHours(SecondsBetween(days[index - 1].Tnar, day.Tnar)));
}

} // namespace tamiq
