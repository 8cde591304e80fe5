#include "archive/runs/read_runs.h"

#include "platform/ftdi_libraries.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"
#include "support/meter_run.h"

namespace tamiq {
namespace {

using enum ConnectionCode;
using test::MeterRun;
using testing::Contains;
using testing::ElementsAre;

/// Three days with a power cut, a new contract flow and a new gas.
sim::Meter BusyMeter(int firmware)
{
    sim::Meter meter(firmware);
    meter.Outage(sim::At(2024, 3, 2, 23, 50), sim::At(2024, 3, 3, 0, 20));
    meter.PP(1).ContractChanges = {{sim::At(2024, 3, 2, 12), {.Flow = 175}}};
    meter.PP(1).GasChanges = {{sim::At(2024, 3, 3, 12), {.Density = 0.7F}}};
    return meter;
}

std::vector<QStringList> TablesOf(const RunGrids& grids)
{
    return {test::RowsOf(grids.asDaysArch), test::RowsOf(grids.asHoursArch), test::RowsOf(grids.asEventsArch),
            test::RowsOf(grids.asConstArch), test::RowsOf(grids.asGCA_Arch)};
}

TEST(ReadAllArchives, GivesTheSameTablesFromEverySourceOfPages)
{
    const sim::Meter meter = BusyMeter(850);
    MeterRun image(meter, Fl2Recorder);
    ASSERT_TRUE(ReadAllArchives(image.Context)) << image.Log().toStdString();

    const RunGrids& grids = image.Grids;
    EXPECT_THAT(test::ColumnOf(grids.asDaysArch, 5), ElementsAre("2400", "2350", "2400"));
    EXPECT_EQ(grids.asHoursArch.RowCount(), 72);
    EXPECT_EQ(test::RowsOf(grids.asEventsArch).at(0),
              "1|Отключение питания|02.03.2024 23:50|37,83|03.03.2024 00:20|37,83|0,50");
    EXPECT_THAT(test::ColumnOf(grids.asConstArch, 1), Contains("Измение договорного расхода"));
    EXPECT_THAT(test::ColumnOf(grids.asGCA_Arch, 4),
                Contains("Плотность = 0,700 кг/м<sup>3</sup>; CO2 = 0,50%; N2 = 1,25%"));

    for (const ConnectionCode code :
         {Fl2Card, RtuRegisters, AsciiRegisters, MbTcpRegisters, TcpDirectRegisters}) {
        SCOPED_TRACE(static_cast<int>(code));
        MeterRun run(meter, code);
        EXPECT_TRUE(ReadAllArchives(run.Context));
        EXPECT_EQ(TablesOf(run.Grids), TablesOf(grids));
    }
}

TEST(ReadAllArchives, StopsAtTheFirstArchiveThatFails)
{
    sim::Meter meter = BusyMeter(850);
    MeterRun run(meter, RtuRegisters);
    constexpr int kDaysPositionAt = 92;
    sim::PokeCommonBlock(run.Recorder.Flash(), meter, kDaysPositionAt, {0xFF, 0xFF});

    EXPECT_FALSE(ReadAllArchives(run.Context));
    EXPECT_EQ(run.Stages().back(), "Ошибка при чтении посуточного архива");
    EXPECT_THAT(run.View.Messages, ElementsAre());
    EXPECT_EQ(run.Grids.asHoursArch.RowCount(), 72);
    EXPECT_EQ(run.Grids.asEventsArch.RowCount(), 0);
}

TEST(ReadAllArchives, TakesOnlyTheHourFromAOneHourImage)
{
    const sim::Meter meter(850);
    MeterRun run(meter, Rtu);
    run.Open("hour.fl1", sim::Fl1OneHourImage(meter));

    EXPECT_TRUE(ReadAllArchives(run.Context)) << run.Log().toStdString();
    EXPECT_THAT(test::ColumnOf(run.Grids.asHoursArch, 1), ElementsAre("04.03.2024 10:00"));
    EXPECT_EQ(run.Grids.asDaysArch.ColumnCount(), 0);
}

TEST(ReadHoursArchive, NamesItsFileAfterTheNumberThatItRead)
{
    const struct {
        int Firmware;
        ConnectionCode Code;
        int Channel;
        bool OneHour;
        QString Number;
    } cases[] = {
        {750, Fl2Recorder, 1, false, "1001"}, // the service block's
        {750, Rtu, 1, false, "7001"},         // the common block's
        {850, Fl2Recorder, 5, false, "7001"}, {850, Rtu, 5, false, "7001"},
        {850, Fl2Recorder, 1, true, "1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware * 100 + c.Channel);
        const sim::Meter meter(c.Firmware, c.Firmware == 750 ? 1 : 2);
        MeterRun run(meter, c.Code, c.Channel);
        if (c.OneHour)
            run.Open("hour.fl1", sim::Fl1OneHourImage(meter));
        run.Options.PriborNumber = "999"; // the meter before
        run.Options.AutoSaveArchFilesDir = run.Folder.path();

        ASSERT_TRUE(ReadHoursArchive(run.Context)) << run.Log().toStdString();
        EXPECT_THAT(QDir(run.Folder.path()).entryList({c.Number + "_Hours*.txt"}), testing::SizeIs(1));
        EXPECT_THAT(run.View.SavedLinks, ElementsAre(c.Number.toInt()));
    }
}

TEST(ReadAllArchives, LeavesNoTableOfTheMeterBefore)
{
    MeterRun run(BusyMeter(850), Fl2Recorder);
    ASSERT_TRUE(ReadAllArchives(run.Context)) << run.Log().toStdString();
    const auto rowCounts = [&grids = run.Grids] {
        return std::vector{grids.asDaysArch.RowCount(), grids.asEventsArch.RowCount(),
                           grids.asConstArch.RowCount(), grids.asGCA_Arch.RowCount()};
    };
    ASSERT_THAT(rowCounts(), testing::Each(testing::Gt(0)));

    run.Open("hour.fl1", sim::Fl1OneHourImage(sim::Meter(850)));
    ASSERT_TRUE(ReadAllArchives(run.Context)) << run.Log().toStdString();
    EXPECT_THAT(rowCounts(), testing::Each(0));
}

TEST(ReadAllArchives, AsksForAPeriodInTheRecordsThatTheFirmwareHas)
{
    const struct {
        int Firmware;
        std::size_t Days33, Days59, Days61;
        int HourColumns;
    } cases[] = {{450, 3, 0, 0, 10}, {465, 0, 3, 0, 14}, {470, 0, 0, 1, 14}, {860, 0, 0, 1, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware);
        MeterRun run(sim::Meter(c.Firmware), Rtu);
        run.Options.PeriodChoice = PeriodKind::OneDay;
        run.Options.PeriodFrom = run.Options.PeriodTo = *MakeDate(2024, 3, 2);

        EXPECT_TRUE(ReadAllArchives(run.Context)) << run.Log().toStdString();
        EXPECT_EQ(run.Answer.DailyRecords33.size(), c.Days33);
        EXPECT_EQ(run.Answer.DailyRecords59.size(), c.Days59);
        EXPECT_EQ(run.Answer.DailyAvgRecords61.size(), c.Days61);
        EXPECT_EQ(run.Grids.asHoursArch.ColumnCount(), c.HourColumns);
    }
}

TEST(ReadRuns, RefuseAnArchiveThatTheRecorderLacks)
{
    const QString noDays = "Посуточный архив отсутствует в этой версии регистратора!";
    const QString noGas = "Архив изменения состава газа отсутствует в этой версии регистратора!";
    const QString noDiagnostics = "Диагностический архив отсутствует в этой версии регистратора!";
    const struct {
        bool (*Run)(RunContext&);
        int Firmware;
        ConnectionCode Code;
        bool AfterBlocks;
        QString Text;
        WorkPage Log = WorkPage::ArchiveLog;
    } cases[] = {
        {ReadDaysArchive, 450, RtuRegisters, false, noDays},
        {ReadDaysArchive, 450, Fl2Recorder, true, noDays},
        {ReadGasChangeArchive, 450, Fl2Recorder, true, noGas},
        {ReadGasChangeArchive, 450, Rtu, true, noGas},
        {ReadDiagnosticArchive, 850, RtuRegisters, false, noDiagnostics, WorkPage::AddActionLog},
        {ReadDiagnosticArchive, 850, Rtu, true, noDiagnostics, WorkPage::AddActionLog},
    };
    for (const auto& c : cases) {
        MeterRun run(sim::Meter(c.Firmware), c.Code);
        EXPECT_FALSE(c.Run(run.Context));
        SCOPED_TRACE(run.Log().toStdString());
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoSuchArchive);
        EXPECT_EQ(run.Stages().back(), c.Text);
        EXPECT_EQ(run.Stages().contains("Блок общих данных получен"), c.AfterBlocks);
        EXPECT_THAT(run.View.Messages, ElementsAre());
        EXPECT_EQ(run.View.FrontPage, c.Log);
        EXPECT_FALSE(c.Log == WorkPage::AddActionLog && run.View.Tabs.contains(WorkPage::ArchiveLog));
    }
}

TEST(ReadRuns, ACardOfAnOldRecorderHasNoDaysThroughEitherUsbAdapter)
{
    const sim::Meter meter(450);
    sim::DataFlash chip(sim::RawDump(sim::MemoryOf(meter, sim::Layout::Card)));
    const sim::Cp2130 cp2130(chip);
    MeterRun run(meter, Fl2Card);
    const sim::Ft4222 ft4222(chip, run.Folder.path());
    LoadFtdiLibraries(run.Folder.path());
    for (const ConnectionCode adapter : {Cp2130, Ft4222}) {
        SCOPED_TRACE(static_cast<int>(adapter));
        CloseConnection(run.Request);
        run.Options.ChosenConnectionCode = adapter;
        ASSERT_FALSE(PrepareConnection(run.Request, adapter, {.PPNumber = 1, .AdapterIndex = 0}));
        EXPECT_FALSE(ReadDaysArchive(run.Context));
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoSuchArchive) << run.Log().toStdString();
        EXPECT_EQ(run.Stages().back(), "Посуточный архив отсутствует в этой версии регистратора!");
        EXPECT_THAT(run.Stages(), Contains("Блок общих данных получен"));
    }
    CloseConnection(run.Request);
}

TEST(ReadRuns, SumOnlyDaysAndHoursInAVirtualChannel)
{
    sim::Meter meter(850, 2);
    meter.Formulas[0] = 0x0A;
    MeterRun run(meter, RtuRegisters, 5);

    EXPECT_TRUE(ReadDaysArchive(run.Context));
    EXPECT_THAT(test::RowOf(run.Grids.asDaysArch, 1).mid(5), ElementsAre("7200", "2400", "4800"));
    EXPECT_TRUE(ReadHoursArchive(run.Context));
    EXPECT_THAT(test::RowOf(run.Grids.asHoursArch, 1).mid(5), ElementsAre("300", "100", "200"));

    for (const auto read : {ReadEventsArchive, ReadConstantsArchive, ReadGasChangeArchive})
        EXPECT_FALSE(read(run.Context));
    EXPECT_THAT(run.View.Messages,
                ElementsAre("Внимание!: Не бывает суммарного архива событий!",
                            "Внимание!: Не бывает суммарного архива констант!",
                            "Внимание!: Не бывает суммарного архива изменения состава газа!"));
}

TEST(ReadAllArchives, ReadsAVirtualChannelsDaysAndHoursAndRefusesItsEvents)
{
    const struct {
        int Firmware;
        ConnectionCode Code;
    } cases[] = {{850, RtuRegisters}, {812, Fl2Recorder}, {987, Fl2Recorder}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware);
        sim::Meter meter(c.Firmware, 2);
        meter.Formulas[0] = 0x0A;
        MeterRun run(meter, c.Code, 5);

        EXPECT_FALSE(ReadAllArchives(run.Context));
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Ok);
        EXPECT_THAT(run.View.Messages, ElementsAre("Внимание!: Не бывает суммарного архива событий!"));
        const int last = run.ActionLog.RowCount() - 1;
        EXPECT_THAT(test::RowOf(run.ActionLog, last).mid(1),
                    ElementsAre("Неверные исходные данные", "100", "Не бывает суммарного архива событий!"));
        EXPECT_EQ(run.Grids.asHoursArch.RowCount(), 72);
        EXPECT_EQ(run.Grids.asDaysArch.RowCount(), 3);
        EXPECT_EQ(run.Grids.asEventsArch.RowCount(), 0);
    }
}

TEST(ReadDiagnosticArchive, ReadsTheChosenRays)
{
    const struct {
        ConnectionCode Code;
        bool AllRays;
        int RayCount;
        RaySet Rays;
    } cases[] = {{Fl2Recorder, true, 0, 0b11}, {RtuRegisters, false, 3, 0b111}, {RtuRegisters, false, 0, 0}};
    for (const auto& c : cases) {
        MeterRun run(sim::Meter(987), c.Code);
        run.Options.ReadDiagnosArchAllRay = c.AllRays;
        run.Options.DiagRayCount = c.RayCount;

        EXPECT_TRUE(ReadDiagnosticArchive(run.Context)) << run.Log().toStdString();
        EXPECT_EQ(run.View.Rays, c.Rays);
        EXPECT_EQ(run.Grids.asDiagnosDaysArch.PP.RowCount(), 3);
        EXPECT_EQ(run.Grids.asDiagnosHoursArch.PP.RowCount(), 72);
        EXPECT_EQ(run.Grids.asDiagnosHoursArch.Rays[1].RowCount(), c.Rays[1] ? 72 : 0);
    }
}

TEST(ReadDiagnosticArchive, RefusesAnImageWithoutDiagnostics)
{
    sim::Meter singleRay(987);
    singleRay.PP(1).Type = 20;
    for (const auto& [meter, error] : {std::pair(singleRay, ErrorCode::FlashHoldsNoDiagnostics),
                                       std::pair(sim::Meter(960), ErrorCode::FlashUnfitForDiagnostics)}) {
        MeterRun run(meter, Fl2Recorder);
        EXPECT_FALSE(ReadDiagnosticArchive(run.Context));
        EXPECT_EQ(run.Answer.ErrorCode, error);
        EXPECT_EQ(run.View.Messages.size(), 1);
    }
}

TEST(ReadDiagnosticArchive, FailsWithoutTheDaysButStillReadsTheHours)
{
    const sim::Meter meter(987);
    MeterRun run(meter, RtuRegisters);
    constexpr int kDaysPositionAt = 92;
    sim::PokeCommonBlock(run.Recorder.Flash(), meter, kDaysPositionAt, {0xFF, 0xFF});

    EXPECT_FALSE(ReadDiagnosticArchive(run.Context));
    EXPECT_NE(run.Answer.ErrorCode, ErrorCode::Ok);
    EXPECT_THAT(run.Stages(), Contains("Ошибка при чтении посуточного диагностического архива"));
    EXPECT_EQ(run.Grids.asDiagnosHoursArch.PP.RowCount(), 72);
}

TEST(ReadDiagnosticArchive, LeavesTheHoursAfterACancel)
{
    MeterRun run(sim::Meter(987), RtuRegisters);
    run.CancelAt("Запрос");

    EXPECT_FALSE(ReadDiagnosticArchive(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(run.Stages().back(), "Ошибка при чтении посуточного диагностического архива");
}

} // namespace
} // namespace tamiq
