#pragma once

#include "run/run_context.h"

namespace tamiq {

/// The memory of a transducer that is not connected may hold anything, so the user decides.
inline bool AgreesToReadUnconnected(RunContext& run)
{
    return run.View.Ask("Внимание!", "ПП не подключена! Все равно читать?") ||
           Fail(run.Answer, ErrorCode::NoPPData);
}

} // namespace tamiq
