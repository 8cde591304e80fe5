#pragma once

#include "run/run_context.h"

namespace tamiq {

/// Sets up the grids and fills them with the records on a card whose service block has been read.
bool ReadCurrentValuesFromFlash(RunContext& run);

} // namespace tamiq
