#pragma once

#include "device/raw_events_grid.h"
#include "run/run_context.h"

// The event codes of archive records, in the table "Коды событий" and in text files.
namespace tamiq {

/// Number, time and run time come before FlagA, FlagB and the events.
constexpr int kFlagAColumn = 3;
constexpr int kFlagBColumn = 4;

/// A whole row of `asRawEvents`. Its last cell is empty unless the firmware has event 11.
GridRow ArchiveEventsRow(Firmware firmware, int number, QString time, QString runTime, std::uint8_t flagA,
                         std::uint16_t flagB);

} // namespace tamiq
