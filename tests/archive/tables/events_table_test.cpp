#include "archive/tables/events_table.h"

#include "archive/tables/layouts.h"
#include "support/test_run.h"

namespace tamiq {
namespace {

using testing::Each;
using testing::ElementsAre;

/// Made on 05.03.2024 at `hour`:30, after as many hours and a half of running.
sEventRec At(std::uint8_t hour, std::uint16_t flagB)
{
    return {.Stamp = {30, hour, 5, 3, 24}, .Tnar = {0, 30, hour}, .FlagB = flagB};
}

class EventsTable : public testing::Test {
protected:
    EventsTable() { SetupEventsGrid(run_.Context); }

    /// The rows, with their cells joined by "|".
    QStringList Pair(std::vector<sEventRec> records, Firmware firmware = 850)
    {
        BuildEventsTable(grid_, records, firmware);
        QStringList rows;
        for (int row = 0; row < grid_.RowCount(); ++row)
            rows << test::RowOf(grid_, row).join('|');
        return rows;
    }

    test::TestRun run_;
    Grid& grid_ = run_.Grids.asEventsArch;
};

TEST_F(EventsTable, GroupsPeriodsByKindAndMarksThoseCutByTheArchivesEnds)
{
    EXPECT_THAT(Pair({At(9, 0x40), At(1, 0x40), At(2, 0x41), At(4, 0x01), At(7, 0)}),
                ElementsAre("1|Q ниже допуска|05.03.2024 02:30|2,50|05.03.2024 07:30|7,50|5,0",
                            "2|T вне допуска|05.03.2024 01:30***|1,50|05.03.2024 04:30|4,50|3,0",
                            "3|T вне допуска|05.03.2024 09:30|9,50|*******|*******|*******"));

    EXPECT_THAT(Pair({}), ElementsAre("||||||"));
}

TEST_F(EventsTable, TimesAPowerCutByTheCalendar)
{
    // Enough cuts of equal run time for an unstable sort to swap a start with its end.
    std::vector<sEventRec> records = {At(0, 0)};
    for (std::uint16_t hours = 100; hours > 0; --hours) {
        records.push_back({.Stamp = {50, 23, 29, 2, 24}, .Tnar = {0, 0, hours}, .FlagA = 1});
        records.push_back({.Stamp = {20, 0, 1, 3, 24}, .Tnar = {0, 0, hours}});
    }
    EXPECT_EQ(Pair(records).size(), 100);
    EXPECT_THAT(test::ColumnOf(grid_, 6), Each("0,50"));

    records[1].Stamp.Month = 13;
    EXPECT_EQ(Pair(records).back(),
              "100|Отключение питания|29.13.2024 23:50|100,00|01.03.2024 00:20|100,00|N/A");
}

TEST_F(EventsTable, KnowsTheKindsOfEachFirmware)
{
    const auto kinds = [&](Firmware firmware) {
        Pair({At(1, 0x403)}, firmware);
        return test::ColumnOf(grid_, 1);
    };
    EXPECT_THAT(kinds(450), ElementsAre("FQ выше допуска"));
    EXPECT_THAT(kinds(850), ElementsAre("FQ выше допуска", "Изменение констант газа"));
    EXPECT_THAT(kinds(960), ElementsAre("Q ниже допуска", "Q выше допуска", "Изменение констант газа"));
}

} // namespace
} // namespace tamiq
