#pragma once

#include "device/answer.h"
#include "report/data/judge/hour_checks.h"

namespace tamiq {

/// The most that the transducer of the run can count in an hour: its block's largest flow, which is one at
/// working conditions, at the top of its pressure range and the bottom of its temperature range.
FlowLimit FlowLimitOf(const sAnswer& answer);
/// Of a virtual channel's member, by its own block.
FlowLimit FlowLimitOf(const sAnswer& answer, const PPDataBlock& transducer);

} // namespace tamiq
