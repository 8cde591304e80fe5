#pragma once

#include "run/run_context.h"

namespace tamiq {

bool HasFramDump(const sAnswer& answer);

/// Asks for a file and saves the shown transducer block in it, scrambled, a line for each byte. Works on the
/// answer that the last run left, and reports its own failures.
bool SaveFramDump(RunContext& run);

} // namespace tamiq
