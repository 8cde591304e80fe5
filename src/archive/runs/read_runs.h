#pragma once

#include "run/run_context.h"

// Each run opens the device, shows its blocks and reads archives into their grids and text files.
namespace tamiq {

bool ReadDaysArchive(RunContext& run);
bool ReadHoursArchive(RunContext& run);
bool ReadEventsArchive(RunContext& run);
bool ReadConstantsArchive(RunContext& run);
bool ReadGasChangeArchive(RunContext& run);

/// The five archives above, until one fails. A virtual channel has only its hours and days, and its events
/// are refused after them.
bool ReadAllArchives(RunContext& run);

/// The daily and hourly diagnostics of an ultrasonic transducer and of its rays.
bool ReadDiagnosticArchive(RunContext& run);

/// The short table of counters that a Векта transducer keeps itself.
bool ReadMiniArchive(RunContext& run);

} // namespace tamiq
