#include "device/event_flags.h"

#include "device/raw_events_grid.h"

namespace tamiq {
namespace {

using testing::ElementsAre;

std::vector<int> Numbers(std::uint8_t flagA, std::uint16_t flagB, Firmware firmware)
{
    const auto columns = EventNumberColumns(flagA, flagB, firmware);
    std::vector<int> numbers(columns.begin(), columns.end());
    std::erase(numbers, 0);
    return numbers;
}

TEST(EventFlags, GiveEventNumbers)
{
    EXPECT_THAT(Numbers(0xFF, 0, 800), ElementsAre(26, 25, 24));
    EXPECT_THAT(Numbers(0, 0x0005, 800), ElementsAre(23, 20));
    EXPECT_THAT(Numbers(0, 0x000A, 800), ElementsAre(22, 19));
    EXPECT_THAT(Numbers(0, 0x000F, 800), ElementsAre(21, 18));
    EXPECT_THAT(Numbers(0, 0x000F, 960), ElementsAre(23, 22, 18));
    for (int bit = 4; bit <= 10; ++bit)
        EXPECT_THAT(Numbers(0, 1 << bit, 800), ElementsAre(21 - bit));
    EXPECT_THAT(Numbers(0, 0xF800, 800), ElementsAre());
}

TEST(EventFlags, GiveTexts)
{
    EXPECT_EQ(DecodeEventText(0x05, 0x0041, 800),
              "Отключение питания; Отказ ЧРВ; Q ниже допуска; T вне допуска");
    EXPECT_EQ(DecodeEventText(0, 0x0600, 501),
              "Запись в архив констант договорных параметров; Запись в архив изменения состава среды");
    EXPECT_EQ(DecodeEventText(0, 0x0600, 500), "");
}

TEST(EventFlags, GiveAbnormalSituationsByFamily)
{
    const struct {
        std::uint8_t FlagA;
        std::uint16_t FlagB;
        const char *Of350, *Of450, *Of850, *Of960;
    } cases[] = {
        {0x01, 0x000, "1   ", "    ", "0   ", "0   "}, {0x02, 0x000, "   4", "    ", "0   ", "0   "},
        {0x04, 0x000, "   4", "   4", "    ", "    "}, {0x00, 0x001, "   4", "   4", "  2 ", "  2 "},
        {0x00, 0x002, "   4", "   4", "    ", "    "}, {0x00, 0x003, "1   ", "1   ", " 1  ", "    "},
        {0x00, 0x004, "   4", "  3 ", "   3", "   3"}, {0x00, 0x008, "1   ", "1   ", " 1  ", " 1  "},
        {0x00, 0x00C, "   4", "   4", "    ", "    "}, {0x00, 0x010, "1   ", "1   ", " 1  ", " 1  "},
        {0x00, 0x020, "   4", "   4", "    ", "    "}, {0x00, 0x040, " 2  ", " 2  ", "  2 ", "  2 "},
        {0x00, 0x080, " 2  ", " 2  ", "  2 ", "  2 "}, {0x00, 0x100, "1   ", "1   ", " 1  ", " 1  "},
        {0x00, 0x200, "  3 ", "  3 ", "   3", "   3"}, {0x00, 0x400, "    ", "    ", "   3", "   3"},
        {0x00, 0x410, "   4", "   4", " 1 3", " 1 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.FlagA << ' ' << c.FlagB);
        EXPECT_EQ(BuildNsCodes400(c.FlagA, c.FlagB, 350), c.Of350);
        EXPECT_EQ(BuildNsCodes400(c.FlagA, c.FlagB, 450), c.Of450);
        EXPECT_EQ(BuildNsCodes800(c.FlagA, c.FlagB, 0, 850), c.Of850);
        EXPECT_EQ(BuildNsCodes800(c.FlagA, c.FlagB, 0, 960), c.Of960);
    }

    EXPECT_EQ(BuildNsCodes800(0, 0x010, 0x08, 850), "    ") << "counted in spite of the bad signal";
    EXPECT_EQ(BuildNsCodes800(0, 0x010, 0x08, 960), " 1  ");
    EXPECT_EQ(BuildNsCodes400(1, 0x100, 312), " ");
    EXPECT_EQ(BuildNsCodes800(1, 0x100, 0, 900), " ");
}

TEST(RawEventsGrid, PutsEachNumberUnderItsTitle)
{
    Grid grid;
    SetupRawEventsGrid(grid, RawEventsDate::StartOfDay);
    const GridRow row = RawEventsRow(7, "05.03.2024 09:05", "1,5", 0x01, 0x040C, 850);

    EXPECT_THAT(row, ElementsAre("7", "05.03.2024 09:05", "1,5", "0x01", "0x040C", "26", "0", "0", "0", "0",
                                 "0", "0", "0", "18", "0", "0", "0", "0", "0", "0", "11"));
    ASSERT_EQ(grid.ColumnCount(), 21);
    EXPECT_EQ(grid.Columns()[1].Title, "Дата/время начала отчетных суток");
    EXPECT_EQ(grid.Columns()[13].Title, "18 Нет расхода");
}

} // namespace
} // namespace tamiq
