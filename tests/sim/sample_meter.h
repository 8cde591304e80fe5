#pragma once

#include "sim/meter.h"

namespace tamiq::sim {

/// A lifelike meter to look at: a boiler house, kilns and a canteen from December 2023 to 2 April 2024.
/// March has an outage, some faults, and a change of both constants and gas. Channel 5 is the sum of the
/// three transducers, channel 6 the first less the third. Recorders of one channel have the boiler house
/// alone.
Meter SampleMeter(int firmware = 850);

} // namespace tamiq::sim
