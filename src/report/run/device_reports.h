#pragma once

#include "report/data/builders/report.h"
#include "run/run_context.h"

// The reports behind the buttons of the device-data grids. Both take what the last run has read.
namespace tamiq {

/// The graduation tables of a multi-ray transducer.
Report BuildGraduationReport(const RunContext& run);

/// The recorder's and the transducer's settings, as the two grids list them.
Report BuildSettingsReport(const RunContext& run);

} // namespace tamiq
