#pragma once

#include "device/raw_events_grid.h"
#include "run/run_context.h"

// A layout gives one of the run's grids its columns and removes its rows. The units in the titles follow the
// meter that the run has opened and the channel that it reads.
namespace tamiq {

/// The 33-byte records of the archive requests.
void SetupHoursGridBasic(RunContext& run);
void SetupHoursGrid400(RunContext& run);
/// The 52-byte records of the archive requests, and the pages of the 700 and 800 families.
void SetupHoursGridExtended(RunContext& run);
/// A virtual channel: one column for its sum and one for each member.
void SetupHoursGridVCh(RunContext& run);

/// The 33-byte records of the archive requests.
void SetupDaysGridBasic(RunContext& run);
/// The 59-byte and 61-byte records of the archive requests.
void SetupDaysGridExtended(RunContext& run);
/// The pages of the 700 and 800 families. Service mode adds each day's pointers into the other archives.
void SetupDaysGridPaged(RunContext& run);
void SetupDaysGridVCh(RunContext& run);

void SetupEventsGrid(RunContext& run);
void SetupConstantsGrid(RunContext& run);
void SetupGasChangeGrid(RunContext& run);
void SetupMiniArchiveGrid(RunContext& run);

// A transducer's diagnostics grid starts with the row "График", whose check boxes choose what is plotted; its
// records follow. A ray's grid holds records alone.
constexpr int kDiagnosticsChartRow = 0;
constexpr int kFirstCounterColumn = 2;

/// All four pages of diagnostics, with a tab for each of `rays`.
void SetupDiagnosticsGrids(RunContext& run, RaySet rays);
/// The transducer's two daily grids alone.
void SetupDiagnosticsPPGrids(RunContext& run);

} // namespace tamiq
