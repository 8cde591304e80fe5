#include "report/data/day_sums.h"

#include <numeric>

namespace tamiq {
namespace {

template <typename Hour>
std::span<const Hour> HoursOf(const std::vector<Hour>& hours, HourRun run)
{
    return std::span(hours).subspan(run.FirstIndex, run.LastIndex - run.FirstIndex + 1);
}

template <typename Hour>
sDayHoursSum SumTimesAndFlags(const std::vector<Hour>& hours, HourRun run)
{
    sDayHoursSum sum{.RuntimeRawEnd = hours[run.LastIndex].Tnar};
    sum.RunSeconds = SecondsBetween(hours[run.ReferenceIndex()].Tnar, sum.RuntimeRawEnd);
    sum.DownSeconds = std::max(run.DaySeconds - sum.RunSeconds, 0);
    for (const Hour& hour : HoursOf(hours, run)) {
        sum.FlagA |= hour.FlagA;
        sum.FlagB |= hour.FlagB;
    }
    return sum;
}

/// What both families of transducers sum alike.
template <typename Hour>
sDayHoursSum SumMeasurements(const std::vector<Hour>& hours, HourRun run)
{
    sDayHoursSum sum = SumTimesAndFlags(hours, run);
    const Hour& reference = hours[run.ReferenceIndex()];
    sum.VnormEnd = hours[run.LastIndex].V;
    sum.VrabEnd = hours[run.LastIndex].Vru;
    sum.VnormDelta = VolumeBetween(reference.V, sum.VnormEnd);
    sum.VrabDelta = VolumeBetween(reference.Vru, sum.VrabEnd);

    RunTime before = reference.Tnar;
    for (const Hour& hour : HoursOf(hours, run)) {
        const long double weight = SecondsToHours(SecondsBetween(before, hour.Tnar));
        Grow(sum.PMean, weight * hour.P);
        Grow(sum.TMean, weight * hour.T);
        GrowIfKnown(sum.Vns2Sum, hour.Qns2);
        before = hour.Tnar;
    }
    for (float* const mean : {&sum.PMean, &sum.TMean})
        *mean = sum.RunSeconds == 0 ? 0 : static_cast<float>(*mean / sum.RunHours());
    return sum;
}

/// In single precision and in the order given, as the parts are; see `NsVolume`.
float SumOfNs(float first, float second, float third)
{
    const bool known = first != kNotAvailable && second != kNotAvailable && third != kNotAvailable;
    return known ? first + second + third : float{kNotAvailable};
}

void SumHeat(sDayHoursSum& sum, float before, float after)
{
    sum.HeatEnd = after;
    sum.HeatDelta = after >= before ? after - before : float{kVolumeCounterWrap} - before + after;
}

} // namespace

DayBill BillHours(const std::vector<sHour800Arch>& hours, std::span<const int> indices, DateTime opens,
                  const FlowAt& flowAt, ContractFlow atEnd)
{
    DayBill bill = DayBill::At(atEnd);
    DateTime since = opens;
    int onSince = 0;
    for (const int index : indices) {
        const ContractFlow flow = flowAt(RuntimeAtStart(hours, index));
        onSince += SecondsBetween(hours[std::max(index - 1, 0)].Tnar, hours[index].Tnar);
        int down = 0;
        if (const std::optional<DateTime> time = ToDateTime(hours[index].Stamp)) {
            down = std::max(Low32((*time - since).count()) - onSince, 0);
            since = *time;
            onSince = 0;
        }
        bill.Downtime.Add(flow, down);
        bill.Ns1.Add(flow, hours[index].Tns1);
    }
    return bill;
}

DayBill BillHours(const std::vector<sHour800Arch>& hours, HourRun run, DateTime opens, const FlowAt& flowAt)
{
    std::vector<int> indices(run.LastIndex - run.FirstIndex + 1);
    std::iota(indices.begin(), indices.end(), run.FirstIndex);
    return BillHours(hours, indices, opens, flowAt, flowAt(TimeToHours(hours[run.LastIndex].Tnar)));
}

sDayHoursSum SumHours400ForDay(const sAnswer& answer, HourRun run)
{
    const std::vector<sHour400Arch>& hours = answer.pHour400Arch;
    const CommonBlock400& block = answer.Common400;
    sDayHoursSum sum = SumMeasurements(hours, run);

    int ns1Seconds = 0;
    int ns2Seconds = 0;
    float offVolume = 0;
    for (const sHour400Arch& hour : HoursOf(hours, run)) {
        ns1Seconds += hour.Tns;
        ns2Seconds += hour.Tns2;
        GrowIfKnown(offVolume, hour.Voff);
    }
    sum.TnsMinutes = ns1Seconds / kSecondsPerMinute;
    if (KeepsTns2(block.Version))
        sum.Tns2Minutes = RoundedMinutes(ns2Seconds);

    // Without any run time the recorder's own volumes of its hours without power stand for the downtime. They
    // are billed as the downtime is, so that the day's row agrees with the period's totals and the hours.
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
        SumHeat(sum, hours[run.ReferenceIndex()].Heat, hours[run.LastIndex].Heat);
    return sum;
}

sDayHoursSum SumHours800ForDay(const sAnswer& answer, const DayBill& bill, HourRun run)
{
    sDayHoursSum sum = SumMeasurements(answer.pHour800Arch, run);
    int ns1Seconds = 0;
    for (const sHour800Arch& hour : HoursOf(answer.pHour800Arch, run))
        ns1Seconds += hour.Tns1;
    sum.TnsMinutes = RoundedMinutes(ns1Seconds);

    sum.Vns0Sum = static_cast<float>(bill.Downtime.OverSeconds(sum.DownSeconds));
    sum.Vns1Sum = static_cast<float>(bill.Ns1.OverSeconds(ns1Seconds));
    sum.VnsSum = SumOfNs(sum.Vns0Sum, sum.Vns1Sum, sum.Vns2Sum);
    return sum;
}

sDayHoursSum SumHoursTotalForDay(const sAnswer& answer, HourRun run)
{
    sDayHoursSum sum = SumTimesAndFlags(answer.pHour800Arch, run);
    for (const sHour800Arch& hour : HoursOf(answer.pHour800Arch, run))
        sum.VnormDelta += hour.Vru;
    return sum;
}

} // namespace tamiq
