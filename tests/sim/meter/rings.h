#pragma once

#include "sim/meter/books.h"

namespace tamiq::sim {

constexpr int kDayRingSize = 1200;
constexpr int kSmallDayRingSize = 200; ///< On flash type 3.
constexpr int kHourRingSize = 2400;
constexpr int kEventRingSize = 24'000;

/// Where the rings stand, for the common block.
struct RingEnds {
    RingPosition Days;
    RingPosition Hours;
    RingPosition Events;
    std::array<RingPosition, kMaxTransducers> Constants;
    std::array<RingPosition, kMaxTransducers> Gas;
};

/// Writes every archive of the meter's family.
RingEnds WriteRings(const Meter& meter, const Books& books, Memory& memory);

} // namespace tamiq::sim
