#pragma once

#include "sim/meter.h"

namespace tamiq::sim {

/// The kinds of bytes that hold an hour's fields.
enum class HourBytes {
    Record400, ///< the 400 family's record, which is its own calendar entry
    Calendar,  ///< the calendar entry of the 700 to 900 families
    Entry,     ///< a transducer's entry beside it
    Answer,    ///< the answer to a request by date, of 33 or 52 bytes
};

/// Lays all ones over the fields that `LostFields` names for the hour closed at `hour`, as far as `record`
/// reaches. `channel` is whose entry or answer it is: a transducer, or for an answer a virtual channel too.
void LoseFields(const Meter& meter, Time hour, HourBytes kind, int channel, Bytes& record);

} // namespace tamiq::sim
