#pragma once

#include "archive/tables/hour_ring.h"
#include "device/common_block.h"

// Where the archives lie in a recorder's flash memory.
namespace tamiq {

struct PageFormat {
    int Bytes;     ///< that hold entries
    int CardShift; ///< a card keeps every archive this many pages lower
};

constexpr PageFormat kFlash7Pages = {1056, 50};
constexpr PageFormat kFlash3Pages = {264, 62};
constexpr PageFormat k400Pages = {256, 224};

/// The pages of one ring. Its entries lie back to back, and none straddles two pages.
struct RingArea {
    PageFormat Format;
    int EntrySize;
    PerTransducer<int> FirstPage;
};

/// The first page of an area that serves all transducers.
constexpr PerTransducer<int> Shared(int page)
{
    return {page, page, page, page};
}

constexpr int kEventRingSize = 24'000;
constexpr int kGasChangeRingSize = 200;
constexpr int kConstantsRingSize = 50;
constexpr int kConstants400RingSize = 64;

/// The 700 and 800 families. A calendar moves in step with the ring that follows it here.
struct MemoryMap {
    bool AreaPerTransducer;
    int DayRingSize;
    RingArea DayCalendar, Days;
    RingArea HourCalendar, Hours;
    RingArea EventCalendar, EventFlags;
    RingArea GasChanges;
    RingArea Constants;
};

constexpr MemoryMap kFlash7Map = {
    .AreaPerTransducer = true,
    .DayRingSize = 1200,
    .DayCalendar = {kFlash7Pages, 24, Shared(64)},
    .Days = {kFlash7Pages, 42, {92, 585, 634, 683}},
    .HourCalendar = {kFlash7Pages, 12, Shared(141)},
    .Hours = {kFlash7Pages, 24, {169, 732, 787, 842}},
    .EventCalendar = {kFlash7Pages, 12, Shared(224)},
    .EventFlags = {kFlash7Pages, 3, {497, 897, 966, 1035}},
    .GasChanges = {kFlash7Pages, 88, {566, 1104, 1121, 1138}},
    .Constants = {kFlash7Pages, 32, {583, 1155, 1157, 1159}},
};

constexpr MemoryMap kFlash3Map = {
    .AreaPerTransducer = false,
    .DayRingSize = 200,
    .DayCalendar = {kFlash3Pages, 24, Shared(76)},
    .Days = {kFlash3Pages, 42, Shared(95)},
    .HourCalendar = {kFlash3Pages, 12, Shared(129)},
    .Hours = {kFlash3Pages, 24, Shared(239)},
    .EventCalendar = {kFlash3Pages, 12, Shared(458)},
    .EventFlags = {kFlash3Pages, 3, Shared(1549)},
    .GasChanges = {kFlash3Pages, 88, Shared(1822)},
    .Constants = {kFlash3Pages, 32, Shared(1889)},
};

/// A memory with one area for each archive serves whatever channel is asked for.
constexpr bool HasAreasFor(const MemoryMap& map, int channel)
{
    return !map.AreaPerTransducer || IsTransducer(channel);
}

constexpr RingArea kEvents400Area = {k400Pages, 16, Shared(232)};
constexpr RingArea kHours400Area = {k400Pages, 32, Shared(1732)};
constexpr RingArea kConstants400Area = {k400Pages, 64, Shared(2032)};

/// Diagnostics move in step with the daily or the hourly calendar of flash type 7.
struct DiagnosticsMap {
    RingArea Transducer;
    RingArea FirstRay;
    PerTransducer<int> RayStride; ///< the rays of transducers 2 to 4 are interleaved

    /// Ray 1 has index 0.
    constexpr RingArea Ray(int index) const
    {
        RingArea area = FirstRay;
        for (int k = 0; k < kTransducerCount; ++k)
            area.FirstPage[k] += index * RayStride[k];
        return area;
    }
};

constexpr DiagnosticsMap kDayDiagnosticsMap = {
    .Transducer = {kFlash7Pages, 64, {1290, 1661, 1736, 1811}},
    .FirstRay = {kFlash7Pages, 32, {1365, 1886, 1923, 1960}},
    .RayStride = {37, 111, 111, 111},
};

constexpr DiagnosticsMap kHourDiagnosticsMap = {
    .Transducer = {kFlash7Pages, 64, {2774, 3508, 3658, 3808}},
    .FirstRay = {kFlash7Pages, 32, {2924, 3958, 4031, 4104}},
    .RayStride = {73, 219, 219, 219},
};

} // namespace tamiq
