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
    if (meter.Clock)
        return *meter.Clock;
    Time clock = meter.End;
    for (const CounterSet& set : meter.ClockSets)
        clock += set.When <= meter.End ? std::chrono::seconds(set.By) : std::chrono::seconds(0);
    return clock;
}

} // namespace tamiq::sim
