#pragma once

#include "run/run_context.h"

namespace tamiq {

/// Sets up the grids and asks an identified recorder for its current values: once when the period is 0, else
/// until a request fails or the user cancels. A cancel is the regular end, and gives true.
bool PollCurrentValuesAndRam(RunContext& run);

} // namespace tamiq
