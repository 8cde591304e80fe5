#pragma once

#include "run/run_context.h"

// `asEEPBlock`: the transducer's parameters.
namespace tamiq {

/// The titles of the firmware's meter line, without values; no rows for a firmware of no line.
void PrepareEEPBlockGrid(RunGrids& grids, Firmware firmware);

/// Also fills the contract rows of the common block's grid, names the meter in the window caption and, if the
/// user wants that, remembers the link under the meter's number.
void ShowPPDataBlock(RunContext& run);

/// For a one-hour FL1 image, whose service block is all that it says about the meter.
void ShowDeviceNumbersFromImage(RunContext& run);

/// Where no transducer's block has named the meter, as for a virtual channel without members, a one-hour
/// FL1 image or a transducer whose block is not known, its number is the transducer's from the service block,
/// or else the recorder's from the common block.
void NameMeterAfterItsNumbers(RunContext& run);

} // namespace tamiq
