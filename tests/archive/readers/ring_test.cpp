#include "archive/readers/ring.h"

namespace tamiq::test {
namespace {

using enum MemoryLayoutMode;

/// "91:2-11 64..90 91:0-1": a run of whole pages, or one page and its slots.
QString Route(const Ring& ring, const RingArea& area, int channel = 1, MemoryLayoutMode layout = Recorder)
{
    const int perPage = area.Format.Bytes / area.EntrySize;
    const std::vector<PageVisit> visits = WalkRing(ring, area, channel, layout);
    QStringList parts;
    for (auto visit = visits.begin(); visit != visits.end(); ++visit) {
        const int first = visit->Page;
        if (visit->SlotCount < perPage) {
            parts << QString("%1:%2-%3")
                         .arg(first)
                         .arg(visit->FirstSlot)
                         .arg(visit->FirstSlot + visit->SlotCount - 1);
            continue;
        }
        while (visit + 1 != visits.end() && visit[1].SlotCount == perPage && visit[1].Page == visit->Page + 1)
            ++visit;
        parts << QString("%1..%2").arg(first).arg(visit->Page);
    }
    return parts.join(' ');
}

TEST(Ring, IsWalkedFromItsOldestEntry)
{
    const MemoryMap& large = kFlash7Map;
    const MemoryMap& small = kFlash3Map;
    const std::pair<QString, const char*> cases[] = {
        {Route(RingBefore({1, 1190}, 1200), large.DayCalendar), "91:2-11 64..90 91:0-1"},
        {Route(RingBefore({1, 1190}, 1200), large.Days), "139:15-24 92..138 139:0-14"},
        {Route(RingBefore({1, 0}, 1200), large.Days, 3, Card), "584..631"},
        {Route(RingBefore({0, 1200}, 1200), large.DayCalendar), "64..90 91:0-11"},
        {Route(RingBefore({1, 1200}, 1200), large.DayCalendar, 7), "64..90 91:0-11"},
        {Route(RingBefore({0, 0}, 1200), large.DayCalendar), ""},
        {Route(RingBefore({0, 13}, 200), small.Days), "95..96 97:0-0"},
        {Route(RingBefore({1, 100}, 2400), large.HourCalendar),
         "142:12-87 143..167 168:0-23 141..141 142:0-11"},
        {Route(RingBefore({1, 88}, 24'000), large.EventCalendar), "225..495 496:0-63 224..224"},
        {Route(RingBefore({1, 0}, 24'000), large.EventFlags, 4, Card), "985..1052 1053:0-63"},
        {Route(RingBefore({1, 49}, 50), small.Constants), "1895:1-1 1889..1894 1895:0-0"},
        {Route(RingBefore({1, 3}, 200), small.GasChanges, 1, Card), "1761..1825 1826:0-1 1760..1760"},
        {Route(RingBefore({1, 0}, 1200), kDayDiagnosticsMap.Ray(1), 3), "2034..2069 2070:0-11"},
        {Route(RingBefore({1, 0}, 2400), kHourDiagnosticsMap.Ray(7), 4), "5637..5708 5709:0-23"},
        {Route(RingThrough({0, 0}, 2400), kHours400Area), "1732:0-0"},
        {Route(RingThrough({1, 10}, 2400), kHours400Area), "1733:3-7 1734..2031 1732..1732 1733:0-2"},
        {Route(RingThrough({1, 23'999}, 24'000), kEvents400Area, 1, Card), "8..1507"},
        {Route(RingThrough({1, 63}, 64), kConstants400Area), "2032..2047"},
    };
    for (const auto& [route, expected] : cases)
        EXPECT_EQ(route, expected);
}

TEST(Ring, HoldsNothingWhenItsPointerLiesBeyondIt)
{
    for (const Ring& ring : {RingBefore({0, 1201}, 1200), RingBefore({1, 1205}, 1200),
                             RingThrough({0, 64}, 64), RingThrough({255, 65'535}, 2400)}) {
        EXPECT_TRUE(ring.Damaged);
        EXPECT_EQ(ring.Count, 0);
    }
    EXPECT_FALSE(RingThrough({0, 65'535}, 2400).Damaged);
    EXPECT_EQ(RingThrough({0, 65'535}, 2400).Count, 0);
}

} // namespace
} // namespace tamiq::test
