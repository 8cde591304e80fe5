#pragma once

#include "run/run_context.h"

// `asFullCB`: every field of the common block in a near-raw form. It is also the editor of the mock-up, a
// block that a service engineer substitutes for one run; nothing is ever written to the recorder.
namespace tamiq {

void PrepareFullCBGrid(RunGrids& grids, Firmware firmware);
void ShowFullCommonBlock(RunContext& run);

/// Takes the edited cells into the answer's block, firmware and build. Returns the titles of the cells whose
/// texts are not valid; when there are any, nothing has changed.
QStringList ApplyEditedCommonBlock(RunContext& run);

} // namespace tamiq
