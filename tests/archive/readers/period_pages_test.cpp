#include "archive/readers/reading.h"

namespace tamiq::test {
namespace {

const QString kEventTitles = "|FlagA|FlagB|26 Откл. пит.|25 Изм. дат./врем.|24 Отказ ЧРВ|23 Q<Qmin|22 Q>Qmax|"
                             "21 FQ>FQmax|20 Вода в датчике Q|19 Отказ датчика Q|18 Нет расхода|"
                             "17 Плохой сигнал Q|16 Анализ вх.част.|15 T вне допуска|14 P вне допуска|"
                             "13 Нет данных|12 Запись конст. 1|";

sim::Meter WithOutage(sim::Meter meter)
{
    return meter.Outage(At(2024, 3, 1, 11, 15), At(2024, 3, 1, 11, 30));
}

Bytes FloatBytes(float value)
{
    return ByteWriter().F32(value).Take();
}

TEST(DaysFromPages, FillTableFileAndEventCodes)
{
    Reading run(WithOutage(sim::Meter(850, 2)), 2);
    run.Options.ShowRawEvents = run.Options.ServiceMode = true;
    ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));

    // 23.75 hours at 200 m³/h; the quarter of an hour without power counts at the contract's 150 m³/h.
    ASSERT_EQ(run.Grids.asDaysArch.RowCount(), 3);
    EXPECT_EQ(RowOf(run.Grids.asDaysArch, 0).first(21).join('|'),
              "1|01.03.2024 10:00|200,0|20,0|2375|4750|4750|2375|23,8|23,8|0   |15|0|0|38|0|0|24|0|0|2");
    EXPECT_EQ(TextOf(run.Grids.asRawEvents, 0),
              "1|01.03.2024 10:00|23,8|0x01|0x0000|26|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");

    const QStringList lines = run.Lines("1002_Days_Save_With_Events_");
    ASSERT_THAT(lines, SizeIs(4));
    EXPECT_EQ(lines[0],
              "№ п/п|Дата и время нач.отч.сут.|Pср, кПа|tср, °C|Qру, м^3/сут|Q, н.м^3/сут|V, н.м^3|Vру, м^3|"
              "Tнар, ч|Tвкл, ч|НС|Tнс0, мин|Tнс1, мин|Qнс2, н.м^3/сут|Vнс, н.м^3" +
                  kEventTitles + "11 Запись конст. 2");
    EXPECT_EQ(lines[2],
              "2|02.03.2024 10:00|200.000000|19.999994|2400|4800|9550|4775|47.750000|24.000000|    |"
              "0|0|0|0|0x00|0x0000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_THAT(run.Stages(), ElementsAre("Запрос календаря посуточного архива, страница 1 из 1",
                                          "Запрос посуточного архива из ПП 2, страница 1 из 1"));
    EXPECT_THAT(run.View.Progress, ElementsAre(10, 65));
    EXPECT_TRUE(run.View.Tabs.contains(WorkPage::DaysArchive) && run.View.Tabs.contains(WorkPage::RawEvents));
}

TEST(DaysFromPages, StartAtTheOldestEntryOfAWrappedRing)
{
    sim::Meter meter;
    meter.DayRing = {1, 1190};
    Reading run(meter, 1, ConnectionCode::RecorderDump);
    ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));

    // The entries before the three days are erased: no dates and no numbers.
    EXPECT_THAT(run.Stages(), SizeIs(29 + 49));
    EXPECT_EQ(run.Grids.asDaysArch.Cell(0, 2), "NAN");
    // Entries 1187 to 1189 hold the three days, so row 1 is entry 1190.
    EXPECT_EQ(run.Grids.asDaysArch.Cell(1197, 1), "01.03.2024 10:00");
    EXPECT_EQ(TextOf(run.Grids.asDaysArch, 1199),
              "1200|03.03.2024 10:00|200,0|20,0|1200|2400|7200|3600|72,0|24,0|    |0|0|0|0");

    run.Answer.Common800.DaysRing = {1, 1205};
    EXPECT_FALSE(ReadDaysArchiveByKind(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::DaysCalendarError);
    EXPECT_THAT(run.Answer.pDay800Arch, IsEmpty());
}

TEST(DaysFromPages, TakeAnUnknownPoweredTimeFromTheRunTime)
{
    sim::Meter meter;
    meter.StartRunTime = 65'480h; // wraps during the third day
    Reading run(meter);
    run.Recorder.Flash().Poke(64, 4, FloatBytes(-1));
    run.Recorder.Flash().Poke(64, 24 + 4, {0xFF, 0xFF, 0xFF, 0xFF});
    run.Recorder.Flash().Poke(64, 48 + 4, FloatBytes(-65'512));
    run.Recorder.Flash().Poke(92, 26, {0x01, 0x00});
    run.Recorder.Flash().Poke(92, 41, {0x02});
    ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));

    EXPECT_THAT(ColumnOf(run.Grids.asDaysArch, 9), ElementsAre("-1,0", "24,0", "24,0"));
    EXPECT_EQ(run.Answer.pDay800Arch[2].Ton, 24);
    EXPECT_EQ(run.Grids.asDaysArch.Cell(0, 13), "131073");
}

TEST(DaysFromPages, MendThePointerOfTheSmallMemoryInThe800FamilyOnly)
{
    sim::Meter meter(820);
    meter.FlashType = 3;
    Reading run(meter);
    for (const RingPointer stored : {RingPointer{1, 57}, RingPointer{0, 250}}) {
        run.Answer.Common800.DaysRing = stored;
        ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));
        EXPECT_EQ(run.Answer.Common800.DaysRing, (RingPointer{1, 0}));
        EXPECT_EQ(run.Grids.asDaysArch.RowCount(), 200);
        EXPECT_EQ(run.Grids.asDaysArch.Cell(0, 1), "01.03.2024 10:00");
    }
    EXPECT_EQ(run.Stages().last(), "Запрос значимой части посуточного архива, страница 34 из 34");

    run.Answer.Firmware = 750;
    run.Answer.Common800.DaysRing = {0, 250};
    EXPECT_FALSE(ReadDaysArchiveByKind(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::DaysCalendarFlash3Error);
}

TEST(HoursFromPages, ShowWhatTheCountersGainedAcrossTheirWraps)
{
    sim::Meter meter = WithOutage(sim::Meter(850).Lasting(3h));
    meter.PP(1).StartVolume = 9'999'890;
    meter.StartRunTime = 65'534h + 30min;
    Reading run(meter);
    ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));

    const QStringList rows = {"1|01.03.2024 11:00|200,0|20,0|50|9999990|9999990|50|65535,5||    ||0|0",
                              "2|01.03.2024 12:00|200,0|20,0|37|75|65|87|0,3|0,8|0   |900|0|0",
                              "3|01.03.2024 13:00|200,0|20,0|50|100|165|137|1,3|1,0|    |0|0|0"};
    EXPECT_EQ(RowsOf(run.Grids.asHoursArch), rows);
    EXPECT_EQ(run.Lines("_Hours_Save_").mid(1), rows);
}

TEST(HoursFromPages, CountTheGainOfACounterThatPassesTenMillion)
{
    for (const int firmware : {450, 750, 850}) {
        sim::Meter meter = sim::Meter(firmware).Lasting(2h);
        meter.PP(1).Steady.Flow = 15;
        meter.PP(1).StartVolume = 9'999'975;
        Reading run(meter);
        ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));
        // The hour's gain, then the counter.
        EXPECT_EQ(RowOf(run.Grids.asHoursArch, 1).mid(5, 2).join('|'), "15|5") << firmware;
    }
}

TEST(HoursFromPages, OfTheSmallMemoryAreSavedInFull)
{
    Reading run(WithOutage(sim::Meter(750).Lasting(2h)));
    ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));
    EXPECT_THAT(
        run.Lines("_Hours_Save_"),
        ElementsAre(
            "№ п/п|Дата и время|Pср, кПа|tср, °C|Qру, м^3/ч|Q, н.м^3/ч|V, н.м^3|Vру, м^3|Tнар, ч|"
            "Tвкл, ч|НС|Tнс0, сек|Tнс1, сек|Qнс2, н.м^3/ч",
            "1|01.03.2024 11:00|200.000000|19.999994|50|100|100|50|1.000000|1.000000|    ||0|0",
            "2|01.03.2024 12:00|200.000000|19.999994|37|75|175|87|1.750000|0.750000|0   |900,00|0|0"));
    EXPECT_EQ(run.Stages().last(), "Запрос почасового архива из ПП, страница 1 из 1");
}

TEST(HoursFromPages, WrapAMassCounterByTheDensity)
{
    sim::Meter meter = sim::Meter(875).Lasting(2h);
    meter.PP(1).Gas = {.Medium = 9, .Density = 0.75F};
    meter.PP(1).VolumeWrap = 7'500'000;
    meter.PP(1).StartVolume = 7'499'890;
    Reading run(meter);
    ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));
    EXPECT_EQ(run.Grids.asHoursArch.Cell(1, 5), "100");
    EXPECT_TRUE(run.Lines("_Hours_Save_")[0].contains("|Теплота, Мкал/ч|Q, кг/ч|М, кг|Теплота, Мкал|"));
}

TEST(Hours400, DeriveTheirVolumesFromTheContract)
{
    sim::Meter meter = WithOutage(sim::Meter(450).Lasting(4h));
    meter.Event(At(2024, 3, 1, 12), At(2024, 3, 1, 12, 30), sim::kBadSignal);
    meter.Event(At(2024, 3, 1, 13), At(2024, 3, 1, 13, 30), sim::kNoData);
    Reading run(meter);
    run.Options.ShowRawEvents = true;
    run.Recorder.Flash().Poke(1732, 30, {0x23, 0x41});
    ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));

    // The warm contract flow is 120 m³/h; the larger one, 150, counts without power or without data.
    const std::vector<sHour400Arch>& hours = run.Answer.pHour400Arch;
    ASSERT_THAT(hours, SizeIs(4));
    EXPECT_EQ(hours[1].Toff, 0.25);
    EXPECT_EQ(hours[1].Voff, 37.5);
    EXPECT_THAT(ColumnOf(run.Grids.asHoursArch, 12), ElementsAre("0,00", "0,00", "60,00", "75,00"));
    EXPECT_EQ(TextOf(run.Grids.asHoursArch, 0),
              "1|01.03.2024 11:00|200,0|20,0|0|0|100|50|1,0||    |0,00|0,00|2910");

    const QStringList lines = run.Lines("_Hours_Save_With_Events_");
    EXPECT_TRUE(lines[0].endsWith("|Qнс2, н.м^3/ч" + kEventTitles));
    EXPECT_EQ(lines[1],
              "1|01.03.2024 11:00|200.000000|19.999994|0|0|100|50|1.000000|—|    |0.000000|0.000000|2910|"
              "0x00|0x0000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

// A contract flow of all ones bills no time: what it would bill is not available, but no time costs nothing.
TEST(Hours400, KeepWhatAFlowThatIsNotAvailableBillsUnavailable)
{
    for (const int firmware : {450, 350}) {
        SCOPED_TRACE(firmware);
        sim::Meter meter = WithOutage(sim::Meter(firmware).Lasting(3h));
        meter.PP(1).Contract.Flow = meter.PP(1).Contract.WarmFlow = 0xFFFF'FFFF;
        meter.Event(At(2024, 3, 1, 12), At(2024, 3, 1, 12, 22), sim::kSensorFailure);
        meter.Event(At(2024, 3, 1, 12, 30), At(2024, 3, 1, 12, 40), sim::kTemperatureOutOfRange);
        Reading run(meter);
        ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));

        const std::vector<sHour400Arch>& hours = run.Answer.pHour400Arch;
        ASSERT_THAT(hours, SizeIs(3));
        EXPECT_EQ((std::vector<float>{hours[1].Voff, hours[1].Qns1, hours[2].Voff, hours[2].Qns1}),
                  (std::vector<float>{-1, 0, 0, -1}));
        EXPECT_EQ(hours[2].Qns2, firmware == 350 ? -1 : 16); // the later firmware keeps the volume itself
        EXPECT_THAT(ColumnOf(run.Grids.asHoursArch, 12), ElementsAre("0,00", "0,00", "*"));
        EXPECT_TRUE(run.Lines("_Hours_Save_").at(3).contains("|0.366667|*|"));
    }
}

TEST(Hours400, HoldHeatOrASecondTimeByFirmware)
{
    sim::Meter meter = sim::Meter(605).Lasting(2h);
    meter.PP(1).Steady.WorkingFlow = 1.25;
    Reading heat(meter);
    ASSERT_TRUE(ReadHoursArchiveByKind(heat.Context));
    EXPECT_EQ(RowOf(heat.Grids.asHoursArch, 1).mid(4, 4).join('|'), "1,250|100|200|2,5");

    Reading early(sim::Meter(350).Lasting(1h));
    early.Recorder.Flash().Poke(1732, 30, ByteWriter().U16(900).Take());
    ASSERT_TRUE(ReadHoursArchiveByKind(early.Context));
    EXPECT_EQ(early.Grids.asHoursArch.Cell(0, 13), "0,25");
    EXPECT_EQ(early.Answer.pHour400Arch[0].Qns2, 30);
}

TEST(VirtualChannel, IsTheSignedSumOfItsMembers)
{
    sim::Meter meter(850, 3);
    meter.Formulas[1] = 0x32; // Q1 - Q3
    meter.PP(3).StartVolume = 9'999'690;
    meter.Event(At(2024, 3, 2, 12), At(2024, 3, 2, 13), sim::kNoData, 3);
    Reading run(meter, 6);

    ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));
    EXPECT_EQ(TextOf(run.Grids.asDaysArch, 1), "2|02.03.2024 10:00|48,0|24,0| 1  |-4500|2400|6900");
    EXPECT_EQ(static_cast<std::int32_t>(run.Answer.pDay800Arch[1].Vns), -150);
    EXPECT_EQ(run.Answer.pDay800Arch[1].Tns1, 60);
    EXPECT_EQ(run.Answer.pDayVChMember[1][1].Q, 6900);
    EXPECT_THAT(run.Answer.pDayVChMember[2], IsEmpty());
    EXPECT_THAT(run.View.Progress, ElementsAre(40, 73, 107));
    EXPECT_THAT(run.Lines("_DaysVCh_Save_").first(2),
                ElementsAre("№ п/п|Дата и время|Tнар, ч|Tвкл, ч|НС|V, н.м^3/сут|+Q1 н.м^3/сут|-Q3 н.м^3/сут",
                            "1|01.03.2024 10:00|24.000000|24.000000|    |-4800|2400|7200"));

    ASSERT_TRUE(ReadHoursArchiveByKind(run.Context));
    EXPECT_EQ(run.Grids.asHoursArch.Cell(0, 3), "");
    EXPECT_EQ(TextOf(run.Grids.asHoursArch, 1), "2|01.03.2024 12:00|2,0|1,0|    |-200|100|300");
    EXPECT_EQ(static_cast<std::int32_t>(run.Answer.pHour800Arch[1].Vru), -200);
    EXPECT_THAT(run.Lines("_HoursVCh_Save_"), SizeIs(1 + 72));
}

TEST(VirtualChannel, WithoutMembersHasOnlyItsCalendar)
{
    Reading run(sim::Meter(850), 5);
    ASSERT_TRUE(ReadDaysArchiveByKind(run.Context));
    EXPECT_EQ(TextOf(run.Grids.asDaysArch, 0), "1|01.03.2024 10:00|24,0|24,0||");
    EXPECT_THAT(run.Lines("_DaysVCh_Save_"), SizeIs(1));
}

} // namespace
} // namespace tamiq::test
