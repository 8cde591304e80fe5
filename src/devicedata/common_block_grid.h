#pragma once

#include "devicedata/device_summary.h"
#include "run/run_context.h"

// `asCommonBlock`: the recorder's settings in the user's terms.
namespace tamiq {

/// The titles of the firmware's family, without values; no rows for a firmware of no family.
void PrepareCommonBlockGrid(RunGrids& grids, Firmware firmware);
void ShowCommonBlock(RunContext& run);

/// Fills the three rows whose values the transducer keeps, as far as it does.
void ShowContractRows(RunContext& run, const DeviceSummary& summary);
/// The firmware number alone, when there is no block to show.
void ShowFirmwareOnly(RunContext& run);

void ShowPlantAndRepresentatives(RunContext& run);
void AddSettingsReportButtonRow(RunContext& run);

} // namespace tamiq
