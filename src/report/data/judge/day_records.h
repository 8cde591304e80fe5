#pragma once

#include "archive/readers/increments.h"
#include "device/answer.h"
#include "report/data/judge/day_edges.h"
#include "report/data/judge/hour_checks.h"
#include "report/data/judge/line_at_edge.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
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

/// A day record's run-time reading went back from the one of the day before, or of the day after from it, or
/// gained more than two days' hours and a minute, a day's hours or more beyond what a change of the report
/// hour gives a day: one of them may be no reading. So may that of a record beside which no day's record
/// came, as where a single date was asked for: nothing vouches for it.
template <typename Day>
bool DoubtsRunTime(const std::vector<Day>& days, int index)
{
    constexpr int kMostSeconds = 2 * kHoursPerDay * kSecondsPerHour + kSecondsPerMinute;
    const auto agree = [&days](int earlier, int later) {
        const int before = days[earlier].Tnar.TotalSeconds();
        const int after = days[later].Tnar.TotalSeconds();
        return after >= before && after - before <= kMostSeconds;
    };
    return days.size() == 1 || (index > 0 && !agree(index - 1, index)) ||
           (index + 1 < std::ssize(days) && !agree(index, index + 1));
}

/// The run time at which the day record at `index` closed its day: where the days beside it do not vouch
/// for its reading, the one that the line of its hours holds there (`RunTimeJudgedByHours`); else, and where
/// its hours did not come, its own reading.
template <typename Day, typename Hour>
RunTime ClosingRunTimeOf(const std::vector<Day>& days, int index, const HourJudge<Hour>& judge)
{
    const Day& day = days[static_cast<std::size_t>(index)];
    return DoubtsRunTime(days, index) ? RunTimeJudgedByHours(day, judge) : day.Tnar;
}

/// The standard readings that day records keep of their moments, for the line of the hours to judge: each
/// record's counter at the moment that closes its day, and less its volume of the day at the moment that
/// opened it, since a day's volume is its counter's step. A reading that the recorder could not tell is none.
template <typename Day>
std::vector<MomentReading> MomentReadingsOf(const std::vector<Day>& days)
{
    constexpr auto kWrap = static_cast<std::uint32_t>(kVolumeCounterWrap);
    std::vector<MomentReading> readings;
    for (const Day& day : days) {
        const int reportHour = ReportHourOf(day);
        const std::optional<Date> date = DateOf(day.Stamp);
        if (!date || reportHour >= kHoursPerDay || IsNotAvailable(day.V))
            continue;
        readings.push_back({.At = NextDayAt(*date, reportHour), .Standard = day.V});
        if (day.V < kWrap && day.Q < kWrap)
            readings.push_back({.At = AtHour(*date, reportHour),
                                .Standard = day.V >= day.Q ? day.V - day.Q : day.V + kWrap - day.Q});
    }
    return readings;
}

/// Whether a day record measured the gas of an hour in which its counter was set.
enum class SetWithinDay : std::uint8_t { Measured, PutsOffItsCounters };

/// The line of the hours takes a step from the valid record `opening` up to `closes` for a set of the
/// counter.
template <typename Hour>
bool IsSetWithinDay(const HourJudge<Hour>& judge, int opening, DateTime closes)
{
    for (std::optional<int> index = judge.Valid().After(opening);
         index && *ToDateTime(judge.Hours()[*index].Stamp) <= closes; index = judge.Valid().After(*index)) {
        if (judge.Between(*judge.Valid().Before(*index), *index).Fault)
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
bool DisagreesWithItsLine(const Day& day, DateTime opens, const HourJudge<Hour>& judge, SetWithinDay sets)
{
    const std::span<const int> atOpening = judge.AtOrBefore(opens);
    if (atOpening.empty())
        return false;
    const int opening = atOpening.back();
    const Hour& hour = judge.Hours()[opening];
    if (!judge.IsReading(opening) || VolumeBetween(hour.V, day.V) == day.Q ||
        (sets == SetWithinDay::Measured && IsSetWithinDay(judge, opening, opens + std::chrono::days(1))))
        return false;
    const std::optional<OffTheLineAtClose> off = ReadingsOffTheLineAtClose(day, judge);
    return !(off && off->Standard);
}

/// The standard gas that the line of the hours bills over the day that opens at `opens` and closes at
/// `closes`, where a valid record is stamped at each: the sum of its steps from the one to the other, and the
/// time of the steps that it bills as hours without records, such as a counter's set. None where the line
/// does not hold the day.
struct GasOfHours {
    double Measured = 0;
    std::int64_t UnrecordedSeconds = 0;
};

template <typename Hour>
std::optional<GasOfHours> GasOfHoursOver(const HourJudge<Hour>& judge, DateTime opens, DateTime closes)
{
    using Among = typename HourJudge<Hour>::Among;
    const auto readingAt = [&judge](DateTime moment) -> std::optional<int> {
        const std::span<const int> at = judge.AtOrBefore(moment, Among::Readings);
        if (at.size() != 1 || judge.Valid().TimeOf(at.front()) != moment)
            return std::nullopt;
        return at.front();
    };
    const std::optional<int> first = readingAt(opens);
    const std::optional<int> last = readingAt(closes);
    if (!first || !last || *last <= *first)
        return std::nullopt;
    GasOfHours gas;
    for (int index = *first; index != *last;) {
        const std::optional<int> next = judge.Valid().After(index);
        const std::optional<DateTime> from = judge.Valid().TimeOf(index);
        const std::optional<DateTime> to = next ? judge.Valid().TimeOf(*next) : std::nullopt;
        if (!from || !to || *to <= *from || *to > closes)
            return std::nullopt;
        const HourStep step = judge.Between(index, *next);
        if (step.Fault)
            gas.UnrecordedSeconds += std::chrono::duration_cast<std::chrono::seconds>(*to - *from).count();
        else
            gas.Measured += step.Volume;
        index = *next;
    }
    return gas;
}

/// A day record books as its volume of the day its standard counter's step from the record that closed the
/// day before: one beside the record before it that books another volume.
template <typename Day>
bool BooksOtherThanItsCountersStep(const std::vector<Day>& days, int index)
{
    return index > 0 && index < std::ssize(days) &&
           VolumeBetween(days[index - 1].V, days[index].V) != days[index].Q;
}

/// A day record whose volume is no step of its counter, as where the counter was set within the day, measured
/// its day: its volume then lies between the gas that the line of its hours bills and as much more as the
/// meter can pass in the hours that the line bills without records, within a hundredth and 2 m³. A volume
/// beyond that is none, where the hours hold the whole day, and the hours bill the day. A meter whose largest
/// flow is not known bounds no hour without a record.
template <typename Day, typename Hour>
bool BooksOtherGasThanItsHours(const std::vector<Day>& days, int index, const HourJudge<Hour>& judge,
                               const FlowLimit& limit)
{
    const Day& day = days[index];
    if (!BooksOtherThanItsCountersStep(days, index))
        return false;
    const int reportHour = ReportHourOf(day);
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || reportHour >= kHoursPerDay || judge.Hours().empty())
        return false;
    const std::optional<GasOfHours> gas =
        GasOfHoursOver(judge, AtHour(*date, reportHour), NextDayAt(*date, reportHour));
    if (!gas)
        return false;
    constexpr double kShare = 0.01;
    constexpr double kWholeCubicMetres = 2;
    const double volume = day.Q;
    const double margin = kShare * std::max(volume, gas->Measured) + kWholeCubicMetres;
    const std::optional<double> unrecorded =
        gas->UnrecordedSeconds > 0 ? limit.MostCounted(false, gas->UnrecordedSeconds) : std::optional(0.0);
    if (!unrecorded)
        return volume < gas->Measured - margin;
    return volume < gas->Measured - margin || volume > gas->Measured + *unrecorded + margin;
}

/// The hourly record at which a day record closed its day: one stamped at the moment that the record's date
/// and `hour` tell, whose standard counter is the record's. None where no such record of the ring reads it.
template <typename Day, typename Hour>
std::optional<int> ClosingReadingOf(const Day& day, int hour, const HourJudge<Hour>& judge)
{
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || hour < 0 || hour >= kHoursPerDay)
        return std::nullopt;
    const DateTime closes = NextDayAt(*date, hour);
    for (const int index : judge.AtOrBefore(closes)) {
        if (judge.Valid().TimeOf(index) == closes && judge.ReadsStandard(index) &&
            judge.Hours()[static_cast<std::size_t>(index)].V == day.V)
            return index;
    }
    return std::nullopt;
}

/// A clock set back at the reporting hour makes the recorder close a day of one date again, and the ring then
/// holds two records of that date, each of the hours since the record before it. They are each a day of
/// their own where each closed at an hourly record of its own stamped at the moment that closes the day;
/// else none of them tells which is the day's.
template <typename Day, typename Hour, typename HourOf>
bool EachClosedADay(const std::vector<Day>& days, std::span<const int> found, HourOf hourOf,
                    const HourJudge<Hour>& judge)
{
    std::vector<int> closings;
    for (const int index : found) {
        const Day& day = days[static_cast<std::size_t>(index)];
        const std::optional<int> closing = ClosingReadingOf(day, std::invoke(hourOf, day), judge);
        if (!closing || std::ranges::find(closings, *closing) != closings.end())
            return false;
        closings.push_back(*closing);
    }
    return true;
}

} // namespace tamiq
