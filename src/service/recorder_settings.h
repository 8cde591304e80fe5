#pragma once

#include "device/plant_names_block.h"
#include "run/run_context.h"

#include <optional>

// The operations that change one setting each. They connect, but do not ask what kind of recorder answers.
namespace tamiq {

/// Without a time, sends the computer's as it is once the link is up.
bool SetDeviceDateTime(RunContext& run, std::optional<DateTime> time);

/// 0 to 24.
bool SetReportHour(RunContext& run, int hour);

struct PPPlug {
    int Number = 1;  ///< 1 to 4
    int Address = 1; ///< on the recorder's line of transducers, 0 to 254
};

bool ConnectPP(RunContext& run, const PPPlug& plug);
bool DisconnectPP(RunContext& run, int number);

bool WritePlantNames(RunContext& run, const PlantNames& names);

} // namespace tamiq
