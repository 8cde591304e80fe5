#pragma once

#include "base/units.h"
#include "device/archive_records.h"
#include "device/billing_400.h"
#include "device/not_available.h"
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

/// The heat counter of a heat meter wraps where the volume counters do.
constexpr float HeatBetween(float before, float after)
{
    return static_cast<float>(after + (after >= before ? 0 : double{kVolumeCounterWrap}) - before);
}

/// `kNotAvailable` at a flow that is not.
inline float VolumeDuring(int seconds, std::uint32_t flow)
{
    if (seconds != 0 && !IsAvailableFlow(flow))
        return kNotAvailable;
    return static_cast<float>(static_cast<long double>(flow) * seconds / kSecondsPerHour);
}

/// The powered and unpowered time of an hour of the 400 family, and the volume that bills the latter. A
/// record written between the ends of its hours `lasts` less than an hour.
inline void SetHoursOn400(sHour400Arch& hour, int secondsOn, const CommonBlock400& block,
                          int lasts = kSecondsPerHour)
{
    hour.Ton = SecondsToHours(secondsOn);
    hour.Toff = hour.Voff = 0;
    // One second is the jitter of the recorder's two clocks, not an outage.
    if (const int secondsOff = lasts - secondsOn; secondsOff > 1) {
        hour.Toff = SecondsToHours(secondsOff);
        hour.Voff = VolumeDuring(secondsOff, LargerContractFlow(block));
    }
}

/// What an hour of the 400 family gained since the record before it.
inline void AddIncrements400(sHour400Arch& hour, const sHour400Arch& before, const CommonBlock400& block)
{
    hour.dV = VolumeBetween(before.V, hour.V);
    hour.dVru = VolumeBetween(before.Vru, hour.Vru);
    hour.dHeat = HeatBetween(before.Heat, hour.Heat);
    SetHoursOn400(hour, SecondsBetween(before.Tnar, hour.Tnar), block);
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
