#pragma once

#include "archive/readers/increments.h"
#include "base/conversions.h"
#include "base/units.h"
#include "device/archive_records.h"
#include "report/data/days/report_records.h"

#include <cmath>
#include <utility>
#include <vector>

// The arithmetic that the report builders share. Times stay whole seconds or minutes until they meet a flow,
// so that 22 minutes at 150 m³/h are 55 m³ and not 54.99.
namespace tamiq {

/// Volumes are 32 bits wide, and wrap like the recorder's own.
constexpr std::int32_t Low32(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

constexpr void Grow(std::int32_t& total, std::int64_t by)
{
    total = Low32(total + by);
}

/// A single-precision total loses its low digits at every step, and old bills show just that.
constexpr void Grow(float& total, long double by)
{
    total = static_cast<float>(total + by);
}

/// Adds to a total that stays not available once any of its parts was.
constexpr void GrowIfKnown(std::int32_t& total, std::int64_t by)
{
    if (total == kNotAvailable || by == kNotAvailable)
        total = kNotAvailable;
    else
        Grow(total, by);
}

constexpr void GrowIfKnown(float& total, long double by)
{
    if (total == kNotAvailable || by == kNotAvailable)
        total = kNotAvailable;
    else
        Grow(total, by);
}

/// What a value adds to a sum: the mark "not available" is no volume.
constexpr std::int64_t Known(std::int64_t value)
{
    return value == kNotAvailable ? 0 : value;
}

inline std::int32_t Truncated(long double value)
{
    return Low32(Truncate(value));
}

/// Halves go up.
inline std::int32_t Rounded(long double value)
{
    return Truncated(std::floor(value + 0.5L));
}

constexpr std::int32_t RoundedQuotient(std::int64_t dividend, int divisor)
{
    return Low32((dividend + divisor / 2) / divisor);
}

constexpr int RoundedMinutes(int seconds)
{
    return RoundedQuotient(seconds, kSecondsPerMinute);
}

constexpr float ToCelsius(float kelvin)
{
    return static_cast<float>(kelvin - kZeroCelsius);
}

/// The contract flow Qдог, at which a time without measurement is billed. Where the flow is not available,
/// neither is the volume of any time but 0.
class ContractFlow {
public:
    constexpr explicit ContractFlow(std::uint32_t perHour) : perHour_(perHour) {}

    /// Rounded.
    constexpr std::int32_t OverSeconds(int seconds) const
    {
        return IfAvailable(seconds, RoundedQuotient(perHour_ * seconds, kSecondsPerHour));
    }
    constexpr std::int32_t OverMinutes(int minutes) const { return OverSeconds(minutes * kSecondsPerMinute); }

    /// The time is rounded to whole minutes, and their volume cut.
    constexpr std::int32_t OverWholeMinutesOf(int seconds) const
    {
        return IfAvailable(seconds, Low32(perHour_ * RoundedMinutes(seconds) / kMinutesPerHour));
    }

    /// Unrounded, for the sums that round once at their end: `time` counts `unitsPerHour` to the hour.
    constexpr long double Over(long double time, int unitsPerHour) const
    {
        return IfAvailable(time, perHour_ * time / unitsPerHour);
    }

private:
    friend class HourlyBill;

    template <typename Time, typename Volume>
    constexpr Volume IfAvailable(Time time, Volume volume) const
    {
        return time != 0 && !IsAvailableFlow(static_cast<std::uint32_t>(perHour_)) ? kNotAvailable : volume;
    }

    std::int64_t perHour_;
};

/// A time that is billed hour by hour, each hour at the contract that was in force in it, and rounded once.
/// The time is taken from the hours in their order; what they do not hold is billed at the contract in force
/// at the end. Under one contract this bills as `ContractFlow` does.
class HourlyBill {
public:
    explicit HourlyBill(ContractFlow atEnd) : atEnd_(atEnd) {}

    void Add(ContractFlow flow, int seconds) { hours_.emplace_back(flow, seconds); }

    std::int32_t OverSeconds(int seconds) const
    {
        return Bill(seconds, [](std::int64_t volume) { return RoundedQuotient(volume, kSecondsPerHour); });
    }
    std::int32_t OverMinutes(int minutes) const { return OverSeconds(minutes * kSecondsPerMinute); }

    /// The time is rounded to whole minutes, and their volume cut.
    std::int32_t OverWholeMinutesOf(int seconds) const
    {
        return Bill(RoundedMinutes(seconds) * kSecondsPerMinute,
                    [](std::int64_t volume) { return Low32(volume / kSecondsPerHour); });
    }

private:
    /// `divide` turns m³/h times seconds into m³.
    template <typename Divide>
    std::int32_t Bill(int seconds, Divide divide) const
    {
        std::int64_t volume = 0;
        int left = seconds;
        const auto take = [&](ContractFlow flow, int time) {
            left -= time;
            volume += flow.perHour_ * time;
            return flow.IfAvailable(time, 0) != kNotAvailable;
        };
        for (const auto& [flow, time] : hours_) {
            if (!take(flow, std::min(time, left)))
                return kNotAvailable;
        }
        return take(atEnd_, left) ? divide(volume) : kNotAvailable;
    }

    std::vector<std::pair<ContractFlow, int>> hours_;
    ContractFlow atEnd_;
};

/// The volume of abnormal situations of which a part was billed at a flow that is not available, or read
/// from a field that is no reading, is not available either. What is known of it still counts in the total
/// volume.
constexpr std::int32_t NsVolume(std::int64_t ns0, std::int64_t ns1, std::int64_t ns2)
{
    return ns0 == kNotAvailable || ns1 == kNotAvailable || ns2 == kNotAvailable ? kNotAvailable
                                                                                : Low32(ns0 + ns1 + ns2);
}

/// What of a volume of abnormal situations counts in the total volume: all of it, or its parts that are
/// known.
constexpr std::int64_t KnownNsVolume(std::int64_t ns, std::int64_t ns0, std::int64_t ns1, std::int64_t ns2)
{
    return ns != kNotAvailable ? ns : Known(ns0) + Known(ns1) + Known(ns2);
}

/// The losses that a block sets. All ones are the mark of a value that is not available, as the contract
/// values read them.
constexpr std::int64_t SetLosses(std::uint32_t losses)
{
    return static_cast<std::int32_t>(losses) == kNotAvailable ? kNotAvailable : std::int64_t{losses};
}

/// Losses that are kept in hundredths of m³ an hour accrue only while no gas flows.
constexpr std::int64_t LossesWithoutFlow(std::int64_t hundredthsPerHour, int seconds)
{
    return hundredthsPerHour * seconds / (100 * kSecondsPerHour);
}

/// A day's losses and its time without flow.
struct DayLosses {
    std::int64_t Volume = kNotAvailable;
    int NoFlowSeconds = kNotAvailable;
};

/// What a day bills of the `losses` that a block sets. Losses kept whole for the day are billed whole; those
/// kept as hourly accrue over the day's `noFlowSeconds`, and where that time is not known neither are they,
/// unless they are 0 and `zeroIsKnown`.
constexpr DayLosses LossesOfDay(std::uint32_t losses, bool hourly, std::optional<int> noFlowSeconds,
                                bool zeroIsKnown)
{
    const std::int64_t set = SetLosses(losses);
    if (!hourly)
        return {.Volume = set, .NoFlowSeconds = kSecondsPerDay};
    if (!noFlowSeconds)
        return {.Volume = set == 0 && zeroIsKnown ? 0 : kNotAvailable};
    return {.Volume = set == kNotAvailable ? kNotAvailable : LossesWithoutFlow(set, *noFlowSeconds),
            .NoFlowSeconds = *noFlowSeconds};
}

} // namespace tamiq
