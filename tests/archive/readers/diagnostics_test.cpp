#include "archive/readers/reading.h"

namespace tamiq::test {
namespace {

const RaySet kSecondRay = 0b10;

TEST(Diagnostics, ShowWhatEachCounterGainedInFours)
{
    Reading run(sim::Meter(987, 2), 2);
    run.Options.ServiceMode = true;
    ASSERT_TRUE(ReadDiagDaysArchive(run.Context, kSecondRay) &&
                ReadDiagHoursArchive(run.Context, kSecondRay));

    // Counter 1 gains 501 an hour, and 601 in the second ray.
    const DiagnosticsGrids& days = run.Grids.asDiagnosDaysArch;
    EXPECT_THAT(ColumnOf(days.PP, 1), ElementsAre("График", "02.03.2024 10:00", "03.03.2024 10:00"));
    EXPECT_THAT(ColumnOf(days.PP, 2), ElementsAre("", "48096", "48096"));
    EXPECT_THAT(ColumnOf(days.Rays[1], 2), ElementsAre("", "57696", "57696"));
    EXPECT_EQ(days.Rays[0].RowCount(), 0);
    EXPECT_TRUE(days.PP.Traits(0, 2).Checked.has_value());
    EXPECT_THAT(ColumnOf(run.Grids.asDiagnosSourceDaysArch.PP, 2), ElementsAre("12024", "24048", "36072"));
    EXPECT_EQ(RowOf(run.Grids.asDiagnosHoursArch.Rays[1], 71).first(4).join('|'),
              "71|04.03.2024 10:00|2404|2408");

    EXPECT_THAT(run.Files(), SizeIs(4));
    const QStringList lines = run.Lines("1002_Diagnostics_Save_Ray_2");
    EXPECT_EQ(lines[0], "№ п/п|Дата/время|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|");
    EXPECT_EQ(lines.mid(1), RowsOf(days.Rays[1]).mid(1));
    EXPECT_EQ(run.Stages().last(),
              "Запрос почасового диагностического архива луча 2 из ПП 2, страница 3 из 3");

    // A channel that has no diagnostics leaves the tables of the last reading.
    run.Request.PPNumber = 5;
    EXPECT_FALSE(ReadDiagDaysArchive(run.Context, kSecondRay));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NotSupported);
    EXPECT_EQ(days.PP.RowCount(), 3);
    EXPECT_EQ(run.Grids.asDiagnosHoursArch.Rays[1].RowCount(), 72);
}

TEST(Diagnostics, ForAReportKeepOnlyTheRecordsRead)
{
    Reading run(sim::Meter(987).Lasting(20 * 24h));
    run.Recorder.Flash().Poke(1290, 0, ByteWriter().U16(65'530).Take());
    run.Recorder.Flash().Poke(1290, 64, ByteWriter().U16(4).Take());
    run.CancelAt("из ПП 1, страница 2");
    EXPECT_FALSE(ReadDiagDaysArchiveForReport(run.Context));
    EXPECT_THAT(run.Answer.pDiagDayRec, SizeIs(16));
    EXPECT_EQ(run.Grids.asDiagnosDaysArch.PP.Cell(1, 2), "40");

    run.Answer.Common800.DaysRing = {};
    EXPECT_TRUE(ReadDiagDaysArchiveForReport(run.Context));
    EXPECT_THAT(run.Answer.pDiagDayRec, IsEmpty());
    EXPECT_EQ(run.Grids.asDiagnosDaysArch.PP.RowCount(), 1);
}

} // namespace
} // namespace tamiq::test
