#pragma once

#include "run/run_context.h"

namespace tamiq {

/// Fills the page "Данные прибора".
bool ReadDeviceData(RunContext& run);

} // namespace tamiq
