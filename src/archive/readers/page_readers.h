#pragma once

#include "run/run_context.h"

// The readers among which the dispatchers of readers.h choose, with their tables laid out and their records
// forgotten. "Flash7" serves flash types 7 and 23, and refuses a channel that is no transducer.
namespace tamiq {

bool ReadDaysArchiveFlash7(RunContext& run);
bool ReadDaysArchiveFlash3(RunContext& run);
bool ReadDaysArchiveVCh(RunContext& run);

bool ReadHoursArchiveFlash7(RunContext& run);
bool ReadHoursArchiveFlash3(RunContext& run);
bool ReadHoursArchiveVCh(RunContext& run);
bool ReadHoursArchive400(RunContext& run);

bool ReadEventsArchiveFlash7(RunContext& run);
bool ReadEventsArchiveFlash3(RunContext& run);
bool ReadEventsArchive400(RunContext& run);

bool ReadConstantsArchiveFlash7(RunContext& run);
bool ReadConstantsArchiveFlash3(RunContext& run);
bool ReadConstantsArchive400(RunContext& run);

} // namespace tamiq
