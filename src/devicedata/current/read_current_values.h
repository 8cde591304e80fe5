#pragma once

#include "run/run_context.h"

namespace tamiq {

/// "Посмотреть текущие значения": polls a recorder, or reads the values that it stored on a card.
bool ReadCurrentValues(RunContext& run);

} // namespace tamiq
