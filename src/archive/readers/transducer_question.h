#pragma once

#include "devicedata/open_device.h"

namespace tamiq {

/// A reader that is refused leaves a code, unlike the opening of a run.
inline bool AgreesToReadUnconnected(RunContext& run)
{
    return AskToReadUnconnected(run) || Fail(run.Answer, ErrorCode::NoPPData);
}

} // namespace tamiq
