#include "archive/tables/layouts.h"

#include "archive/tables/hour_ring.h"
#include "support/test_run.h"

namespace tamiq {
namespace {

using testing::ElementsAre;

QStringList Titles(const Grid& grid, int from = 0)
{
    QStringList titles;
    for (const GridColumn& column : grid.Columns())
        titles << column.Title;
    return titles.mid(from);
}

TEST(Layouts, FollowTheMetersUnits)
{
    const struct {
        void (*Setup)(RunContext&);
        int Firmware, Build, Medium, Channel, FlagSet1;
        int ColumnCount, Column;
        const char* Title;
    } cases[] = {
        {SetupHoursGridExtended, 870, 5, 9, 1, 0, 14, 7, "V<sub>ру</sub>, м<sup>3</sup>"},
        {SetupHoursGridExtended, 870, 6, 9, 1, 0, 14, 7, "Теплота, Мкал"},
        {SetupHoursGridExtended, 870, 6, 9, 1, 4, 14, 7, "V<sub>ру</sub>, м<sup>3</sup>"},
        {SetupHoursGridExtended, 998, 0, 2, 2, 0, 14, 5, "Q<sub>су</sub>, кг/ч"},
        {SetupHoursGridExtended, 998, 0, 2, 1, 0, 14, 5, "Q<sub>су</sub>, м<sup>3</sup>/ч"},
        {SetupHoursGridBasic, 450, 0, 9, 1, 0, 10, 6, "M, кг"},
        {SetupHoursGrid400, 350, 0, 9, 1, 0, 14, 13, "T<sub>нс2</sub>, ч"},
        {SetupHoursGrid400, 605, 0, 2, 1, 0, 14, 13, "Q<sub>нс2</sub>, кг/ч"},
        {SetupDaysGridBasic, 655, 0, 2, 1, 0, 9, 7, "Теплота, ГКал"},
        {SetupDaysGridExtended, 426, 0, 2, 1, 0, 14, 13, "Q<sub>нс2</sub>, м<sup>3</sup>/сут"},
        {SetupDaysGridExtended, 327, 0, 2, 1, 0, 15, 14, "V<sub>нс</sub>, м<sup>3</sup>/сут"},
        {SetupDaysGridPaged, 880, 0, 9, 1, 0, 15, 14, "М<sub>нс</sub>, кг/сут"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        test::TestRun run;
        run.Answer.Firmware = c.Firmware;
        run.Answer.Build = c.Build;
        run.Answer.PPBlock.MediumCode = c.Medium;
        run.Answer.Common800.FLAGset_1 = c.FlagSet1;
        run.Request.PPNumber = c.Channel;
        c.Setup(run.Context);

        const QStringList titles = Titles(run.Grids.asHoursArch) + Titles(run.Grids.asDaysArch);
        ASSERT_EQ(titles.size(), c.ColumnCount);
        EXPECT_EQ(titles[c.Column], c.Title);
    }
}

TEST(Layouts, GiveAVirtualChannelItsMembersInPlaceOfTheServiceColumns)
{
    test::TestRun run;
    run.Options.ServiceMode = true;
    run.Request.PPNumber = 6;
    run.Answer.Common800.Formulas[1] = {0x38};
    const Grid& days = run.Grids.asDaysArch;

    SetupDaysGridPaged(run.Context);
    EXPECT_THAT(Titles(days, 24), ElementsAre("1st CA", "Круг CA", "cnt CA"));

    SetupDaysGridVCh(run.Context);
    EXPECT_THAT(Titles(days, 5),
                ElementsAre("V<sub>су</sub>, м<sup>3</sup>/сут", "+Q2<sub>су</sub>, м<sup>3</sup>/сут",
                            "-Q3<sub>су</sub>, м<sup>3</sup>/сут"));

    run.Answer.Firmware = 880;
    run.Answer.PPBlock.MediumCode = 9;
    SetupHoursGridVCh(run.Context);
    EXPECT_THAT(Titles(run.Grids.asHoursArch, 5), ElementsAre("М, кг/ч", "+Q2, кг/ч", "-Q3, кг/ч"));
}

TEST(Layouts, LetOnlyTheDecodedCountersBePlotted)
{
    test::TestRun run;
    DiagnosticsGrids& hours = run.Grids.asDiagnosHoursArch;
    hours.Rays[7].AppendRow({"stale"});
    SetupDiagnosticsGrids(run.Context, 0b101);

    EXPECT_EQ(run.View.Rays, 0b101);
    EXPECT_EQ(Titles(hours.PP, 33), QStringList{"32"});
    EXPECT_EQ(test::ColumnOf(hours.PP, 1), QStringList{"График"});
    EXPECT_EQ(hours.PP.Traits(0, 33).Checked, std::optional(false));
    EXPECT_EQ(run.Grids.asDiagnosSourceHoursArch.PP.Traits(0, 33).Checked, std::nullopt);
    EXPECT_EQ(Titles(hours.Rays[7], 17), QStringList{"16"});
    EXPECT_EQ(hours.Rays[7].RowCount(), 0);
}

TEST(HourRing, CountsFromTheOldestRecord)
{
    const struct {
        RingPointer Ring;
        int Position, Lap;
        std::optional<int> Index;
    } cases[] = {
        {{3, 100}, 100, 2, 0},   {{3, 100}, 2399, 2, 2299}, {{3, 100}, 0, 3, 2300}, {{3, 100}, 99, 3, 2399},
        {{3, 100}, 50, 2, {}},   {{3, 100}, 150, 3, {}},    {{0, 100}, 50, 0, 50},  {{0, 100}, 150, 0, {}},
        {{0, 100}, 150, -1, {}}, {{3, 100}, 2400, 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HourArchiveRingIndex(c.Ring, c.Position, c.Lap), c.Index) << c.Position << '/' << c.Lap;
}

} // namespace
} // namespace tamiq
