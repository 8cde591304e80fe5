#pragma once

#include "report/data/judge/day_edges.h"
#include "report/data/judge/hour_checks.h"

#include <bit>
#include <chrono>
#include <limits>
#include <span>

// The counters on a line at a moment at which a day opens or closes: those of the record stamped then, or
// those at which the step that crosses the moment is shared between the days on either side.
namespace tamiq {

/// A counter's `reading` moved on by `gained` within its range `wrap`, as a record keeps it. A reading beyond
/// its range, such as one left all ones, tells no reading after it either: it lies beyond the range too.
inline std::uint32_t CounterAfter(std::uint32_t reading, long double gained, long double wrap)
{
    constexpr std::uint32_t kBeyond = std::numeric_limits<std::uint32_t>::max();
    if (!CounterRange::Holds(reading, wrap) || gained < 0)
        return kBeyond;
    const long double after = CounterRange::After(reading, gained, wrap);
    return after < kBeyond ? static_cast<std::uint32_t>(after) : kBeyond;
}

/// How a step across the beginning of a day is shared, as where the record of the reporting hour was lost and
/// the next one carries its gas: the later day takes as much of its run time as the time since the beginning
/// holds, the earlier day the rest, and each a like part of its volumes. An outage across it so stays with
/// the later day, as it does where every record is kept.
struct StepSplit {
    /// What a counter read at the beginning of the day, as a record there kept it: `Earlier` of the step's
    /// `Whole` gain lies before it.
    struct Told {
        long double Earlier = 0;
        long double Whole = 0;
    };

    int Seconds = 0; ///< of the whole step
    int EarlierSeconds = 0;
    /// A record at the beginning of the day that is no record for its run time alone still read the counters
    /// there, and each of them that it kept in step with the records around it shares its own gain.
    std::optional<Told> Standard;
    std::optional<Told> Working;
    std::optional<Told> Heat;

    /// Rounded; the later day takes what the earlier one does not, so that the two add up to the whole. Of
    /// the standard volume, or of a volume of the hour that goes with it.
    std::int64_t EarlierPart(std::int64_t volume) const { return EarlierPart(volume, Standard); }
    float EarlierHeat(float heat) const
    {
        const long double share = Heat && Heat->Whole > 0
                                      ? Heat->Earlier / Heat->Whole
                                      : static_cast<long double>(EarlierSeconds) / Seconds;
        return static_cast<float>(static_cast<long double>(heat) * share);
    }

    HourStep Earlier(const HourStep& step) const
    {
        return {.Seconds = EarlierSeconds,
                .Volume = static_cast<std::uint32_t>(EarlierPart(std::int64_t{step.Volume})),
                .WorkingVolume =
                    static_cast<std::uint32_t>(EarlierPart(std::int64_t{step.WorkingVolume}, Working)),
                .Heat = EarlierHeat(step.Heat),
                .WorkingUnknown = step.WorkingUnknown};
    }
    HourStep Later(const HourStep& step) const
    {
        const HourStep earlier = Earlier(step);
        return {.Seconds = step.Seconds - earlier.Seconds,
                .Volume = step.Volume - earlier.Volume,
                .WorkingVolume = step.WorkingVolume - earlier.WorkingVolume,
                .Heat = step.Heat - earlier.Heat,
                .WorkingUnknown = step.WorkingUnknown};
    }

private:
    std::int64_t EarlierPart(std::int64_t volume, const std::optional<Told>& told) const
    {
        if (told && told->Whole > 0)
            return std::llround(static_cast<long double>(volume) * told->Earlier / told->Whole);
        return std::llround(static_cast<long double>(volume) * EarlierSeconds / Seconds);
    }
};

/// A virtual channel's record stamped `boundary` between `before` and `after`, the one record between them,
/// still holds its members' volumes of its hour, and the next record theirs of the rest of the step. Where
/// the first is a part of the two together, it shares the channel's step as its members' counters share
/// theirs.
template <typename Hour>
void TellByVolumesOfTheHour(const std::vector<Hour>& hours, int before, int after, DateTime boundary,
                            StepSplit& split)
{
    if constexpr (requires { hours[after].Vru; }) {
        const int index = before + 1;
        if (index + 1 != after || ToDateTime(hours[index].Stamp) != boundary)
            return;
        const long double earlier = static_cast<std::int32_t>(hours[index].Vru);
        const long double whole = earlier + static_cast<std::int32_t>(hours[after].Vru);
        if (whole > 0 && earlier >= 0 && earlier <= whole)
            split.Standard = StepSplit::Told{earlier, whole};
    }
}

/// How the counters of the record stamped `boundary` between `before` and `after` share the step between
/// them, each where its readings lie in step with the records around it.
template <typename Hour>
void TellByCounters(const HourJudge<Hour>& judge, int before, int after, DateTime boundary, StepSplit& split)
{
    const std::vector<Hour>& hours = judge.Hours();
    if (!judge.KeepsCounters()) {
        TellByVolumesOfTheHour(hours, before, after, boundary, split);
        return;
    }
    for (int index = before + 1; index < after; ++index) {
        if (ToDateTime(hours[index].Stamp) != boundary)
            continue;
        const HourStep earlier = judge.Between(before, index);
        const HourStep later = judge.Between(index, after);
        const HourStep whole = judge.Between(before, after);
        const auto told = [](long double part, long double rest, long double all) {
            return part + rest == all ? std::optional(StepSplit::Told{part, all}) : std::nullopt;
        };
        const bool working = !earlier.WorkingUnknown && !later.WorkingUnknown && !whole.WorkingUnknown;
        if (!earlier.Fault && !later.Fault && judge.ReadsStandard(index))
            split.Standard = told(earlier.Volume, later.Volume, whole.Volume);
        else if (const std::optional<std::uint32_t> reading = judge.StandardReadingAt(before, index, after);
                 reading && !whole.Fault)
            // The standard reading there is none, and a day record's of the same moment lies on the line.
            split.Standard = told(VolumeBetween(hours[before].V, *reading),
                                  VolumeBetween(*reading, hours[after].V), whole.Volume);
        else if (const std::optional<long double> share = judge.StandardShareAt(before, index, after);
                 share && !whole.Fault)
            // The standard reading there is none: the working counter's steps tell its share of the gas.
            split.Standard = StepSplit::Told{*share * whole.Volume, static_cast<long double>(whole.Volume)};
        if (working && !earlier.Fault && !later.Fault)
            split.Working = told(earlier.WorkingVolume, later.WorkingVolume, whole.WorkingVolume);
        else if (!whole.WorkingUnknown && judge.ReadsWorking(before) && judge.ReadsWorking(index) &&
                 judge.ReadsWorking(after))
            // The standard reading there is none, and the working counter's own readings tell its share.
            split.Working = told(VolumeBetween(hours[before].Vru, hours[index].Vru),
                                 VolumeBetween(hours[index].Vru, hours[after].Vru), whole.WorkingVolume);
        else if (const std::optional<long double> share = judge.WorkingShareAt(before, index, after);
                 share && !whole.WorkingUnknown)
            // The working reading there is none: the standard counter's steps tell its share.
            split.Working =
                StepSplit::Told{*share * whole.WorkingVolume, static_cast<long double>(whole.WorkingVolume)};
        if constexpr (requires { hours[index].Heat; }) {
            // The heat counter is judged on its own: where the standard counter's reading at the boundary is
            // no reading, the heat counter's still tells its part, if it and the one before are sound.
            std::optional<float> part = earlier.Heat;
            if (earlier.Fault)
                part = !judge.TakesWorkingFromBefore(before) && !judge.TakesWorkingFromBefore(index)
                           ? std::optional(HeatBetween(hours[before].Heat, hours[index].Heat))
                           : std::nullopt;
            // A reading that lies on the way from one record's to the other's gains no more than the whole.
            if (working && part && *part <= whole.Heat)
                split.Heat = StepSplit::Told{*part, whole.Heat};
            else if (const std::optional<long double> share = judge.WorkingShareAt(before, index, after);
                     share && !whole.WorkingUnknown)
                // The heat reading there is none: the mass counter's steps tell its share.
                split.Heat = StepSplit::Told{*share * whole.Heat, whole.Heat};
        }
        return;
    }
}

/// The valid record at `index`, or the nearest one before it; none where that lies before `first`, or there
/// is none. A virtual channel's member may have no valid record where the channel has one, and its step then
/// begins at its valid record before.
template <typename Hour>
std::optional<int> LastValidOf(const HourJudge<Hour>& judge, int index, int first = 0)
{
    const std::optional<int> last =
        judge.IsReading(index) ? std::optional(index) : judge.Valid().Before(index);
    return last && *last >= first ? last : std::nullopt;
}

/// Where the step from the valid record `before` to the one `after` crosses `boundary` with run time for
/// both sides. A counter fault is no step to share, nor one across a clock that was set back.
template <typename Hour>
std::optional<StepSplit> SplitAt(const HourJudge<Hour>& judge, int before, int after, DateTime boundary)
{
    const DateTime from = *ToDateTime(judge.Hours()[before].Stamp);
    const DateTime to = *ToDateTime(judge.Hours()[after].Stamp);
    if (!(from < boundary && boundary < to))
        return std::nullopt;
    const HourStep step = judge.Between(before, after);
    const int later = static_cast<int>(std::min<std::int64_t>(step.Seconds, (to - boundary).count()));
    if (step.Fault || later == step.Seconds)
        return std::nullopt;
    StepSplit split{.Seconds = step.Seconds, .EarlierSeconds = step.Seconds - later};
    TellByCounters(judge, before, after, boundary, split);
    return split;
}

/// The working counter's part of the step from `from` to `to` that lies on one side of `boundary`.
template <typename Hour>
std::optional<HourStep> WorkingPartAt(const HourJudge<Hour>& judge, int from, int to, DateTime boundary,
                                      bool earlier)
{
    const HourStep whole = judge.Between(from, to);
    const std::optional<StepSplit> split = SplitAt(judge, from, to, boundary);
    if (whole.WorkingUnknown || !split)
        return std::nullopt;
    return earlier ? split->Earlier(whole) : split->Later(whole);
}

/// The record at `index`, where it is stamped at the edge of a day cut at `reportHour` and read no working
/// counter while its standard counter's step ends there, with the working readings at the edge: its working
/// counter's step from its sound reading before it to the next record shared at the edge, as the days' bills
/// share it. None where the record lies inside a day, its working reading stands, or nothing tells it.
template <typename Hour>
std::optional<Hour> WorkingAtEdge(const HourJudge<Hour>& judge, int index, int reportHour,
                                  const CounterRange& range)
{
    const std::optional<DateTime> edge = ToDateTime(judge.Hours()[index].Stamp);
    if (!edge || *edge != AtHour(DateOf(*edge), reportHour))
        return std::nullopt;
    const int sound = judge.WorkingReadingAtOrBefore(index);
    const std::optional<int> next = judge.Valid().After(index);
    if (sound == index || !next)
        return std::nullopt;
    const std::optional<HourStep> part = WorkingPartAt(judge, sound, *next, *edge, true);
    if (!part)
        return std::nullopt;
    const Hour& from = judge.Hours()[sound];
    Hour hour = judge.Hours()[index];
    hour.Vru = CounterAfter(from.Vru, part->WorkingVolume, range.Working);
    if constexpr (requires { hour.Heat; }) {
        hour.Heat = static_cast<float>(CounterRange::After(from.Heat, part->Heat, kVolumeCounterWrap));
        if (range.KeepsHeat)
            hour.Vru = std::bit_cast<std::uint32_t>(hour.Heat);
    }
    return hour;
}

/// A run-time reading of `seconds`, within the counter's range, as a record keeps it.
inline RunTime RunTimeOfSeconds(std::int64_t seconds)
{
    constexpr std::int64_t kWrap = std::int64_t{kRunTimeWrapHours} * kSecondsPerHour;
    const std::int64_t within = (seconds % kWrap + kWrap) % kWrap;
    return {.Seconds = static_cast<std::uint8_t>(within % kSecondsPerMinute),
            .Minutes = static_cast<std::uint8_t>(within / kSecondsPerMinute % kMinutesPerHour),
            .Hours = static_cast<std::uint16_t>(within / kSecondsPerHour)};
}

/// The run time that the recorder had counted at the record at `index`, in seconds: its run-time reading
/// where that lies on the run-time counter's line, else what the sound readings around it tell.
template <typename Hour>
std::int64_t CountedRunSecondsAt(const HourJudge<Hour>& judge, int index)
{
    return judge.RunSecondsAt(index).value_or(judge.Hours()[index].Tnar.TotalSeconds());
}

/// The same as a record keeps it.
template <typename Hour>
RunTime CountedRunTimeAt(const HourJudge<Hour>& judge, int index)
{
    return RunTimeOfSeconds(CountedRunSecondsAt(judge, index));
}

/// The same in hours: the contract in force at the record is looked up by it, whatever its own reading.
template <typename Hour>
double CountedRunHoursAt(const HourJudge<Hour>& judge, int index)
{
    return TimeToHours(CountedRunTimeAt(judge, index));
}

/// The record that the line holds at `moment`, within the step from the valid record `lastIndex` to the next
/// one, `nextIndex`, of which `part` lies before the moment: stamped then, with the first record's readings
/// and that part added to them, and measured at the means of the record that ends the step.
template <typename Hour>
Hour RecordAtMoment(const HourJudge<Hour>& judge, int lastIndex, int nextIndex, DateTime moment,
                    const HourStep& part, const CounterRange& range)
{
    const Hour& last = judge.Hours()[lastIndex];
    const Hour& next = judge.Hours()[nextIndex];
    const CivilTime end = ToCivil(moment);

    Hour closing{};
    closing.Stamp = {.Minute = static_cast<std::uint8_t>(end.Minute),
                     .Hour = static_cast<std::uint8_t>(end.Hour),
                     .Day = static_cast<std::uint8_t>(end.Day),
                     .Month = static_cast<std::uint8_t>(end.Month),
                     .Year = static_cast<std::uint8_t>(end.Year % 100)};
    closing.Tnar = RunTimeOfSeconds(CountedRunSecondsAt(judge, lastIndex) + part.Seconds);
    closing.V = CounterAfter(last.V, part.Volume, range.Standard);
    closing.Vru = CounterAfter(last.Vru, part.WorkingVolume, range.Working);
    if constexpr (requires { closing.Heat; }) {
        closing.Heat = static_cast<float>(CounterRange::After(last.Heat, part.Heat, kVolumeCounterWrap));
        if (part.WorkingUnknown)
            closing.Heat = std::numeric_limits<float>::quiet_NaN();
        if (range.KeepsHeat)
            closing.Vru = std::bit_cast<std::uint32_t>(closing.Heat);
    }
    // A reading that is not known lies beyond the counter's range.
    if (part.WorkingUnknown && !range.KeepsHeat)
        closing.Vru = std::numeric_limits<std::uint32_t>::max();
    closing.P = next.P;
    closing.T = next.T;
    return closing;
}

/// The record with which a period of hours would have opened or closed at `edge`, where no valid record is
/// stamped there and the step from the valid record `before` to the next one crosses it: the readings that
/// the bills of the days on either side share the step at. None where nothing crosses the edge.
template <typename Hour>
std::optional<Hour> RecordAtEdge(const HourJudge<Hour>& judge, int before, DateTime edge,
                                 const CounterRange& range)
{
    const std::optional<int> next = judge.IsReading(before) ? judge.Valid().After(before) : std::nullopt;
    const std::optional<StepSplit> split = next ? SplitAt(judge, before, *next, edge) : std::nullopt;
    if (!split)
        return std::nullopt;
    return RecordAtMoment(judge, before, *next, edge, split->Earlier(judge.Between(before, *next)), range);
}

/// The hour at which a day record's day closes.
template <typename Day>
int ReportHourOf(const Day& day)
{
    if constexpr (requires { day.ContractHour; })
        return day.ContractHour;
    else
        return day.ReportHour;
}

/// Which of a day record's readings at the moment that closes its day the hours' line takes for none, at the
/// hourly record stamped then that shares them.
struct OffTheLineAtClose {
    int Index = 0; ///< of that hourly record
    bool Standard = false;
    bool Working = false;
};

/// A day record reads its counters at the moment that closes its day, as the hourly record stamped then does.
/// Where the ring still holds that record and the hours' line takes the record's reading of a counter as no
/// reading, the day's same reading is none either. Nothing where the ring no longer holds the hour, or the
/// line holds both readings.
template <typename Day, typename Hour>
std::optional<OffTheLineAtClose> ReadingsOffTheLineAtClose(const Day& day, const HourJudge<Hour>& judge)
{
    const int reportHour = ReportHourOf(day);
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || reportHour >= kHoursPerDay)
        return std::nullopt;
    const DateTime closes = NextDayAt(*date, reportHour);
    const std::span<const int> atClose = judge.AtOrBefore(closes);
    if (atClose.empty() || ToDateTime(judge.Hours()[atClose.front()].Stamp) != closes)
        return std::nullopt;
    for (const int index : atClose) {
        const Hour& hour = judge.Hours()[index];
        const OffTheLineAtClose off{.Index = index,
                                    .Standard = !judge.IsReading(index) && hour.V == day.V,
                                    .Working = judge.TakesWorkingFromBefore(index) && hour.Vru == day.Vru};
        if (off.Standard || off.Working)
            return off;
    }
    return std::nullopt;
}

/// The day record's counters as the hours' line holds them at the moment that closes its day: a reading that
/// `ReadingsOffTheLineAtClose` takes for none gives way to the reading at the edge at which the days' bills
/// share the step across it. Where the ring no longer holds the hour, the day's counters stand.
template <typename Day, typename Hour>
Day JudgedByHours(Day day, const HourJudge<Hour>& judge, const CounterRange& range)
{
    const int reportHour = ReportHourOf(day);
    const std::optional<OffTheLineAtClose> off = ReadingsOffTheLineAtClose(day, judge);
    if (!off)
        return day;
    if (!off->Standard) {
        // The standard counter's step ends at the record.
        if (const std::optional<Hour> working = WorkingAtEdge(judge, off->Index, reportHour, range))
            day.Vru = working->Vru;
        return day;
    }
    const DateTime closes = *ToDateTime(judge.Hours()[off->Index].Stamp);
    const std::optional<int> before = LastValidOf(judge, off->Index);
    if (const std::optional<Hour> edge =
            before ? RecordAtEdge(judge, *before, closes, range) : std::nullopt) {
        day.V = edge->V;
        if (off->Working)
            day.Vru = edge->Vru;
    }
    return day;
}

/// The day record's run time as the hours' line holds it at the moment that closes its day: where the ring
/// still holds the hourly record stamped then with the day's reading, and the run-time counter's line takes
/// that reading for none, the run time that the recorder had counted there. Else the day's own.
template <typename Day, typename Hour>
RunTime RunTimeJudgedByHours(const Day& day, const HourJudge<Hour>& judge)
{
    const int reportHour = ReportHourOf(day);
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || reportHour >= kHoursPerDay)
        return day.Tnar;
    const DateTime closes = NextDayAt(*date, reportHour);
    for (const int index : judge.AtOrBefore(closes)) {
        const Hour& hour = judge.Hours()[index];
        if (ToDateTime(hour.Stamp) == closes && hour.Tnar == day.Tnar && !judge.ReadsRunTime(index))
            return CountedRunTimeAt(judge, index);
    }
    return day.Tnar;
}

/// The counters of the valid record `before` the moment `edge`, where the step from it to the next one
/// crosses the edge without run time before it, as while the recorder was off: they stood there up to the
/// edge, whatever the step gained after it.
template <typename Hour>
std::optional<Hour> StoodAtEdge(const HourJudge<Hour>& judge, int before, DateTime edge)
{
    const std::optional<int> next = judge.Valid().After(before);
    const std::optional<DateTime> to = next ? ToDateTime(judge.Hours()[*next].Stamp) : std::nullopt;
    if (!to || *to <= edge || judge.Between(before, *next).Seconds > (*to - edge).count())
        return std::nullopt;
    return judge.Hours()[before];
}

/// The counters on the hours' line at `edge`, a moment at which a day cut at `reportHour` opens or closes:
/// those of the valid record stamped then, or those at which the days' bills share the step that crosses it,
/// or at which the counters stood where the recorder was off across it. None where the ring holds no step at
/// the edge. A day record has no place among the hours, and comes to them by time, at the latest valid
/// record at or before the moment; the step from it is the one to the next valid record in the ring, as the
/// bills and the heads of hours take it.
template <typename Hour>
std::optional<Hour> LineAtEdge(const HourJudge<Hour>& judge, DateTime edge, int reportHour,
                               const CounterRange& range)
{
    using Among = typename HourJudge<Hour>::Among;
    const std::span<const int> latest = judge.AtOrBefore(edge, Among::Readings);
    if (latest.empty())
        return std::nullopt;
    const int before = latest.front();
    if (ToDateTime(judge.Hours()[before].Stamp) == edge)
        return WorkingAtEdge(judge, before, reportHour, range).value_or(judge.Hours()[before]);
    if (std::optional<Hour> shared = RecordAtEdge(judge, before, edge, range))
        return shared;
    return StoodAtEdge(judge, before, edge);
}

} // namespace tamiq
