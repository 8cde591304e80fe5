#pragma once

#include "report/data/days/day_sums.h"
#include "report/data/judge/report_source.h"
#include "report/data/judge/values_at_time.h"

// The contract in force over a day of the source's transducer.
namespace tamiq {

/// The contract values of the source's transducer at a run time.
inline ContractValues ContractAt(const ReportSource& source, double runtimeHours)
{
    return GetChannelConstantsAtTime(source.Answer.Common800, source.Answer.pConstArch32,
                                     TransducerOf(source.Channel()), runtimeHours);
}

/// The contract flow of the source's transducer that bills an hour at every run time of a day that ends at
/// `dayEnd`. `source` has to outlast it.
inline FlowAt ContractFlowAt(const ReportSource& source, double dayEnd)
{
    return [&source, dayEnd](double runtimeHours) {
        return ContractFlow(GetChannelConstantsOfHour(source.Answer.Common800, source.Answer.pConstArch32,
                                                      TransducerOf(source.Channel()), runtimeHours, dayEnd)
                                .Flow);
    };
}

/// Where a day cut from hourly records ends: the contract in force then bills what of it no hour holds.
inline double RuntimeAtEnd(const HourJudge<sHour800Arch>& judge, HourRun run)
{
    return CountedRunHoursAt(judge, run.LastIndex);
}

} // namespace tamiq
