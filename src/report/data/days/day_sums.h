#pragma once

#include "device/answer.h"
#include "device/billing_400.h"
#include "report/data/days/billing.h"
#include "report/data/days/report_days.h"
#include "report/data/judge/flow_limits.h"

#include <bit>
#include <functional>
#include <limits>
#include <span>

// The figures of a reporting day, summed from one run of hourly records.
namespace tamiq {

struct sDayHoursSum {
    RunTime RuntimeRawEnd;
    int RunSeconds = 0;
    int DownSeconds = 0; ///< what the run time lacks of as much of its day as had come
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;

    std::uint32_t VnormEnd = 0;
    std::uint32_t VrabEnd = 0;
    std::uint32_t VnormDelta = 0; ///< in two's complement for a virtual channel
    std::uint32_t VrabDelta = 0;
    float HeatEnd = 0;
    float HeatDelta = 0;

    // Weighted by run time; `kNoMean` without it
    float PMean = 0;
    float TMean = 0; ///< K

    int TnsMinutes = 0; ///< of НС1
    int Tns2Minutes = 0;
    /// Each of these is `kNotAvailable` where it was billed at a flow that is not, and so is the sum then.
    float VnsSum = 0;
    float Vns0Sum = 0;
    float Vns1Sum = 0;
    float Vns2Sum = 0;

    double RunHours() const { return SecondsToHours(RunSeconds); }
    int DowntimeMinutes() const { return RoundedMinutes(DownSeconds); }
};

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
void TellByCounters(const HourSteps<Hour>& steps, int before, int after, DateTime boundary, StepSplit& split)
{
    const std::vector<Hour>& hours = steps.Hours();
    if (!steps.KeepsCounters()) {
        TellByVolumesOfTheHour(hours, before, after, boundary, split);
        return;
    }
    for (int index = before + 1; index < after; ++index) {
        if (ToDateTime(hours[index].Stamp) != boundary)
            continue;
        const HourStep earlier = steps.Between(before, index);
        const HourStep later = steps.Between(index, after);
        const HourStep whole = steps.Between(before, after);
        const auto told = [](long double part, long double rest, long double all) {
            return part + rest == all ? std::optional(StepSplit::Told{part, all}) : std::nullopt;
        };
        const bool working = !earlier.WorkingUnknown && !later.WorkingUnknown && !whole.WorkingUnknown;
        if (!earlier.Fault && !later.Fault) {
            split.Standard = told(earlier.Volume, later.Volume, whole.Volume);
            if (working)
                split.Working = told(earlier.WorkingVolume, later.WorkingVolume, whole.WorkingVolume);
        }
        if constexpr (requires { hours[index].Heat; }) {
            // The heat counter is judged on its own: where the standard counter's reading at the boundary is
            // no reading, the heat counter's still tells its part, if it and the one before are sound.
            std::optional<float> part = earlier.Heat;
            if (earlier.Fault)
                part = steps.WorkingReadingAtOrBefore(before) == before &&
                               steps.WorkingReadingAtOrBefore(index) == index
                           ? std::optional(HeatBetween(hours[before].Heat, hours[index].Heat))
                           : std::nullopt;
            // A reading that lies on the way from one record's to the other's gains no more than the whole.
            if (working && part && *part <= whole.Heat)
                split.Heat = StepSplit::Told{*part, whole.Heat};
        }
        return;
    }
}

/// Where the step from the valid record `before` to the one `after` crosses `boundary` with run time for
/// both sides. A counter fault is no step to share, nor one across a clock that was set back.
template <typename Hour>
std::optional<StepSplit> SplitAt(const HourSteps<Hour>& steps, int before, int after, DateTime boundary)
{
    const DateTime from = *ToDateTime(steps.Hours()[before].Stamp);
    const DateTime to = *ToDateTime(steps.Hours()[after].Stamp);
    if (!(from < boundary && boundary < to))
        return std::nullopt;
    const HourStep step = steps.Between(before, after);
    const int later = static_cast<int>(std::min<std::int64_t>(step.Seconds, (to - boundary).count()));
    if (step.Fault || later == step.Seconds)
        return std::nullopt;
    StepSplit split{.Seconds = step.Seconds, .EarlierSeconds = step.Seconds - later};
    TellByCounters(steps, before, after, boundary, split);
    return split;
}

/// The working counter's part of the step from `from` to `to` that lies on one side of `boundary`.
template <typename Hour>
std::optional<HourStep> WorkingPartAt(const HourSteps<Hour>& steps, int from, int to, DateTime boundary,
                                      bool earlier)
{
    const HourStep whole = steps.Between(from, to);
    const std::optional<StepSplit> split = SplitAt(steps, from, to, boundary);
    if (whole.WorkingUnknown || !split)
        return std::nullopt;
    return earlier ? split->Earlier(whole) : split->Later(whole);
}

/// The record at `index`, where it is stamped at the edge of a day cut at `reportHour` and read no working
/// counter while its standard counter's step ends there, with the working readings at the edge: its working
/// counter's step from its sound reading before it to the next record shared at the edge, as the days' bills
/// share it. None where the record lies inside a day, its working reading stands, or nothing tells it.
template <typename Hour>
std::optional<Hour> WorkingAtEdge(const HourSteps<Hour>& steps, int index, int reportHour,
                                  const CounterRange& range)
{
    const std::optional<DateTime> edge = ToDateTime(steps.Hours()[index].Stamp);
    if (!edge || *edge != AtHour(DateOf(*edge), reportHour))
        return std::nullopt;
    const int sound = steps.WorkingReadingAtOrBefore(index);
    const std::optional<int> next = steps.Valid().After(index);
    if (sound == index || !next)
        return std::nullopt;
    const std::optional<HourStep> part = WorkingPartAt(steps, sound, *next, *edge, true);
    if (!part)
        return std::nullopt;
    const Hour& from = steps.Hours()[sound];
    Hour hour = steps.Hours()[index];
    hour.Vru = static_cast<std::uint32_t>(CounterRange::After(from.Vru, part->WorkingVolume, range.Working));
    if constexpr (requires { hour.Heat; }) {
        hour.Heat = static_cast<float>(CounterRange::After(from.Heat, part->Heat, kVolumeCounterWrap));
        if (range.KeepsHeat)
            hour.Vru = std::bit_cast<std::uint32_t>(hour.Heat);
    }
    return hour;
}

/// Where the record at a day's edge read no working counter, the working counter's step across it, from the
/// sound reading before it to the next record, is shared at the edge as a step across a lost record is: the
/// day that the record closes takes the earlier part, in the record's own hour, and the next day the rest.
/// `within` is the standard counter's step into `index` within the day of `run`, from `before`.
template <typename Hour>
void ShareWorkingAtTheEdges(const HourSteps<Hour>& steps, int before, int index, HourRun run,
                            HourStep& within)
{
    const auto timeOf = [&steps](int record) { return *ToDateTime(steps.Hours()[record].Stamp); };
    std::optional<HourStep> part;
    if (const int from = steps.WorkingReadingAtOrBefore(before); !within.WorkingUnknown) {
        if (from != before && timeOf(from) < run.Opens)
            part = WorkingPartAt(steps, from, index, run.Opens, false);
    } else if (const std::optional<int> next = steps.Valid().After(index);
               next && timeOf(index) == run.Closes()) {
        if (const int sound = steps.WorkingReadingAtOrBefore(index); sound != index)
            part = WorkingPartAt(steps, sound, *next, run.Closes(), true);
    }
    if (part) {
        within.WorkingVolume = part->WorkingVolume;
        within.Heat = part->Heat;
        within.WorkingUnknown = false;
    }
}

/// What the step into the valid record at `index` gained within the day of `run`; nothing for the oldest
/// valid record.
template <typename Hour>
std::optional<HourStep> StepWithinDay(const HourSteps<Hour>& steps, int index, HourRun run)
{
    const std::optional<int> before = steps.Valid().Before(index);
    if (!before)
        return std::nullopt;
    const HourStep step = steps.Between(*before, index);
    if (const std::optional<StepSplit> split = SplitAt(steps, *before, index, run.Opens))
        return split->Later(step);
    HourStep within = step;
    if (steps.KeepsCounters() && !step.Fault)
        ShareWorkingAtTheEdges(steps, *before, index, run, within);
    return within;
}

/// What of a volume of the hour at `index`, such as a virtual channel's, lies within the day of `run`.
template <typename Hour>
std::int64_t VolumeWithinDay(const HourSteps<Hour>& steps, int index, HourRun run, std::int64_t volume)
{
    const std::optional<int> before = steps.Valid().Before(index);
    const std::optional<StepSplit> split = before ? SplitAt(steps, *before, index, run.Opens) : std::nullopt;
    return split ? volume - split->EarlierPart(volume) : volume;
}

/// The valid record after a run, whose step began within the run's day, and the part of it that the day
/// takes.
struct CarriedStep {
    int Index = 0;
    StepSplit Split;
    HourStep Part;
};

template <typename Hour>
std::optional<CarriedStep> CarriedFrom(const HourSteps<Hour>& steps, HourRun run)
{
    // A virtual channel's member may have no record where the channel's run ends: its step then begins at
    // its last record within the run.
    const std::optional<int> last =
        steps.IsValid(run.LastIndex) ? std::optional(run.LastIndex) : steps.Valid().Before(run.LastIndex);
    if (!last || *last < run.FirstIndex)
        return std::nullopt;
    const std::optional<int> next = steps.Valid().After(run.LastIndex);
    const std::optional<StepSplit> split = next ? SplitAt(steps, *last, *next, run.Closes()) : std::nullopt;
    if (!split)
        return std::nullopt;
    return CarriedStep{*next, *split, split->Earlier(steps.Between(*last, *next))};
}

/// The record with which the day of `run` would have closed, where the step after its last record carries a
/// part of the day: stamped at the day's end, with the last record's readings and that part added to them,
/// and measured at the means of the record that carries the step. Its abnormal situations are that record's,
/// and stay with the next day.
template <typename Hour>
Hour ClosingRecord(const HourSteps<Hour>& steps, HourRun run, const CarriedStep& carried,
                   const CounterRange& range)
{
    const Hour& last = steps.Hours()[run.LastIndex];
    const Hour& next = steps.Hours()[carried.Index];
    const CivilTime end = ToCivil(run.Closes());
    constexpr int kRunTimeWrapSeconds = kRunTimeWrapHours * kSecondsPerHour;
    const int runSeconds = (last.Tnar.TotalSeconds() + carried.Part.Seconds) % kRunTimeWrapSeconds;

    Hour closing{};
    closing.Stamp = {.Minute = static_cast<std::uint8_t>(end.Minute),
                     .Hour = static_cast<std::uint8_t>(end.Hour),
                     .Day = static_cast<std::uint8_t>(end.Day),
                     .Month = static_cast<std::uint8_t>(end.Month),
                     .Year = static_cast<std::uint8_t>(end.Year % 100)};
    closing.Tnar = {.Seconds = static_cast<std::uint8_t>(runSeconds % kSecondsPerMinute),
                    .Minutes = static_cast<std::uint8_t>(runSeconds / kSecondsPerMinute % kMinutesPerHour),
                    .Hours = static_cast<std::uint16_t>(runSeconds / kSecondsPerHour)};
    closing.V = static_cast<std::uint32_t>(CounterRange::After(last.V, carried.Part.Volume, range.Standard));
    closing.Vru =
        static_cast<std::uint32_t>(CounterRange::After(last.Vru, carried.Part.WorkingVolume, range.Working));
    if constexpr (requires { closing.Heat; }) {
        closing.Heat =
            static_cast<float>(CounterRange::After(last.Heat, carried.Part.Heat, kVolumeCounterWrap));
        if (carried.Part.WorkingUnknown)
            closing.Heat = std::numeric_limits<float>::quiet_NaN();
        if (range.KeepsHeat)
            closing.Vru = std::bit_cast<std::uint32_t>(closing.Heat);
    }
    // A reading that is not known lies beyond the counter's range.
    if (carried.Part.WorkingUnknown && !range.KeepsHeat)
        closing.Vru = std::numeric_limits<std::uint32_t>::max();
    closing.P = next.P;
    closing.T = next.T;
    return closing;
}

/// The record with which a period of hours would have opened or closed at `edge`, where no valid record is
/// stamped there and the step from the valid record `before` to the next one crosses it: the readings that
/// the bills of the days on either side share the step at. None where nothing crosses the edge.
template <typename Hour>
std::optional<Hour> RecordAtEdge(const HourSteps<Hour>& steps, int before, DateTime edge,
                                 const CounterRange& range)
{
    const HourRun run{.FirstIndex = before, .LastIndex = before, .Opens = edge - std::chrono::days(1)};
    const std::optional<CarriedStep> carried = CarriedFrom(steps, run);
    return carried ? std::optional(ClosingRecord(steps, run, *carried, range)) : std::nullopt;
}

/// Whether the day of `run` opens with readings at its edge: its first record lies within it, and the valid
/// record that the step into it begins from lies at the edge or before it.
template <typename Hour>
bool OpensAtItsEdge(const HourSteps<Hour>& steps, HourRun run)
{
    const std::optional<int> before = steps.Valid().Before(run.FirstIndex);
    const auto time = [&steps](int index) { return ToDateTime(steps.Hours()[index].Stamp); };
    return before && time(*before) <= run.Opens && time(run.FirstIndex) <= run.Closes();
}

/// Of the day, cut at `reportHour`, whose first valid record is `first`: at its opening.
template <typename Hour>
std::optional<Hour> OpeningAtEdge(const HourSteps<Hour>& steps, int first, int reportHour,
                                  const CounterRange& range)
{
    const std::optional<int> before = steps.Valid().Before(first);
    const std::optional<DateTime> time = ToDateTime(steps.Hours()[first].Stamp);
    return before && time ? RecordAtEdge(steps, *before, OpeningOfDay(*time, reportHour), range)
                          : std::nullopt;
}

/// Of the day, cut at `reportHour`, whose last record is `last`: at its end. A virtual channel's member may
/// have no valid record there, and its step then begins at its valid record before.
template <typename Hour>
std::optional<Hour> ClosingAtEdge(const HourSteps<Hour>& steps, int last, int reportHour,
                                  const CounterRange& range)
{
    const std::optional<DateTime> time = ToDateTime(steps.Hours()[last].Stamp);
    const std::optional<int> before = steps.IsValid(last) ? std::optional(last) : steps.Valid().Before(last);
    return time && before
               ? RecordAtEdge(steps, *before, OpeningOfDay(*time, reportHour) + std::chrono::days(1), range)
               : std::nullopt;
}

/// An hour of `pHour400Arch` in the day of `run`. Where the record before it is not valid, or its counters
/// moved in a way that nothing explains, or its step began the day before, it gains what its step gives
/// within the day in place of what the reader took from the record before. Without a run, no step is shared.
sHour400Arch HourOf400(const sAnswer& answer, const HourSteps<sHour400Arch>& steps, int index,
                       HourRun run = {});

/// What a day's abnormal situations are billed at: the contract in force in each of its hours.
struct DayBill {
    HourlyBill Downtime;
    HourlyBill Ns1;

    /// A day that has no hours to tell is billed wholly at one contract.
    static DayBill At(ContractFlow flow) { return {HourlyBill(flow), HourlyBill(flow)}; }
};

/// The contract flow in force at a run time in hours, which the caller knows.
using FlowAt = std::function<ContractFlow(double)>;

/// An hour is billed at the contract in force when it began, so that a change of contract on the hour bills
/// the hours after it and none before. It began with the valid record before it.
inline double RuntimeAtStart(const HourSteps<sHour800Arch>& steps, int index)
{
    return TimeToHours(steps.Hours()[steps.Valid().ReferenceOf(index)].Tnar);
}

/// The hours at `indices` of `pHour800Arch`, each at the contract in force when it began, and the rest of the
/// day at `atEnd`. An hour's time without power is what its run time lacks of the time since the hour before,
/// or since `opens`: the hours that have no valid record go with the one that follows them, and one whose
/// counters moved as nothing explains was wholly without power.
DayBill BillHours(const HourSteps<sHour800Arch>& steps, std::span<const int> indices, DateTime opens,
                  const FlowAt& flowAt, ContractFlow atEnd);
/// A run's rest is at the contract in force at its end.
DayBill BillHours(const HourSteps<sHour800Arch>& steps, HourRun run, DateTime opens, const FlowAt& flowAt);

/// From `pHour400Arch`, whose steps the caller has taken once for all its days.
sDayHoursSum SumHours400ForDay(const sAnswer& answer, const HourSteps<sHour400Arch>& steps, HourRun run);
/// From the steps of `pHour800Arch`, which the caller has taken once for all its days.
sDayHoursSum SumHours800ForDay(const HourSteps<sHour800Arch>& steps, const DayBill& bill, HourRun run,
                               const Sensors& sensors);
/// The run time, the downtime and the flags alone, from the steps of `pHour800Arch` or of a virtual channel's
/// member, which the caller has taken once for all its days.
sDayHoursSum SumTimesAndFlags800(const HourSteps<sHour800Arch>& steps, HourRun run);
/// A virtual channel's volume of the hour at an index of `pHour800Arch`, which the caller knows.
using ChannelVolumeAt = std::function<std::int64_t(int)>;

/// From a virtual channel's `pHour800Arch`: the times, the flags and `VnormDelta` alone.
sDayHoursSum SumHoursTotalForDay(const sAnswer& answer, HourRun run, const ChannelVolumeAt& volumeOf);

} // namespace tamiq
