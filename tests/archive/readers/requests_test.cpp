#include "archive/readers/reading.h"
#include "base/crc.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;

TEST(DaysByRequest, ComeInTheRecordsThatTheFirmwareHas)
{
    Reading older(sim::Meter(850), 1, MbTcp);
    ASSERT_TRUE(ReadDaysArchiveByKind(older.Context));
    EXPECT_EQ(older.Grids.asDaysArch.ColumnCount(), 9);
    const QStringList row = RowOf(older.Grids.asDaysArch, 2);
    EXPECT_EQ(row[5].toInt(), 2 * row[4].toInt()); // the standard flow is twice the working one
    EXPECT_EQ(row.mid(6).join('|'), "7200|3600|72,0");
    EXPECT_THAT(older.Stages(), ElementsAre("Запрос посуточного архива", "Посуточный архив получен"));
    EXPECT_THAT(older.View.Progress, ElementsAre(40, 70, 100));
    EXPECT_THAT(
        older.Lines("_Days_Save_"),
        ElementsAre("№ п/п|Дата и время|Pср, кПа|tср, °C|Qру, м^3/ч|Q, н.м^3/ч|V, н.м^3|Vру, м^3|Tнар, ч",
                    testing::_, testing::_,
                    "3|03.03.2024 10:00|200.000000|20.000000|1200|2400|7200|3600|72.000000"));

    Reading newer(sim::Meter(860), 1, Rtu);
    ASSERT_TRUE(ReadDaysArchiveByKind(newer.Context));
    EXPECT_EQ(TextOf(newer.Grids.asDaysArch, 2),
              "3|03.03.2024 10:00|200,0|20,0|1200|2400|7200|3600|72,0|24,0|    |0|0|0|0");
    const QStringList lines = newer.Lines("_Days_Save_");
    EXPECT_EQ(lines[0], "№ п/п|Дата и время нач.отч.сут.|Pср, кПа|tср, °C|Qру, м^3/сут|Q, н.м^3/сут|V, н.м^3|"
                        "Vру, м^3|Tнар, ч|Tвкл, ч|НС|Tнс0, мин|Tнс1, мин|Qнс2, н.м^3/сут|Vнс, н.м^3");
    EXPECT_EQ(lines.value(3),
              "3|03.03.2024 10:00|200.000000|20.000000|1200|2400|7200|3600|72.000000|24.000000|    |0|0|0|0");

    Reading narrow(sim::Meter(430), 1, Rtu);
    narrow.Options.ShowRawEvents = true;
    SetupRawEventsGrid(narrow.Grids.asRawEvents, RawEventsDate::StartOfDay);
    ASSERT_TRUE(ReadDaysArchiveByKind(narrow.Context));
    EXPECT_EQ(narrow.Grids.asDaysArch.Cell(2, 13), "0");
    EXPECT_EQ(narrow.Grids.asDaysArch.Cell(2, 14), "");
    const QStringList narrowLines = narrow.Lines("_Days_Save_With_Events_");
    EXPECT_THAT(narrowLines[0].toStdString(),
                testing::HasSubstr("|Qнс2, н.м^3/сут|FlagA|FlagB|26 Откл. пит.|"));
    // Its fourteen fields, the two flags and fifteen events: the 400 family has no change of composition.
    EXPECT_THAT(narrowLines.value(3).split('|'), SizeIs(14 + 2 + 15));
}

TEST(DaysByDates, AskForEachDateOfARunningMonthOverTheLinksOwnTransport)
{
    for (const ConnectionCode code : kRegisterLinks) {
        Reading run(sim::Meter(860), 1, code);
        run.Clock.Start = At(2024, 3, 4, 12);
        run.ChoosePeriod(PeriodKind::Month, At(2024, 3, 1));
        SetupDaysGridExtended(run.Context);
        ASSERT_TRUE(ReadDaysArchiveByDates(run.Context));

        EXPECT_EQ(DateOf(run.Options.PeriodTo), At(2024, 3, 4));
        EXPECT_THAT(ColumnOf(run.Grids.asDaysArch, 6), ElementsAre("2400", "4800", "7200"));
        const QStringList lines = run.Lines("_Days_Save_");
        ASSERT_THAT(lines, SizeIs(1 + 3));
        EXPECT_EQ(lines[3].section('|', 0, 9), "3|03.03.2024 10:00|200.000000|20.000000|1200|2400|7200|3600|"
                                               "72.000000|24.000000");
        EXPECT_THAT(run.Stages().last(3), ElementsAre("Среднесуточный архив за 03.03.2024 получен",
                                                      "Запрос среднесуточного архива за 04.03.2024",
                                                      "Отсутствуют серднесуточные данные за 04.03.2024"));
        EXPECT_THAT(run.View.Progress, ElementsAre(33, 55, 78, 100));
    }
}

TEST(ByDates, ShowTheSituationsOfTheEarly400Family)
{
    Reading run(sim::Meter(350).Outage(At(2024, 3, 2, 12), At(2024, 3, 2, 12, 30)), 1, Rtu);
    run.ChoosePeriod(PeriodKind::OneDay, At(2024, 3, 2));
    ASSERT_TRUE(ReadDaysArchiveByDates(run.Context) && ReadHoursArchiveByDates52(run.Context));
    EXPECT_THAT(ColumnOf(run.Grids.asDaysArch, 10), ElementsAre("1   "));
    EXPECT_THAT(ColumnOf(run.Grids.asHoursArch, 10), Contains("1   "));
}

TEST(HoursByDates, ShowThePoweredTimeAcrossDatesAndTheWrap)
{
    sim::Meter meter = sim::Meter(860).Lasting(20h);
    meter.StartRunTime = 65'533h + 30min;
    Reading run(meter, 1, Rtu);
    run.ChoosePeriod(PeriodKind::Period, At(2024, 2, 28), At(2024, 3, 2));
    SetupHoursGridExtended(run.Context);
    ASSERT_TRUE(ReadHoursArchiveByDates52(run.Context));

    ASSERT_EQ(run.Grids.asHoursArch.RowCount(), 20);
    EXPECT_EQ(ColumnOf(run.Grids.asHoursArch, 9), QStringList("") + QStringList(19, "1,0"));
    EXPECT_THAT(
        run.Lines("_HoursRS8_Save_").mid(1, 3),
        ElementsAre("1|01.03.2024 11:00|200.000000|20.000000|50|100|100|50|65534.500000|—|    |0|0|0",
                    "2|01.03.2024 12:00|200.000000|20.000000|50|100|200|100|65535.500000|1.000000|    |0|0|0",
                    "3|01.03.2024 13:00|200.000000|20.000000|50|100|300|150|0.500000|—|    |0|0|0"));
    EXPECT_THAT(run.View.Progress, testing::Not(Contains(33)));
}

TEST(HoursByDates, OfAHeatMeterHaveTheSameFlowsInTableAndFile)
{
    Reading run(sim::Meter(605).Lasting(2h), 1, Rtu);
    run.Options.ShowRawEvents = true;
    run.ChoosePeriod(PeriodKind::OneDay, At(2024, 3, 1));
    SetupHoursGridBasic(run.Context);
    ASSERT_TRUE(ReadHoursArchiveByDates(run.Context));

    EXPECT_EQ(TextOf(run.Grids.asHoursArch, 1), "2|01.03.2024 12:00|200,0|20,0|50|100|200|100|2,0|1,0");
    const QStringList lines = run.Lines("_HoursRS_Save_");
    EXPECT_EQ(lines[0],
              "№ п/п|Дата и время|Pср, кПа|tср, °C|Qру, м^3/ч|Q, кг/ч|М, кг|Теплота, Гкал|Tнар, ч|Tвкл, ч");
    EXPECT_EQ(lines[2], "2|01.03.2024 12:00|200.000000|20.000000|50|100|200|100|2.000000|1.000000");
}

TEST(ByDates, KeepTheDatesBeforeALostLink)
{
    Reading run(sim::Meter(860), 1, Rtu);
    run.ChoosePeriod(PeriodKind::Period, At(2024, 3, 1), At(2024, 3, 3));
    run.LoseLinkAt("за 03.03.2024");
    EXPECT_FALSE(ReadDaysArchiveByDates(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoAnswer);
    EXPECT_EQ(run.Grids.asDaysArch.RowCount(), 2);
}

TEST(Requests, AreNotSentToAnImage)
{
    Reading run(sim::Meter(750), 1, Fl2Recorder);
    for (const auto read :
         {ReadDaysArchive33, ReadDaysArchive59, ReadDaysArchiveByDates, ReadHoursArchiveByDates,
          ReadHoursArchiveByDates52, ReadEventsArchiveByDates, ReadHoursOneRecordFl1}) {
        run.Request.PPNumber = read == ReadHoursOneRecordFl1 ? 5 : 1;
        Succeed(run.Answer);
        EXPECT_FALSE(read(run.Context));
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NotSupported);
    }
    EXPECT_THAT(run.Files(), IsEmpty());
}

TEST(OneHourImage, ShowsTheTransducersHourAndAsksAboutAnUnconnectedOne)
{
    const sim::Meter meter(985, 2);
    Reading run(meter, 2);
    run.Open("hour.fl1", sim::Fl1OneHourImage(meter));
    run.Request.PPNumber = 2;
    ASSERT_TRUE(OpenDevice(run.Context, {.TakesOneHourImages = true}));
    SetupHoursGridExtended(run.Context);
    ASSERT_TRUE(ReadHoursOneRecordFl1(run.Context));
    EXPECT_THAT(RowsOf(run.Grids.asHoursArch),
                ElementsAre("1|04.03.2024 10:00|200,0|20,0|100|200|14400|7200|72,0||    |0|0|0"));
    EXPECT_EQ(run.Lines("_HoursOneRecordFl1_Save_").last(),
              "1|04.03.2024 10:00|200.000000|20.000000|100|200|14400|7200|72.000000|—|    |0|0|0");

    run.Request.PPNumber = 3;
    run.View.Agrees = false;
    EXPECT_FALSE(ReadHoursOneRecordFl1(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoPPData);
    EXPECT_THAT(run.View.Questions, ElementsAre("ПП не подключена! Все равно читать?"));
}

TEST(OneHourImage, IsRefusedWhenItEndsBeforeTheTransducersHour)
{
    // The second hour lies at bytes 84 to 135 of the payload. The size and the CRC are made to fit the cut.
    constexpr int kHeaderSize = 11, kPayloadSize = 135, kServiceBlockSize = 96, kCrcSize = 4, kSizeAt = 7;
    const sim::Meter meter(985, 2);
    Bytes image = sim::Fl1OneHourImage(meter);
    image.resize(image.size() - kCrcSize);
    image.erase(image.begin() + kHeaderSize + kPayloadSize, image.end() - kServiceBlockSize);
    CopyBytes(ByteWriter().U32(image.size() + kCrcSize).View(), image, kSizeAt);

    Reading run(meter, 2);
    run.Open("hour.fl1", ByteWriter().Append(image).U32(Crc32(image)).Take());
    ASSERT_TRUE(OpenDevice(run.Context, {.TakesOneHourImages = true}));
    run.Request.PPNumber = 1;
    EXPECT_TRUE(ReadHoursOneRecordFl1(run.Context));
    run.Request.PPNumber = 2;
    EXPECT_FALSE(ReadHoursOneRecordFl1(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::FlBadSize);
}

} // namespace
} // namespace tamiq::test
