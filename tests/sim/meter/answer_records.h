#pragma once

// Records as function 70 hands them out. `channel` is a transducer, 1 to 4, or a virtual channel, 5 to 9.

#include "sim/meter/books.h"

namespace tamiq::sim {

/// A virtual channel has the signed sums of its members' volumes, and all their flags.
Figures FiguresOf(const Meter& meter, const Period& period, int channel);

Bytes DayRecord33(const Meter& meter, const Period& day, int channel);
Bytes DayRecord59(const Meter& meter, const Period& day, int channel);
Bytes DayRecord61(const Meter& meter, const Period& day, int channel);
Bytes HourRecord33(const Meter& meter, const Period& hour, int channel);
Bytes HourRecord52(const Meter& meter, const Period& hour, int channel);
Bytes EventRecord(const Meter& meter, const EventEntry& event, int channel);

/// The 31 bytes of sub-function 3.
Bytes NativeCurrentValues(const Meter& meter, const Books& books, int channel);
/// Registers 0x86 to 0x96, each low byte first.
Bytes StandardCurrentValues(const Meter& meter, const Books& books, int channel);

} // namespace tamiq::sim
