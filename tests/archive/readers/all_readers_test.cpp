#include "archive/readers/reading.h"

#include <random>

namespace tamiq::test {
namespace {

using Reader = bool (*)(RunContext&);

bool ReadGasChanges(RunContext& run)
{
    return IsLargeFlash(run.Answer.FlashType) ? ReadGasChangeArchiveFlash7(run)
                                              : ReadGasChangeArchiveFlash3(run);
}

/// Something in every archive.
sim::Meter BusyMeter(int firmware, int transducers)
{
    sim::Meter meter(firmware, transducers);
    meter.Outage(At(2024, 3, 1, 23, 50), At(2024, 3, 2, 0, 20));
    meter.Event(At(2024, 3, 3, 1), At(2024, 3, 3, 2), sim::kBadSignal, transducers);
    meter.PP(transducers).ContractChanges = {{At(2024, 3, 2, 5), {.Flow = 170}}};
    meter.PP(transducers).GasChanges = {{At(2024, 3, 2, 6), {.Density = 0.7F}}};
    return meter;
}

QStringList AllTables(Reading& run)
{
    for (const Reader read :
         {ReadDaysArchiveByKind, ReadHoursArchiveByKind, ReadEventsArchiveByKind, ReadConstantsArchiveByKind})
        EXPECT_TRUE(read(run.Context));
    EXPECT_TRUE(run.Answer.Firmware.Is400Family() || ReadGasChanges(run.Context));
    const RunGrids& grids = run.Grids;
    return RowsOf(grids.asDaysArch) + RowsOf(grids.asHoursArch) + RowsOf(grids.asEventsArch) +
           RowsOf(grids.asConstArch) + RowsOf(grids.asGCA_Arch);
}

TEST(Readers, GiveTheSameTablesFromEverySource)
{
    for (const auto& [firmware, transducer] : {std::pair{450, 1}, {750, 1}, {850, 4}, {987, 2}}) {
        SCOPED_TRACE(firmware);
        const sim::Meter meter = BusyMeter(firmware, transducer);
        Reading image(meter, transducer, ConnectionCode::Fl2Recorder);
        const QStringList expected = AllTables(image);
        EXPECT_GT(expected.size(), 72 + 3);

        Reading card(meter, transducer, ConnectionCode::Fl2Card);
        EXPECT_EQ(AllTables(card), expected);
        for (const ConnectionCode code : kRegisterLinks) {
            Reading link(meter, transducer, code);
            EXPECT_EQ(AllTables(link), expected);
        }
    }
}

void PointAllRingsAt(sAnswer& answer, RingPointer pointer)
{
    CommonBlock400& old = answer.Common400;
    CommonBlock800& block = answer.Common800;
    old.HoursRing = old.EventsRing = old.ConstantsRing = pointer;
    block.DaysRing = block.HoursRing = block.EventsRing = pointer;
    block.ConstantsRings.fill(pointer);
    block.GasChangeRings.fill(pointer);
}

TEST(Readers, RefuseAPointerBeyondItsRingWithTheirOwnCode)
{
    struct Case {
        int Firmware;
        int Channel;
        std::vector<std::pair<Reader, int>> Codes;
    };
    const Reader days = ReadDaysArchiveByKind;
    const Reader hours = ReadHoursArchiveByKind;
    const Reader events = ReadEventsArchiveByKind;
    const Reader constants = ReadConstantsArchiveByKind;
    const Reader diagnostics = ReadDiagDaysArchiveForReport;
    const Case cases[] = {
        {450, 1, {{hours, -452}, {events, -468}, {constants, -478}}},
        {750, 1, {{days, -450}, {hours, -452}, {events, -471}, {constants, -479}, {ReadGasChanges, -488}}},
        {850, 1, {{days, -448}, {hours, -452}, {events, -469}, {constants, -477}, {ReadGasChanges, -487}}},
        {850, 5, {{days, -448}, {hours, -452}, {events, -13}, {constants, -13}, {ReadGasChanges, -13}}},
        {850, 0, {{days, -13}, {hours, -13}, {events, -13}, {constants, -13}, {diagnostics, -13}}},
        {987, 1, {{diagnostics, -448}}},
    };
    for (const Case& each : cases) {
        Reading run((sim::Meter(each.Firmware)));
        run.Request.PPNumber = each.Channel;
        PointAllRingsAt(run.Answer, {1, 24'001});
        for (const auto& [read, code] : each.Codes) {
            EXPECT_FALSE(read(run.Context));
            EXPECT_EQ(run.Answer.ErrorCode, ErrorCode{code}) << each.Firmware << " channel " << each.Channel;
            EXPECT_EQ(run.Answer.SystemReason, code == -13 ? "" : "поврежден указатель архива");
        }
        EXPECT_THAT(run.Stages() + run.Files(), IsEmpty());
    }
}

TEST(Readers, LeaveNothingOfTheLastReadingWhenThereIsNothingToRead)
{
    Reading run(BusyMeter(850, 1));
    const CommonBlock800 block = run.Answer.Common800;
    ASSERT_THAT(AllTables(run), testing::Not(IsEmpty()));
    PointAllRingsAt(run.Answer, {0, 0});
    EXPECT_THAT(AllTables(run), IsEmpty());

    run.Answer.Common800 = block;
    AllTables(run);
    run.Answer.Firmware = 550;
    run.Answer.Common800.GasChangeRings = {};
    EXPECT_THAT(AllTables(run), IsEmpty());
    EXPECT_EQ(run.Answer.pDay800Arch.size() + run.Answer.pHour800Arch.size() +
                  run.Answer.RawEventList.size() + run.Answer.pConstArch32.size() +
                  run.Answer.pGasChangeArch.size(),
              0);
}

TEST(Readers, KeepWhatTheyHaveReadWhenCancelledOrCutOff)
{
    const sim::Meter meter = sim::Meter(850).Lasting(100h);
    Reading calendar(meter);
    calendar.CancelAt("календаря почасового архива, страница 2");
    EXPECT_FALSE(ReadHoursArchiveByKind(calendar.Context));
    EXPECT_EQ(calendar.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(calendar.Stages().last(), "Процесс получения почасового архива прерван!");
    EXPECT_EQ(calendar.Grids.asHoursArch.RowCount(), 88);
    EXPECT_THAT(calendar.Lines("_Hours_Save_"), SizeIs(1));

    Reading values(meter);
    values.LoseLinkAt("из ПП 1, страница 2");
    EXPECT_FALSE(ReadHoursArchiveByKind(values.Context));
    EXPECT_EQ(values.Answer.ErrorCode, ErrorCode::NoAnswer);
    EXPECT_EQ(values.Grids.asHoursArch.RowCount(), 100);
    EXPECT_EQ(TextOf(values.Grids.asHoursArch, 44), "45|03.03.2024 07:00|||||||45,0|1,0||0||");
    EXPECT_THAT(values.Lines("_Hours_Save_"), SizeIs(1 + 44));
}

TEST(Readers, GoOnWithoutAFileThatCannotBeCreated)
{
    Reading run((sim::Meter()));
    run.Options.PriborNumber = QString(300, '7');
    EXPECT_TRUE(ReadDaysArchiveByKind(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::FileSaveFailed);
    EXPECT_EQ(run.Stages().first(), "Процесс сохранения посуточного архива не начат!");
    EXPECT_EQ(run.Grids.asDaysArch.RowCount(), 3);
}

TEST(Readers, TakeAPageThatIsTooShortForTheirOwnFailure)
{
    Reading run(sim::Meter(850));
    run.Request.PageSize = 264;
    EXPECT_FALSE(ReadHoursArchiveByKind(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::HoursCalendarError);
}

TEST(Readers, ShowPagesOfNoiseWithoutFailing)
{
    std::mt19937 random(1);
    for (const int firmware : {350, 450, 605, 750, 875, 987}) {
        sim::Meter meter(firmware);
        meter.PP(1).Gas.Medium = 9;
        Reading run(meter);
        sim::Memory& flash = run.Recorder.Flash();
        Bytes noise(flash.PageSize());
        for (const int page : {64, 76, 92, 95, 129, 141, 169, 224, 232, 239, 458, 497, 566, 583, 1549, 1732,
                               1822, 1889, 2032}) {
            std::ranges::generate(noise, [&] { return static_cast<std::uint8_t>(random()); });
            flash.Poke(page, 0, noise);
        }
        run.Options.ShowRawEvents = true;
        run.Answer.PPBlock.Density = std::numeric_limits<float>::quiet_NaN();
        PointAllRingsAt(run.Answer, {0, 40});
        EXPECT_GT(AllTables(run).size(), 80) << firmware;
    }
}

} // namespace
} // namespace tamiq::test
