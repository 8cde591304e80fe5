#pragma once

#include "base/grid.h"
#include "run/run_view.h"

#include <array>

namespace tamiq {

/// One page of diagnostics: the transducer's table and one for each ray.
struct DiagnosticsGrids {
    Grid PP;
    std::array<Grid, kRayCount> Rays;
};

/// The tables that runs fill. They outlive the run: the window goes on showing them.
struct RunGrids {
    Grid asCommonBlock;
    Grid asFullCB;
    Grid asEEPBlock;
    Grid asCurrentData;

    Grid asDaysArch;
    Grid asHoursArch;
    Grid asRawEvents;
    Grid asEventsArch;
    Grid asConstArch;
    Grid asGCA_Arch;
    Grid asMiniArch;

    DiagnosticsGrids asDiagnosDaysArch;
    DiagnosticsGrids asDiagnosSourceDaysArch;
    DiagnosticsGrids asDiagnosHoursArch;
    DiagnosticsGrids asDiagnosSourceHoursArch;
};

} // namespace tamiq
