#pragma once

#include "device/common_block.h"

#include <optional>

namespace tamiq {

/// The records in the hourly ring of the 700 and 800 families.
constexpr int kHourRingSize = 2400;

/// Where the hour that was written at `position` during `lap` stands in the archive read as a whole, counted
/// from the oldest. Nothing when it is overwritten or not yet written. `ring` is the common block's
/// `HoursRing`.
constexpr std::optional<int> HourArchiveRingIndex(RingPointer ring, int position, int lap)
{
    if (position < 0 || position >= kHourRingSize || lap < 0)
        return std::nullopt;

    const bool inCurrentLap = position < ring.Position;
    if (lap != (inCurrentLap ? ring.Lap : ring.Lap - 1))
        return std::nullopt;
    if (ring.Lap == 0)
        return position;
    return position - ring.Position + (inCurrentLap ? kHourRingSize : 0);
}

} // namespace tamiq
