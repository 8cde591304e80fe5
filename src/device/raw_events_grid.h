#pragma once

#include "base/grid.h"
#include "device/firmware.h"

#include <cstdint>

// The grid "Коды событий": the flags of archive records or of current values, one column for each event.
namespace tamiq {

/// What the time of a row stands for.
enum class RawEventsDate { StartOfDay, Moment };

void SetupRawEventsGrid(Grid& grid, RawEventsDate dateKind);

/// All cells of a row. `flagA` is a whole word among the current values of a "03/16" link.
GridRow RawEventsRow(int number, QString time, QString runTime, std::uint16_t flagA, std::uint16_t flagB,
                     Firmware firmware);

enum class EventTitles {
    All,
    AllButLast, ///< leaves a tab at the end of the line
};

/// What follows a text file's own titles: "\tFlagA\tFlagB\t26 Откл. пит.\t25 …".
QString EventTitlesText(EventTitles titles = EventTitles::All);

} // namespace tamiq
