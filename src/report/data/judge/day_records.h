#pragma once

#include "archive/readers/increments.h"
#include "device/answer.h"
#include "report/data/judge/hour_checks.h"
#include "report/data/judge/line_at_edge.h"

#include <optional>
#include <vector>

// Which day records a bill may take: those whose fields hold what a day can give, that are no copy and
// no stray, and whose counters agree with the days beside them or with their hours' line.
namespace tamiq {

/// A volume of all ones is the recorder's mark of one that it could not tell.
template <typename Volume>
constexpr bool IsNotAvailable(Volume volume)
{
    return static_cast<std::int32_t>(volume) == kNotAvailable;
}

/// A daily record is one when its run time is a number within its day, its times of abnormal situations
/// last no longer than its day, and its volumes lie within what the meter could pass in that day; its date is
/// checked where the days are sorted. Its flags of all ones are none. One that is not adds
/// nothing, and its day is billed as one whose record was lost. A virtual channel's record is one when its
/// own times and every member's volumes are.
bool IsSoundDay(const sAnswer& answer, int channel, int index);
/// Its run time and its volume of the day, whatever it books of its abnormal situations.
bool HasSoundReadings(const sAnswer& answer, int channel, int index);
/// Its times and volumes of abnormal situations, each of every member of a virtual channel.
bool HoldsSoundBookings(const sAnswer& answer, int channel, int index);

// A day asked for by its date is judged as a stored one: by its hours on and its volume of the day, and by
// each field of abnormal situations on its own. Its reporting hour is judged where the days are sorted.
bool HasSoundReadings(const sDayAvgRec61& day, FlowLimit limit);
/// The 400 family's, whose hours on that are no time are what its minutes without power leave of the day,
/// where those are a time within it.
bool HasSoundReadings400(const sDayAvgRec61& day, FlowLimit limit);
bool HoldsSoundBookings(const sDayAvgRec61& day, FlowLimit limit);

/// What the record books of its abnormal situations, each field judged on its own: a time that outlasts the
/// day or a volume beyond what the meter could pass in it is no reading.
struct DayBookings {
    bool Tns0 = true;
    bool Tns1 = true;
    bool Qns2 = true;
    bool Vns = true; ///< the recorder's mark of a volume that it could not tell is one

    bool All() const { return Tns0 && Tns1 && Qns2 && Vns; }
};

/// Of a transducer's or a virtual channel's member's `entry`, over the day of `calendar`.
DayBookings JudgeBookings(const sDayCalEntry& calendar, const sDayPPEntry& entry, FlowLimit limit);
DayBookings JudgeBookings(const sDayAvgRec61& day, FlowLimit limit);

/// The hours on of a day asked for by its date. The recorder forgets the wrap when it subtracts run times,
/// which the reader mends from the day before and the first day of a period lacks.
double HoursOn(const sDayAvgRec61& day);
/// Its seconds without flow, where they are a time within its day.
std::optional<int> NoFlowSecondsOf(const sDayAvgRec61& day);

/// A record that the recorder wrote twice follows itself in the ring, and in the answer of its date: the copy
/// closes no day of its own.
template <typename Day, typename HourOf>
bool IsACopiedDay(const std::vector<Day>& days, int index, HourOf hourOf)
{
    if (index == 0)
        return false;
    const Day& before = days[index - 1];
    const Day& day = days[index];
    return before.Stamp == day.Stamp && before.*hourOf == day.*hourOf && before.Tnar == day.Tnar &&
           before.V == day.V && before.Q == day.Q;
}

/// A day record dated away from the records beside it, where those are in order.
bool IsAStrayDay(const std::vector<sDay800Arch>& days, int index);

/// A day record's counters that do not agree with the records of the days beside it by the volumes of their
/// days may be no readings, which the hours tell. A counter that passed its range in the day agrees.
template <typename Day>
bool DoubtsCounters(const std::vector<Day>& days, int index)
{
    const auto agree = [&days](int earlier, int later) {
        const Day& before = days[earlier];
        const Day& after = days[later];
        return VolumeBetween(before.V, after.V) == after.Q &&
               VolumeBetween(before.Vru, after.Vru) == after.Qru;
    };
    return (index > 0 && !agree(index - 1, index)) ||
           (index + 1 < std::ssize(days) && !agree(index, index + 1));
}

/// Whether a day record measured the gas of an hour in which its counter was set.
enum class SetWithinDay : std::uint8_t { Measured, PutsOffItsCounters };

/// The line of the hours takes a step from the valid record `opening` up to `closes` for a set of the
/// counter.
template <typename Hour>
bool IsSetWithinDay(const HourSteps<Hour>& steps, int opening, DateTime closes)
{
    for (std::optional<int> index = steps.Valid().After(opening);
         index && *ToDateTime(steps.Hours()[*index].Stamp) <= closes; index = steps.Valid().After(*index)) {
        if (steps.Between(*steps.Valid().Before(*index), *index).Fault)
            return true;
    }
    return false;
}

/// A day record reads its standard counter at the moment that closes its day, and books as the day's volume
/// the counter's step from the reading that closed the day before. Where the line of the hours holds that
/// reading (the last one written at or before `opens`, where the counters stood until the day opened) and the
/// day's volume is another step, the record is none: it bills no hour of the day, which its hours bill. A
/// counter that passed its range in the day agrees, and a step that the hours cannot tell leaves the record
/// as it is: so does a reading at the day's close that the line takes for none, which tells nothing of the
/// day's volume. The 700 to 900 families measure the gas of the hour in which a counter was set, which its
/// hours cannot tell: a set within the day leaves their record as it is, while the 400 family's days are
/// billed from their hours then.
template <typename Day, typename Hour>
bool DisagreesWithItsLine(const Day& day, DateTime opens, const HourSteps<Hour>& steps, SetWithinDay sets)
{
    const std::span<const int> atOpening = steps.AtOrBefore(opens);
    if (atOpening.empty())
        return false;
    const int opening = atOpening.back();
    const Hour& hour = steps.Hours()[opening];
    if (!steps.IsValid(opening) || VolumeBetween(hour.V, day.V) == day.Q ||
        (sets == SetWithinDay::Measured && IsSetWithinDay(steps, opening, opens + std::chrono::days(1))))
        return false;
    const std::optional<OffTheLineAtClose> off = ReadingsOffTheLineAtClose(day, steps);
    return !(off && off->Standard);
}

} // namespace tamiq
