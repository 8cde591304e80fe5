#include "archive/readers/raw_events.h"

#include "device/event_flags.h"

namespace tamiq {

GridRow ArchiveEventsRow(Firmware firmware, int number, QString time, QString runTime, std::uint8_t flagA,
                         std::uint16_t flagB)
{
    GridRow row = RawEventsRow(number, std::move(time), std::move(runTime), flagA, flagB, firmware);
    if (!ShowsCompositionEvent(firmware))
        row.back().clear();
    return row;
}

} // namespace tamiq
