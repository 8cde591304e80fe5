#pragma once

#include "devicedata/current/variables.h"
#include "run/run_context.h"

// Which variables each transducer has: in a card's 64-byte records, and in its RAM.
namespace tamiq {

/// These recorders have indicators of temperature and pressure in place of transducers 3 and 4.
constexpr bool IsIndicatorChannel(Firmware firmware, int channel)
{
    return firmware.In(620, 629) && (channel == 3 || channel == 4);
}

/// The variables in the records of the run's card; none when its recorder stores none.
Variables CardVariables(const RunContext& run);
/// The block that `CardVariables` describes.
Bytes CardBlock(Firmware firmware, ByteReader record);

/// None for a type whose RAM is not known.
Variables PPRamVariables(int deviceType, int deviceSoftware, const Precision& digits);
/// The block that `PPRamVariables` describes, as far as a link of this kind can read it.
Bytes PPRamBlock(const PPRam& ram, int deviceType, ConnectionCode link);

} // namespace tamiq
