#pragma once

#include "report/data/builders/report.h"
#include "run/run_context.h"

// A report run opens the recorder, reads the archives that its report needs and builds it; in print mode it
// captures the recorder's own printout instead. True means that `report` is new and ready to be shown. After
// false it is untouched, and the log tells why.
namespace tamiq {

bool BuildDaysReport(RunContext& run, Report& report);
bool BuildHoursReport(RunContext& run, Report& report);

} // namespace tamiq
