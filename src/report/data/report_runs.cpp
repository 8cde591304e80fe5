#include "report/data/report_runs.h"

namespace tamiq {

bool BuildDaysReport(RunContext& run, Report&)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool BuildHoursReport(RunContext& run, Report&)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

} // namespace tamiq
