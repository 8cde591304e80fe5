#pragma once

#include "sim/meter/books.h"

namespace tamiq::sim {

Memory LayOutFlash(const Meter& meter, const Books& books, Layout layout);

/// The 96 bytes that open the last page.
Bytes ServiceBlock(const Meter& meter, Layout layout);

/// Bit k - 1 for transducer k.
int ConnectedMask(const Meter& meter);

inline Time ClockOf(const Meter& meter)
{
    return meter.Clock.value_or(meter.End);
}

} // namespace tamiq::sim
