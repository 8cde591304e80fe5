#pragma once

#include "archive/readers/increments.h"
#include "device/record_stamp.h"

#include <cmath>
#include <optional>
#include <vector>

// Which hourly records a bill may take, and what their counters gained between them. A power cut while a
// record is written leaves it erased, a clock fault dates it years away, and a service visit may set a
// counter: none of that may reach a bill.
namespace tamiq {

/// An hourly record is one when it has a real time that lies within those of the ring's oldest and newest.
/// One that is not adds nothing, and the hours around it are taken across it.
template <typename Hour>
class ValidHours {
public:
    explicit ValidHours(const std::vector<Hour>& hours)
        : hours_(hours), oldest_(EndOfRing(0, 1)), newest_(EndOfRing(std::ssize(hours) - 1, -1))
    {
    }

    bool operator()(int index) const
    {
        const std::optional<DateTime> time = ToDateTime(hours_[index].Stamp);
        return time && oldest_ && *time >= *oldest_ && *time <= *newest_;
    }

    /// The valid record that comes before it in the archive.
    std::optional<int> Before(int index) const
    {
        for (int before = index - 1; before >= 0; --before) {
            if ((*this)(before))
                return before;
        }
        return std::nullopt;
    }

private:
    /// The time of the first record from one end that has a real one in order with the ring: a clock set
    /// back may leave an end out of order with the next record, but not with both of the next two.
    std::optional<DateTime> EndOfRing(std::ptrdiff_t from, int direction) const
    {
        const auto inOrder = [direction](DateTime end, DateTime inner) {
            return direction > 0 ? end <= inner : end >= inner;
        };
        std::vector<DateTime> times;
        for (std::ptrdiff_t index = from; index >= 0 && index < std::ssize(hours_); index += direction) {
            if (const std::optional<DateTime> time = ToDateTime(hours_[index].Stamp))
                times.push_back(*time);
            if (times.size() == 3) {
                if (inOrder(times[0], times[1]) || inOrder(times[0], times[2]))
                    return times[0];
                times.erase(times.begin());
            }
        }
        return times.empty() ? std::nullopt : std::optional(times[0]);
    }

    const std::vector<Hour>& hours_;
    std::optional<DateTime> oldest_;
    std::optional<DateTime> newest_;
};

/// What the counters gained from one valid record to the next.
struct HourStep {
    int Seconds = 0; ///< of run time
    std::uint32_t Volume = 0;
    std::uint32_t WorkingVolume = 0;
    float Heat = 0; ///< of a heat meter of the 400 family
    /// The counters moved in a way that no wrap explains. Such a step gains nothing, and its hour is billed
    /// as one without a record.
    bool Fault = false;
};

/// The most standard volume that a transducer can count in an hour, which tells a counter's wrap from a
/// counter that was set. Unknown where its block does not tell it.
struct FlowLimit {
    double PerHour = 0;
    bool ChecksVolumes = true; ///< a virtual channel's records hold volumes of the hour, not counters
};

template <typename Hour>
class HourSteps {
public:
    HourSteps(const std::vector<Hour>& hours, FlowLimit limit) : hours_(hours), valid_(hours), limit_(limit)
    {
    }

    const std::vector<Hour>& Hours() const { return hours_; }
    const ValidHours<Hour>& Valid() const { return valid_; }
    bool IsValid(int index) const { return valid_(index); }

    /// From the valid record before it; nothing for the oldest valid one.
    std::optional<HourStep> To(int index) const
    {
        const std::optional<int> before = valid_.Before(index);
        return before ? std::optional(Between(*before, index)) : std::nullopt;
    }

    HourStep Between(int beforeIndex, int afterIndex) const
    {
        const Hour& before = hours_[beforeIndex];
        const Hour& after = hours_[afterIndex];
        const int longest = LongestSeconds(before, after);
        HourStep step{.Seconds = SecondsBetween(before.Tnar, after.Tnar),
                      .Volume = VolumeBetween(before.V, after.V),
                      .WorkingVolume = VolumeBetween(before.Vru, after.Vru)};
        if constexpr (requires { after.Heat; })
            step.Heat = static_cast<float>(
                after.Heat + (after.Heat >= before.Heat ? 0 : double{kVolumeCounterWrap}) - before.Heat);
        const bool fault =
            step.Seconds > longest || (limit_.ChecksVolumes && step.Volume > MostVolume(longest));
        return fault ? HourStep{.Fault = true} : step;
    }

private:
    /// Run time cannot outlast the time between two records, but a clock set back between them may have
    /// given them as little as none, and so one more hour is allowed beyond the longer of that and an hour.
    static int LongestSeconds(const Hour& before, const Hour& after)
    {
        const auto seconds = (*ToDateTime(after.Stamp) - *ToDateTime(before.Stamp)).count();
        return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(seconds, kSecondsPerHour),
                                                       std::int64_t{kRunTimeWrapHours} * kSecondsPerHour)) +
               kSecondsPerHour;
    }

    /// A counter gains no more than the meter could pass, so that a counter below the one before has wrapped
    /// only where that explains it. Without a known flow, a step must give less than half the counter's
    /// range. The working counter is not checked: a meter of heat keeps its heat there.
    double MostVolume(int seconds) const
    {
        const double perHour = limit_.PerHour;
        return std::isfinite(perHour) && perHour > 0 ? perHour * SecondsToHours(seconds)
                                                     : kVolumeCounterWrap / 2.0;
    }

    const std::vector<Hour>& hours_;
    ValidHours<Hour> valid_;
    FlowLimit limit_;
};

} // namespace tamiq
