#pragma once

#include "device/answer.h"
#include "device/billing_400.h"
#include "report/data/days/billing.h"
#include "report/data/days/report_days.h"
#include "report/data/judge/flow_limits.h"
#include "report/data/judge/line_at_edge.h"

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

/// Where the record at a day's edge read no working counter, the working counter's step across it, from the
/// sound reading before it to the next record, is shared at the edge as a step across a lost record is: the
/// day that the record closes takes the earlier part, in the record's own hour, and the next day the rest.
/// `within` is the standard counter's step into `index` within the day of `run`, from `before`.
template <typename Hour>
void ShareWorkingAtTheEdges(const HourJudge<Hour>& judge, int before, int index, HourRun run,
                            HourStep& within)
{
    const auto timeOf = [&judge](int record) { return *judge.TimeOf(record); };
    std::optional<HourStep> part;
    if (const int from = judge.WorkingReadingAtOrBefore(before); !within.WorkingUnknown) {
        if (from != before && timeOf(from) < run.Opens)
            part = WorkingPartAt(judge, from, index, run.Opens, false);
    } else if (const std::optional<int> next = judge.Valid().After(index);
               next && timeOf(index) == run.Closes()) {
        if (const int sound = judge.WorkingReadingAtOrBefore(index); sound != index)
            part = WorkingPartAt(judge, sound, *next, run.Closes(), true);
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
std::optional<HourStep> StepWithinDay(const HourJudge<Hour>& judge, int index, HourRun run)
{
    const std::optional<int> before = judge.Valid().Before(index);
    if (!before)
        return std::nullopt;
    const HourStep step = judge.Between(*before, index);
    if (const std::optional<StepSplit> split = SplitAt(judge, *before, index, run.Opens))
        return split->Later(step);
    HourStep within = step;
    if (judge.KeepsCounters() && !step.Fault)
        ShareWorkingAtTheEdges(judge, *before, index, run, within);
    return within;
}

/// What of a volume of the hour at `index`, such as a virtual channel's, lies within the day of `run`.
template <typename Hour>
std::int64_t VolumeWithinDay(const HourJudge<Hour>& judge, int index, HourRun run, std::int64_t volume)
{
    const std::optional<int> before = judge.Valid().Before(index);
    const std::optional<StepSplit> split = before ? SplitAt(judge, *before, index, run.Opens) : std::nullopt;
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
std::optional<CarriedStep> CarriedFrom(const HourJudge<Hour>& judge, HourRun run)
{
    const std::optional<int> last = LastValidOf(judge, run.LastIndex, run.FirstIndex);
    if (!last)
        return std::nullopt;
    const std::optional<int> next = judge.Valid().After(run.LastIndex);
    const std::optional<StepSplit> split = next ? SplitAt(judge, *last, *next, run.Closes()) : std::nullopt;
    if (!split)
        return std::nullopt;
    return CarriedStep{*next, *split, split->Earlier(judge.Between(*last, *next))};
}

/// The record with which the day of `run` would have closed, where the step after its last record carries a
/// part of the day: stamped at the day's end, with the last record's readings and that part added to them,
/// and measured at the means of the record that carries the step. Its abnormal situations are that record's,
/// and stay with the next day.
template <typename Hour>
Hour ClosingRecord(const HourJudge<Hour>& judge, HourRun run, const CarriedStep& carried,
                   const CounterRange& range)
{
    return RecordAtMoment(judge, run.LastIndex, carried.Index, run.Closes(), carried.Part, range);
}

/// Whether the day of `run` opens with readings at its edge: its first record lies within it, and the valid
/// record that the step into it begins from lies at the edge or before it.
template <typename Hour>
bool OpensAtItsEdge(const HourJudge<Hour>& judge, HourRun run)
{
    const std::optional<int> before = judge.Valid().Before(run.FirstIndex);
    return before && judge.TimeOf(*before) <= run.Opens && judge.TimeOf(run.FirstIndex) <= run.Closes();
}

/// The record that opens a period of days cut from hours, the first of `first`, where the period starts with
/// its first day, dated `firstDate`: a record of that date is kept, or that day opens with readings at its
/// edge, as at hour 23.
template <typename Hour>
RecordIndex OpeningOfPeriod(const HourJudge<Hour>& judge, HourRun first, Date firstDate)
{
    const bool starts = DateOf(judge.Hours()[first.FirstIndex].Stamp) == firstDate ||
                        (DateOf(first.Opens) == firstDate && OpensAtItsEdge(judge, first));
    return IndexIf(starts, first.FirstIndex);
}

/// Which record tells that a period of days cut from hours ends with its last day, besides a step after its
/// last record that crosses its end, as one across a reading at the edge that is no reading does.
enum class PeriodCloser : std::uint8_t {
    OfTheNextDate, ///< of the 700 and 800 families: one dated the day after the last, as it closes that day
    AtItsClose,    ///< of the 400 family: one stamped at the moment that closes the period
};

/// The record that closes a period of days cut from hours, the last of `last`, where the period is finished
/// with its last day, dated `lastDate`: that day had ended, and the record of its close is kept, or the step
/// after it crosses the period's end.
template <typename Hour>
RecordIndex ClosingOfPeriod(const HourJudge<Hour>& judge, HourRun last, Date lastDate, PeriodCloser closer)
{
    const RecordStamp stamp = judge.Hours()[last.LastIndex].Stamp;
    const bool kept = closer == PeriodCloser::OfTheNextDate ? DateOf(stamp) == lastDate + std::chrono::days(1)
                                                            : ToDateTime(stamp) == last.Closes();
    const bool crossed = DateOf(last.Opens) == lastDate && CarriedFrom(judge, last);
    return kept || crossed ? ClosingIndex(last) : std::nullopt;
}

/// An hour of `pHour400Arch` in the day of `run`, with what the judgement's step into it gives within the day
/// in place of the increments that the reader took from the record before: its gains, its run time, and its
/// row's time without power at the larger contract flow. The oldest valid record gains nothing. Without a
/// run, no step is shared.
sHour400Arch HourOf400(const sAnswer& answer, const HourJudge<sHour400Arch>& judge, int index,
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
inline double RuntimeAtStart(const HourJudge<sHour800Arch>& judge, int index)
{
    return CountedRunHoursAt(judge, judge.Valid().ReferenceOf(index));
}

/// The hours at `indices` of `pHour800Arch`, each at the contract in force when it began, and the rest of the
/// day at `atEnd`. An hour's time without power is what its run time lacks of the clock's time that its row
/// closes (`SpanOfRow`), since the valid record before it or `opens`: the hours that have no valid record go
/// with the one that follows them, and one whose counters moved as nothing explains was wholly without power.
DayBill BillHours(const HourJudge<sHour800Arch>& judge, std::span<const int> indices, DateTime opens,
                  const FlowAt& flowAt, ContractFlow atEnd);
/// A run's rest is at the contract in force at its end.
DayBill BillHours(const HourJudge<sHour800Arch>& judge, HourRun run, DateTime opens, const FlowAt& flowAt);

/// From `pHour400Arch`, whose steps the caller has taken once for all its days.
sDayHoursSum SumHours400ForDay(const sAnswer& answer, const HourJudge<sHour400Arch>& judge, HourRun run);
/// From the steps of `pHour800Arch`, which the caller has taken once for all its days.
sDayHoursSum SumHours800ForDay(const HourJudge<sHour800Arch>& judge, const DayBill& bill, HourRun run,
                               const Sensors& sensors);
/// The run time, the downtime and the flags alone, from the steps of `pHour800Arch` or of a virtual channel's
/// member, which the caller has taken once for all its days.
sDayHoursSum SumTimesAndFlags800(const HourJudge<sHour800Arch>& judge, HourRun run);
/// A virtual channel's volume of the hour at an index of `pHour800Arch`, which the caller knows.
using ChannelVolumeAt = std::function<std::int64_t(int)>;

/// From a virtual channel's `pHour800Arch`: the times, the flags and `VnormDelta` alone.
sDayHoursSum SumHoursTotalForDay(const HourJudge<sHour800Arch>& judge, HourRun run,
                                 const ChannelVolumeAt& volumeOf);

} // namespace tamiq
