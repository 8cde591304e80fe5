#pragma once

#include "device/answer.h"
#include "device/billing_400.h"
#include "report/data/billing.h"
#include "report/data/report_days.h"

// The figures of a reporting day, summed from one run of hourly records.
namespace tamiq {

struct sDayHoursSum {
    RunTime RuntimeRawEnd;
    int RunSeconds = 0;
    int DownSeconds = 0; ///< what the run time lacks of a day
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;

    std::uint32_t VnormEnd = 0;
    std::uint32_t VrabEnd = 0;
    std::uint32_t VnormDelta = 0; ///< in two's complement for a virtual channel
    std::uint32_t VrabDelta = 0;
    float HeatEnd = 0;
    float HeatDelta = 0;

    // Weighted by run time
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

/// From `pHour400Arch`.
sDayHoursSum SumHours400ForDay(const sAnswer& answer, HourRun run);
/// From `pHour800Arch`. Abnormal situations are billed at `flow`: the contract in force, which the caller
/// knows.
sDayHoursSum SumHours800ForDay(const sAnswer& answer, ContractFlow flow, HourRun run);
/// From a virtual channel's `pHour800Arch`: the times, the flags and `VnormDelta` alone.
sDayHoursSum SumHoursTotalForDay(const sAnswer& answer, HourRun run);

} // namespace tamiq
