#pragma once

#include "archive/readers/memory_map.h"
#include "device/flash_geometry.h"

#include <vector>

namespace tamiq {

/// The entries that a ring holds: `Count` of them from index `Oldest`, going on at 0 after the last index.
struct Ring {
    int Size = 0;
    int Oldest = 0;
    int Count = 0;
    bool Wrapped = false; ///< older entries have been overwritten
    bool Damaged = false; ///< its pointer lies beyond it, so it counts as holding nothing
};

/// The 700 and 800 families point at the entry that they will write next.
Ring RingBefore(RingPointer next, int size);
/// The 400 family points at the entry that it wrote last.
Ring RingThrough(RingPointer last, int size);

struct PageVisit {
    int Page = 0;
    int FirstSlot = 0;
    int SlotCount = 0;

    bool operator==(const PageVisit&) const = default;
};

/// The pages that hold a ring's entries, oldest first. A wrapped ring may start and end on one page, which is
/// then visited twice. An area that all transducers share takes any channel.
std::vector<PageVisit> WalkRing(const Ring& ring, const RingArea& area, int channel, MemoryLayoutMode layout);

} // namespace tamiq
