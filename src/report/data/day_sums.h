#pragma once

#include "device/answer.h"
#include "device/billing_400.h"
#include "report/data/billing.h"
#include "report/data/report_days.h"

#include <functional>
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

/// The most that the transducer of the run can count in an hour: its block's largest flow, which is one at
/// working conditions, at the top of its pressure range and the bottom of its temperature range.
FlowLimit FlowLimitOf(const sAnswer& answer);
/// Of a virtual channel's member, by its own block.
FlowLimit FlowLimitOf(const sAnswer& answer, const PPDataBlock& transducer);

/// An hour of `pHour400Arch`. Where the record before it is not valid, or its counters moved in a way that
/// nothing explains, it gains what its step gives in place of what the reader took from the record before.
sHour400Arch HourOf400(const sAnswer& answer, const HourSteps<sHour400Arch>& steps, int index);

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
