#pragma once

#include "sim/meter/books.h"

namespace tamiq::sim {

/// The word address at which `TransducerMemory` begins.
constexpr int kTransducerMemoryWord = 0x4000;

/// The non-volatile memory of a transducer of firmware 900 to 999: parameter block and mini-archive.
Bytes TransducerMemory(const Transducer& transducer, const TransducerBooks& books);

/// Writes the recorder's copy of the parameters of transducer `number`, in the layout of its firmware.
void WriteTransducerBlock(const Meter& meter, const Books& books, int number, Memory& memory);

} // namespace tamiq::sim
