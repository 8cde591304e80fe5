#pragma once

#include "run/run_context.h"

// The two ways to a transducer's mini-archive. Both fill `MiniArchRecords`, `asMiniArch` and the text file,
// and need the common block.
namespace tamiq {

constexpr const char* kMiniArchiveCancelText = "Процесс получения миниархива прерван!";

/// From the transducer itself, with the recorder as a relay.
bool ReadMiniArchiveViaRecorder(RunContext& run);

/// From the copy of the transducer's memory in the recorder's flash.
bool ReadMiniArchiveFromFlash(RunContext& run);

} // namespace tamiq
