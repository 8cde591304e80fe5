#pragma once

#include "sim/meter.h"

#include <algorithm>

namespace tamiq::sim {

constexpr bool Within(int value, int first, int last)
{
    return value >= first && value <= last;
}

/// Which memory map a firmware has. The 900 family uses those of the 700 and 800 families.
enum class Family { None, F400, F500, F700, F800 };

constexpr bool CountsHeat(int firmware)
{
    return firmware == 605 || firmware == 655;
}

constexpr Family FamilyOf(int firmware)
{
    if (Within(firmware, 300, 499) || CountsHeat(firmware))
        return Family::F400;
    if (Within(firmware, 500, 599))
        return Family::F500;
    if (Within(firmware, 700, 799) || Within(firmware, 900, 969))
        return Family::F700;
    if (Within(firmware, 800, 899) || Within(firmware, 970, 999) || Within(firmware, 609, 629))
        return Family::F800;
    return Family::None;
}

constexpr bool IsFamily900(int firmware)
{
    return Within(firmware, 900, 999);
}

inline bool HasLargePages(const Meter& meter)
{
    return meter.FlashType != 3;
}

/// Whether the recorder keeps a copy of each transducer's whole memory.
inline bool IsExtended(const Meter& meter)
{
    return meter.Model >= 6 &&
           (Within(meter.Firmware, 985, 999) || (meter.Firmware == 970 && meter.Build >= 20));
}

inline bool IsMultiRay(const Transducer& transducer)
{
    return transducer.Type == 23 || transducer.Type == 26;
}

constexpr int kMaxTransducers = 4;

/// How many transducers the recorder's flash has room for.
inline int ChannelRoom(const Meter& meter)
{
    return HasLargePages(meter) && FamilyOf(meter.Firmware) == Family::F800 ? kMaxTransducers : 1;
}

inline int ChannelCount(const Meter& meter)
{
    return std::min(static_cast<int>(meter.Transducers.size()), ChannelRoom(meter));
}

} // namespace tamiq::sim
