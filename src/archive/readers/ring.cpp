#include "archive/readers/ring.h"

#include <algorithm>
#include <limits>

namespace tamiq {
namespace {

Ring MakeRing(bool wrapped, int next, int size)
{
    if (next > size)
        return {.Size = size, .Damaged = true};
    if (!wrapped)
        return {.Size = size, .Count = next};
    return {.Size = size, .Oldest = next % size, .Count = size, .Wrapped = true};
}

} // namespace

Ring RingBefore(RingPointer next, int size)
{
    return MakeRing(next.Lap != 0, next.Position, size);
}

Ring RingThrough(RingPointer last, int size)
{
    constexpr RingPointer kBeforeFirstEntry = {.Position = std::numeric_limits<std::uint16_t>::max()};
    return MakeRing(last.Lap != 0, last == kBeforeFirstEntry ? 0 : last.Position + 1, size);
}

std::vector<PageVisit> WalkRing(const Ring& ring, const RingArea& area, int channel, MemoryLayoutMode layout)
{
    const int perPage = area.Format.Bytes / area.EntrySize;
    const int shift = layout == MemoryLayoutMode::Card ? area.Format.CardShift : 0;
    const int firstPage = area.FirstPage[IsTransducer(channel) ? channel - 1 : 0] - shift;

    std::vector<PageVisit> visits;
    for (int taken = 0; taken < ring.Count; taken += visits.back().SlotCount) {
        const int index = (ring.Oldest + taken) % ring.Size;
        const int slot = index % perPage;
        visits.push_back({.Page = firstPage + index / perPage,
                          .FirstSlot = slot,
                          .SlotCount = std::min({perPage - slot, ring.Size - index, ring.Count - taken})});
    }
    return visits;
}

} // namespace tamiq
