#pragma once

#include "run/run_context.h"

// The event codes of archive records, in the table "Коды событий" and in text files.
namespace tamiq {

/// Number, time and run time come before FlagA, FlagB and the events.
constexpr int kFlagAColumn = 3;
constexpr int kFlagBColumn = 4;

enum class EventTitles {
    All,
    AllButLast, ///< leaves a tab at the end of the line
};

/// What follows a text file's own titles: "\tFlagA\tFlagB\t26 Откл. пит.\t25 …".
QString EventTitlesText(EventTitles titles = EventTitles::All);

/// A whole row of `asRawEvents`. Its last cell is empty unless the firmware has event 11.
GridRow ArchiveEventsRow(Firmware firmware, int number, QString time, QString runTime, std::uint8_t flagA,
                         std::uint16_t flagB);

} // namespace tamiq
