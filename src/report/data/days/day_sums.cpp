#include "report/data/days/day_sums.h"

#include "device/meter_rules.h"
#include "report/data/days/day_hours.h"
#include "report/data/days/hours_without_records.h"

#include <numeric>

namespace tamiq {
namespace {

/// Visits the valid records of a run by index, each with what it gained within the day since the valid record
/// before it. The oldest valid record stands for itself, and takes none.
template <typename Hour, typename Visit>
void WalkRun(const HourJudge<Hour>& judge, HourRun run, Visit visit)
{
    for (int index = run.FirstIndex; index <= run.LastIndex; ++index) {
        if (judge.IsReading(index))
            visit(index, StepWithinDay(judge, index, run));
    }
}

/// Visits the records of a run as `WalkRun` does, and besides them those that are no reading for their
/// counters, which book their own hours but gain nothing: they come without a step, and not `valid`.
template <typename Hour, typename Visit>
void WalkRecords(const HourJudge<Hour>& judge, HourRun run, Visit visit)
{
    for (int index = run.FirstIndex; index <= run.LastIndex; ++index) {
        if (judge.IsReading(index))
            visit(index, StepWithinDay(judge, index, run), true);
        else if (judge.IsNoneForCounters(index))
            visit(index, std::nullopt, false);
    }
}

/// What a record books counts but where the step into it is a fault: its hour is billed as one without a
/// record.
constexpr bool CountsBookings(const std::optional<HourStep>& step)
{
    return !(step && step->Fault);
}

/// The time that a run must account for with its run time; what the run time lacks of it is downtime. It is
/// the time of its day up to its last record, and after that as much of the day as had come, but where the
/// clock was set back between two records, the step between them holds as much time as its run time: a meter
/// whose counter went on did not stop, and the day holds two runs, neither of which bills the other's time.
template <typename Hour>
int SecondsToAccountFor(const HourJudge<Hour>& judge, HourRun run)
{
    const auto held = [](const ClockSpan& span) { return std::max<std::int64_t>(span.Seconds(), 0); };
    std::int64_t seconds = 0;
    WalkRun(judge, run, [&](int index, const std::optional<HourStep>& step) {
        const ClockSpan span = SpanOfRow(judge, index, run.Opens);
        seconds += step && span.ClockWentBack ? step->Seconds : held(span);
    });
    if (const ClockSpan after = SpanAfterRecord(judge, run.LastIndex, run); !after.ClockWentBack)
        seconds += held(after);
    return static_cast<int>(seconds);
}

/// A counter fault gains nothing, so that its hour is billed as one without a record.
template <typename Hour>
sDayHoursSum SumTimesAndFlags(const HourJudge<Hour>& judge, const std::vector<Hour>& hours, HourRun run)
{
    sDayHoursSum sum{.RuntimeRawEnd = hours[run.LastIndex].Tnar};
    WalkRecords(judge, run, [&](int index, const std::optional<HourStep>& step, bool) {
        sum.RunSeconds += step ? step->Seconds : 0;
        const Bookings booked = judge.BookingsOf(index);
        sum.FlagA |= booked.FlagA;
        sum.FlagB |= booked.FlagB;
    });
    if (const std::optional<CarriedStep> carried = CarriedFrom(judge, run))
        sum.RunSeconds += carried->Part.Seconds;
    sum.DownSeconds = std::max(SecondsToAccountFor(judge, run) - sum.RunSeconds, 0);
    return sum;
}

/// A mean weighted by run time. A value that its sensor cannot give stays out of it, with its run time.
class WeightedMean {
public:
    explicit WeightedMean(SensorRange sensor) : sensor_(sensor) {}

    void Add(int seconds, float value)
    {
        if (sensor_.Gives(value))
            Grow(sum_, SecondsToHours(seconds) * static_cast<long double>(value));
        else
            unknownSeconds_ += seconds;
    }

    /// Without any run time of known values there is no mean.
    float Over(int runSeconds) const
    {
        const int seconds = runSeconds - unknownSeconds_;
        return seconds > 0 ? static_cast<float>(sum_ / SecondsToHours(seconds)) : kNoMean;
    }

private:
    SensorRange sensor_;
    float sum_ = 0;
    int unknownSeconds_ = 0;
};

/// What both families of transducers sum alike.
template <typename Hour>
sDayHoursSum SumMeasurements(const HourJudge<Hour>& judge, const std::vector<Hour>& hours, HourRun run,
                             const Sensors& sensors)
{
    sDayHoursSum sum = SumTimesAndFlags(judge, hours, run);
    sum.VnormEnd = hours[run.LastIndex].V;
    sum.VrabEnd = hours[run.LastIndex].Vru;
    WeightedMean pressure(sensors.Kilopascals);
    WeightedMean temperature(sensors.Kelvin);
    WalkRecords(judge, run, [&](int index, const std::optional<HourStep>& step, bool valid) {
        const Hour& hour = hours[index];
        const HourStep gained = step.value_or(HourStep{});
        if (gained.Fault)
            return;
        GrowIfKnown(sum.Vns2Sum, judge.BookingsOf(index).Ns2Volume.value_or(0));
        if (!valid)
            return;
        sum.VnormDelta += gained.Volume;
        sum.VrabDelta += gained.WorkingVolume;
        pressure.Add(gained.Seconds, hour.P);
        temperature.Add(gained.Seconds, hour.T);
    });
    // The part of the next record's step that lies in the day was measured at that record's means.
    if (const std::optional<CarriedStep> carried = CarriedFrom(judge, run)) {
        sum.VnormDelta += carried->Part.Volume;
        sum.VrabDelta += carried->Part.WorkingVolume;
        pressure.Add(carried->Part.Seconds, hours[carried->Index].P);
        temperature.Add(carried->Part.Seconds, hours[carried->Index].T);
    }
    sum.PMean = pressure.Over(sum.RunSeconds);
    sum.TMean = temperature.Over(sum.RunSeconds);
    return sum;
}

/// In single precision and in the order given, as the parts are; see `NsVolume`.
float SumOfNs(float first, float second, float third)
{
    const bool known = first != kNotAvailable && second != kNotAvailable && third != kNotAvailable;
    return known ? first + second + third : float{kNotAvailable};
}

/// Whether every reading of heat that the run's steps take, from the reference on, is one.
bool ReadsEveryHeat(const HourJudge<sHour400Arch>& judge, HourRun run)
{
    const int reference = judge.Valid().ReferenceOf(run.FirstIndex);
    bool every = !judge.TakesWorkingFromBefore(reference) && !judge.TakesWorkingFromBefore(run.LastIndex);
    WalkRun(judge, run, [&](int index, const std::optional<HourStep>& step) {
        every = every && !judge.TakesWorkingFromBefore(index) && !(step && step->WorkingUnknown);
    });
    return every;
}

/// From the counter's readings at the run's ends, and the parts of the steps that it shares with the days
/// beside it. Where a reading of heat is none, or a step of it no meter gains, the run's sound steps are
/// summed instead, as its rows show them.
void SumHeat(const HourJudge<sHour400Arch>& judge, HourRun run, sDayHoursSum& sum)
{
    const std::vector<sHour400Arch>& hours = judge.Hours();
    sum.HeatEnd = hours[run.LastIndex].Heat;
    if (!ReadsEveryHeat(judge, run)) {
        sum.HeatDelta = 0;
        WalkRun(judge, run,
                [&](int, const std::optional<HourStep>& step) { sum.HeatDelta += step ? step->Heat : 0; });
    } else {
        const int reference = judge.Valid().ReferenceOf(run.FirstIndex);
        const float before = hours[reference].Heat;
        const float after = hours[run.LastIndex].Heat;
        sum.HeatDelta = after >= before ? after - before : float{kVolumeCounterWrap} - before + after;
        if (const std::optional<StepSplit> split = SplitAt(judge, reference, run.FirstIndex, run.Opens))
            sum.HeatDelta -= split->EarlierHeat(judge.Between(reference, run.FirstIndex).Heat);
    }
    if (const std::optional<CarriedStep> carried = CarriedFrom(judge, run))
        sum.HeatDelta += carried->Part.Heat;
}

} // namespace

DayBill BillHours(const HourJudge<sHour800Arch>& judge, std::span<const int> indices, DateTime opens,
                  const FlowAt& flowAt, ContractFlow atEnd)
{
    DayBill bill = DayBill::At(atEnd);
    for (const int index : indices) {
        if (!judge.IsRecord(index))
            continue;
        const ContractFlow flow = flowAt(RuntimeAtStart(judge, index));
        const int ns1Seconds = judge.BookingsOf(index).Ns1Seconds.value_or(0);
        // A record that is no reading for its counters books its НС1 time, and leaves its downtime to the
        // step across it.
        if (!judge.IsReading(index)) {
            bill.Ns1.Add(flow, ns1Seconds);
            continue;
        }
        const std::optional<HourStep> step = judge.To(index);
        const std::int64_t span = SpanOfRow(judge, index, opens).Seconds();
        bill.Downtime.Add(flow, std::max(Low32(span) - (step ? step->Seconds : 0), 0));
        bill.Ns1.Add(flow, step && step->Fault ? 0 : ns1Seconds);
    }
    return bill;
}

DayBill BillHours(const HourJudge<sHour800Arch>& judge, HourRun run, DateTime opens, const FlowAt& flowAt)
{
    std::vector<int> indices(run.LastIndex - run.FirstIndex + 1);
    std::iota(indices.begin(), indices.end(), run.FirstIndex);
    return BillHours(judge, indices, opens, flowAt, flowAt(CountedRunHoursAt(judge, run.LastIndex)));
}

sHour400Arch HourOf400(const sAnswer& answer, const HourJudge<sHour400Arch>& judge, int index, HourRun run)
{
    sHour400Arch hour = answer.pHour400Arch[index];
    const HourStep step = StepWithinDay(judge, index, run).value_or(HourStep{});
    hour.dV = step.Volume;
    hour.dVru = step.WorkingVolume;
    hour.dHeat = step.Heat;
    if (judge.Valid().Before(index))
        SetHoursOn400(hour, step.Seconds, answer.Common400, SecondsOfRow(judge, index, run.Opens));
    else
        hour.Ton = hour.Toff = hour.Voff = 0;
    return hour;
}

sDayHoursSum SumHours400ForDay(const sAnswer& answer, const HourJudge<sHour400Arch>& judge, HourRun run)
{
    const std::vector<sHour400Arch>& hours = judge.Hours();
    const CommonBlock400& block = answer.Common400;
    sDayHoursSum sum = SumMeasurements(judge, hours, run, Sensors::Of(answer.PPBlock));

    int ns1Seconds = 0;
    int ns2Seconds = 0;
    float offVolume = 0;
    WalkRecords(judge, run, [&](int index, const std::optional<HourStep>& step, bool valid) {
        if (CountsBookings(step)) {
            const Bookings booked = judge.BookingsOf(index);
            ns1Seconds += booked.Ns1Seconds.value_or(0);
            ns2Seconds += booked.Ns2Seconds.value_or(0);
        }
        if (valid)
            GrowIfKnown(offVolume, HourOf400(answer, judge, index, run).Voff);
    });
    sum.TnsMinutes = ns1Seconds / kSecondsPerMinute;
    if (KeepsTns2(block.Version))
        sum.Tns2Minutes = RoundedMinutes(ns2Seconds);

    // Without any run time the volumes of its rows' time without power stand for the downtime. They are
    // billed as the downtime is, so that the day's row agrees with the period's totals and the hours.
    if (sum.RunSeconds == 0) {
        sum.DownSeconds = 0;
        sum.Vns0Sum = offVolume;
    } else {
        sum.Vns0Sum =
            static_cast<float>(ContractFlow(LargerContractFlow(block)).OverSeconds(sum.DownSeconds));
    }

    const ContractFlow flow(sum.TMean > block.BoundaryTemperature ? block.ContractFlowHigh
                                                                  : block.ContractFlowLow);
    sum.Vns1Sum = static_cast<float>(flow.Over(sum.TnsMinutes, kMinutesPerHour));
    sum.VnsSum = SumOfNs(KeepsTns2(block.Version) ? 0 : sum.Vns2Sum, sum.Vns0Sum, sum.Vns1Sum);

    if (answer.Firmware.CountsHeat())
        SumHeat(judge, run, sum);
    return sum;
}

sDayHoursSum SumHours800ForDay(const HourJudge<sHour800Arch>& judge, const DayBill& bill, HourRun run,
                               const Sensors& sensors)
{
    const std::vector<sHour800Arch>& hours = judge.Hours();
    sDayHoursSum sum = SumMeasurements(judge, hours, run, sensors);
    int ns1Seconds = 0;
    WalkRecords(judge, run, [&](int index, const std::optional<HourStep>& step, bool) {
        ns1Seconds += CountsBookings(step) ? judge.BookingsOf(index).Ns1Seconds.value_or(0) : 0;
    });
    sum.TnsMinutes = RoundedMinutes(ns1Seconds);

    sum.Vns0Sum = static_cast<float>(bill.Downtime.OverSeconds(sum.DownSeconds));
    sum.Vns1Sum = static_cast<float>(bill.Ns1.OverSeconds(ns1Seconds));
    sum.VnsSum = SumOfNs(sum.Vns0Sum, sum.Vns1Sum, sum.Vns2Sum);
    return sum;
}

sDayHoursSum SumTimesAndFlags800(const HourJudge<sHour800Arch>& judge, HourRun run)
{
    return SumTimesAndFlags(judge, judge.Hours(), run);
}

sDayHoursSum SumHoursTotalForDay(const HourJudge<sHour800Arch>& judge, HourRun run,
                                 const ChannelVolumeAt& volumeOf)
{
    const std::vector<sHour800Arch>& hours = judge.Hours();
    sDayHoursSum sum = SumTimesAndFlags(judge, hours, run);
    WalkRun(judge, run, [&](int index, const std::optional<HourStep>& step) {
        sum.VnormDelta +=
            step && step->Fault
                ? 0
                : static_cast<std::uint32_t>(VolumeWithinDay(judge, index, run, volumeOf(index)));
    });
    if (const std::optional<CarriedStep> carried = CarriedFrom(judge, run))
        sum.VnormDelta += static_cast<std::uint32_t>(carried->Split.EarlierPart(volumeOf(carried->Index)));
    return sum;
}

} // namespace tamiq
