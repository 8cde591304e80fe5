#include "sim/image_files.h"

#include <gmock/gmock.h>

namespace tamiq::sim {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(SimulatedMeter, BillsAnOutageAtTheContractFlow)
{
    Meter meter(850, 2);
    meter.Outage(At(2024, 3, 2, 12, 30), At(2024, 3, 2, 14));
    const Memory memory = MemoryOf(meter);

    // The second day: 22.5 hours on, run time 46:30:00, 90 minutes off, 23 hours from ring entry 24 on.
    EXPECT_THAT(memory.Peek(64, 24, 24), ElementsAre(10, 2, 3, 24, 0, 0, 0xB4, 0x41, 0, 30, 46, 0, 90, 0, 10,
                                                     24, 0, 0, 23, 0, 0, 0, 2, 0));
    // Transducer 2 has counted 9300 m³, of them 4500 that day; 1.5 hours at 150 m³/h are 225 m³.
    EXPECT_THAT(memory.Peek(585, 42, 2), ElementsAre(0x54, 0x24));
    EXPECT_THAT(memory.Peek(585, 42 + 8, 2), ElementsAre(0x94, 0x11));
    EXPECT_THAT(memory.Peek(585, 42 + 28, 5), ElementsAre(225, 0, 0, 0, kPowerOff));
}

TEST(SimulatedMeter, PutsTheNewestRecordAtTheRingsEnd)
{
    Meter meter(850);
    meter.DayRing = {1, 1};
    const Memory card = MemoryOf(meter, Layout::Card);
    EXPECT_THAT(card.Peek(12, 91, 3), ElementsAre(1, 1, 0));
    EXPECT_THAT(card.Peek(41, 11 * 24, 4), ElementsAre(10, 2, 3, 24));
    EXPECT_THAT(card.Peek(14, 0, 4), ElementsAre(10, 3, 3, 24));

    // The 400 family points at its last record, and has a mark of its own for an empty ring.
    const Memory old = MemoryOf(Meter(450).Lasting(9h));
    EXPECT_THAT(old.Peek(226, 56, 9), ElementsAre(0, 0, 0, 0, 8, 0, 255, 63, 0));
    EXPECT_THAT(old.Peek(1733, 0, 5), ElementsAre(0, 0x19, 1, 3, 0x24));
}

TEST(SimulatedMeter, FillsEveryRing)
{
    EXPECT_THAT(MemoryOf(Meter(987, 4).FillRings()).Peek(21, 85, 9), ElementsAre(1, 0, 0, 12, 0, 0, 1, 0, 0));
}

TEST(SimulatedMeter, HasItsFirmwareOnTheCommonPageOfEveryFamily)
{
    const std::tuple<int, int, int> cases[] = {{350, 226, 6}, {655, 226, 6}, {550, 56, 12}, {750, 56, 12},
                                               {960, 56, 12}, {612, 21, 12}, {975, 21, 12}, {987, 21, 12}};
    for (const auto& [firmware, page, cardPage] : cases) {
        Meter meter(firmware, 4);
        meter.PP(1).GasChanges.push_back({At(2024, 3, 2), {.Medium = 4}});
        meter.PP(1).ContractChanges.push_back({At(2024, 3, 3), {.Flow = 200}});
        const auto word = ElementsAre(firmware % 256, firmware / 256);
        EXPECT_THAT(MemoryOf(meter).Peek(page, 0, 2), word);
        EXPECT_THAT(MemoryOf(meter, Layout::CardCopy).Peek(page, 0, 2), word);
        EXPECT_THAT(MemoryOf(meter, Layout::Card).Peek(cardPage, 0, 2), word);
    }
}

TEST(SimulatedMeter, MakesImagesOfTheKnownSizes)
{
    const Memory small = MemoryOf(Meter(750));
    const Memory large = MemoryOf(Meter(850));
    EXPECT_EQ(Fl2Image(small).size(), 544'900U);
    EXPECT_EQ(Fl2Image(large).size(), 8'718'340U);
    EXPECT_EQ(Fl1Image(small).size(), 561'300U);
    EXPECT_EQ(Fl1Image(large).size(), 1'412'892U);
    EXPECT_EQ(RawDump(small).size(), 540'672U);
    EXPECT_EQ(Fl1OneHourImage(Meter(850)).size(), 111U + 384U);
}

} // namespace
} // namespace tamiq::sim
