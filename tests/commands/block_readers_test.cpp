#include "commands/block_readers.h"

#include "base/action_log.h"
#include "commands/sources.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::ElementsAre;

/// What every run reads before its archives.
void ExpectBlocksOfTheMeter(TestRun& run, int firmware, std::uint32_t factoryNumber)
{
    SCOPED_TRACE(testing::Message() << firmware << " over " << static_cast<int>(run.Request.ConnectionCode));
    sAnswer& answer = run.Answer;
    ASSERT_TRUE(IsLiveLink(run.Request.ConnectionCode) || ReadFlashHeader(run.Request, answer));
    ASSERT_TRUE(ReadCommonBlock(run.Request, answer));
    EXPECT_EQ(answer.ErrorCode, ErrorCode::Ok);
    EXPECT_EQ(answer.Firmware.Number(), firmware);
    EXPECT_EQ(answer.ImageTime, MakeDateTime({2024, 3, 4, 10, 0, 0}));

    ASSERT_TRUE(ReadPlantNames(run.Request, answer));
    EXPECT_EQ(answer.PlantName, QString("ООО Завод").leftJustified(136));
    EXPECT_EQ(answer.SupplierName.trimmed(), "Иванов И.И.");
    EXPECT_EQ(answer.ConsumerName.trimmed(), "Петров П.П.");

    ASSERT_TRUE(ReadConstantsPages(run.Request, answer));
    EXPECT_EQ(answer.PPBlock.FactoryNumber, factoryNumber);
    EXPECT_FLOAT_EQ(answer.PPBlock.PPFlowMax, 1600);
}

TEST(BlockReaders, ReadEveryFamilyOverEveryLink)
{
    for (const auto& [firmware, transducer] : {std::pair(450, 1), {850, 2}, {960, 1}, {987, 3}}) {
        for (const ConnectionCode code : {Rtu, AsciiRegisters, MbTcp, TcpDirectRegisters, ServiceFE}) {
            LiveRun run(sim::Meter(firmware, transducer), code);
            run.Request.PPNumber = transducer;
            ExpectBlocksOfTheMeter(run, firmware, 1000 + transducer);

            run.Answer.PPBlock = {};
            EXPECT_TRUE(ReadPPFactoryNumber(run.Request, run.Answer));
            EXPECT_EQ(run.Answer.PPBlock.FactoryNumber, 1000 + transducer);
        }
    }
}

TEST(BlockReaders, ReadEveryKindOfFile)
{
    using sim::Layout;
    const struct {
        int Firmware;
        sim::Layout Layout;
        Bytes (*Write)(const sim::Memory&);
        ConnectionCode Code;
    } cases[] = {
        {450, Layout::Recorder, sim::Fl2Image, ImageFile},   {450, Layout::Card, sim::Fl2Image, ImageFile},
        {450, Layout::Recorder, sim::Fl1Image, ImageFile},   {655, Layout::Card, sim::RawDump, CardDump},
        {850, Layout::Recorder, sim::RawDump, RecorderDump}, {850, Layout::Card, sim::RawDump, CardDump},
        {975, Layout::Card, sim::RawDump, CardDump},         {987, Layout::CardCopy, sim::RawDump, CardDump}};
    for (const auto& [firmware, layout, write, code] : cases) {
        FileRun run(write(sim::MemoryOf(sim::Meter(firmware), layout)), code);
        ExpectBlocksOfTheMeter(run, firmware, 1001);
    }
}

TEST(BlockReaders, AOneHourImageHasThePlantsNameAlone)
{
    FileRun run(sim::Fl1OneHourImage(sim::Meter(850)), ImageFile);
    ASSERT_TRUE(ReadFlashHeader(run.Request, run.Answer));
    ASSERT_TRUE(ReadPlantNames(run.Request, run.Answer));
    EXPECT_EQ(run.Answer.PlantName.trimmed(), "ООО Завод");
    EXPECT_EQ(run.Answer.SupplierName, "");
}

TEST(BlockReaders, NamesHaveTheirLettersInCodePage866)
{
    LiveRun run(sim::Meter(450), Rtu);
    run.Recorder.Flash().Poke(0, 0, Hex("8F E0 5F FF F0 F1 B9 31 00"));
    ASSERT_TRUE(ReadPlantNames(run.Request, run.Answer));
    EXPECT_EQ(run.Answer.PlantName, "Пр  Ёё№1");
}

/// A small memory whose service block has a good time, and then these bytes.
sim::Memory WithServiceBlock(sim::Layout layout, int firmware, const std::map<int, const char*>& bytes)
{
    constexpr int kLastPage = 2047;
    sim::Memory memory(3, layout);
    memory.Poke(kLastPage, 0, Padded("30 15 10 02 04 03 24 000000000000000000 30 15 10 02 04 03 24", 80));
    memory.Poke(kLastPage, 34, Hex("0B00 0C00 0D00 0E00"));
    memory.Poke(kLastPage, 42, ByteWriter().U16(firmware).Take());
    memory.Poke(kLastPage, 56, Hex("16 00 03 00 17 00 04 00"));
    for (const auto& [at, text] : bytes)
        memory.Poke(kLastPage, at, Hex(text));
    return memory;
}

TEST(FlashHeader, TellsFirmwareModelAndTransducer)
{
    using sim::Layout;
    const struct {
        sim::Layout Layout;
        int Firmware;
        std::map<int, const char*> Bytes;
        int Channel;
        std::vector<int> Expected; ///< firmware, build, model, model 2, device type, software, factory number
    } cases[] = {
        {Layout::Card, 850, {{51, "33 37 05"}}, 1, {850, 37, 5, 5, 0, 0, 0}},
        {Layout::Card, 850, {{51, "FF 37 07 00 06"}}, 1, {850, 7, 6, 7, 0, 0, 0}},
        {Layout::Card, 850, {{51, "33 37 03"}}, 1, {850, 0, 4, 4, 0, 0, 0}},
        {Layout::Card, 800, {{51, "33 37 05"}}, 1, {800, 0, 3, 3, 0, 0, 0}},
        {Layout::Card, 605, {}, 1, {300, 0, 3, 3, 0, 0, 0}},
        {Layout::Card, 975, {}, 2, {975, 0, 5, 5, 20, 7, 0}},
        {Layout::Card, 975, {{51, "32 30 06"}}, 2, {975, 20, 6, 7, 23, 4, 0}},
        {Layout::Card, 975, {{51, "32 30 07"}}, 9, {975, 20, 7, 7, 22, 3, 0}},
        {Layout::Card, 850, {{32, "01"}}, 3, {850, 0, 3, 3, 0, 0, 13}},
        {Layout::Card, 605, {{32, "03"}}, 3, {605, 0, 3, 3, 0, 0, 11}},
        {Layout::Card, 450, {{32, "02"}}, 1, {450, 0, 3, 3, 0, 0, 11}},
        {Layout::Recorder, 605, {{53, "06"}}, 2, {605, 0, 3, 3, 0, 0, 12}},
        {Layout::Recorder, 987, {{51, "33 37 07 00 06"}}, 5, {987, 37, 6, 7, 22, 3, 11}},
    };
    for (const auto& [layout, firmware, bytes, channel, expected] : cases) {
        FileRun run(WithServiceBlock(layout, firmware, bytes));
        run.Request.PPNumber = channel;
        const sAnswer& read = run.Answer;
        ASSERT_TRUE(ReadFlashHeader(run.Request, run.Answer));
        EXPECT_EQ(
            (std::vector{read.Firmware.Number(), read.Build, read.RecorderModel, read.RecorderModel2,
                         read.DeviceType, read.DeviceSoftware, static_cast<int>(read.PPBlock.FactoryNumber)}),
            expected);
    }
}

TEST(FlashHeader, ABadTimeStopsArchivesButNotCurrentValues)
{
    const struct {
        std::map<int, const char*> Bytes;
        bool Passes;
        int Firmware;
    } cases[] = {{{{2, "25"}, {18, "25"}}, false, 850},
                 {{{22, "23"}}, false, 300},
                 {{{2, "25"}, {32, "02"}}, true, 850}};
    for (const auto& [bytes, passes, firmware] : cases) {
        FileRun run(WithServiceBlock(sim::Layout::Card, 850, bytes));
        EXPECT_EQ(ReadFlashHeader(run.Request, run.Answer), passes);
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::ServiceBlockInvalid);
        EXPECT_EQ(run.Answer.Firmware.Number(), firmware);
    }
}

TEST(CommonBlock, IsReadInTwoPieces)
{
    LiveRun run(sim::Meter(812), Rtu);
    ASSERT_TRUE(ReadCommonBlock(run.Request, run.Answer));
    const Bytes select = Hex("01 10 00 84 00 01 02 00 54 B9 EB");
    EXPECT_THAT(run.Wire.Frames,
                ElementsAre(select, Hex("01 03 00 15 00 2E D4 12"), select, Hex("01 03 00 00 00 15 84 05")));

    LiveRun gateway(sim::Meter(812), MbTcp);
    ASSERT_TRUE(ReadCommonBlock(gateway.Request, gateway.Answer));
    EXPECT_THAT(gateway.Recorder.Requests,
                ElementsAre(testing::_, Hex("01 03 0014 0032"), testing::_, Hex("01 03 0000 0014")));
}

TEST(CommonBlock, ABadCrcKeepsTheBlockAndLetsOnlyThe900FamilyPass)
{
    for (const int firmware : {850, 987}) {
        LiveRun run(sim::Meter(firmware), Rtu);
        run.Recorder.Flash().Poke(21, 15, {7});
        EXPECT_EQ(ReadCommonBlock(run.Request, run.Answer), firmware == 987);
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::CommonBlockCrc);
        EXPECT_EQ(run.Answer.Common800.ReportHour, 7);
        EXPECT_EQ(
            ColumnOf(run.ActionLog, kLogDetail).contains("Ошибка № -9: Ошибка CRC в блоке общих данных!"),
            firmware == 987);
    }
}

TEST(CommonBlock, ACardStartsOverOnceWithThe400Family)
{
    const struct {
        Bytes OnPage6;
        ErrorCode Code;
        int Firmware;
    } cases[] = {{{}, ErrorCode::Ok, 450},
                 {Hex("C2 01 77"), ErrorCode::CommonBlockCrc, 450},
                 {Hex("52 03"), ErrorCode::CommonBlockCrc, 812},
                 {Hex("FF FF"), ErrorCode::CommonBlockCrc, 812}};
    for (const auto& [onPage6, code, firmware] : cases) {
        sim::Memory memory = sim::MemoryOf(sim::Meter(450), sim::Layout::Card);
        memory.Poke(6, 0, onPage6);
        FileRun run(memory);
        run.Request.MemoryLayoutMode = MemoryLayoutMode::Card;
        run.Answer.Firmware = 812;
        EXPECT_EQ(ReadCommonBlock(run.Request, run.Answer), code == ErrorCode::Ok);
        EXPECT_EQ(run.Answer.ErrorCode, code);
        EXPECT_EQ(run.Answer.Firmware.Number(), firmware);
    }
}

TEST(CommonBlock, AsksTheTransducerWhereTheRecorderRelays)
{
    const auto kind = [](int firmware, ConnectionCode code, bool silent) {
        sim::Meter meter(firmware, 2);
        meter.PP(2).Type = 22;
        meter.PP(2).Software = 11;
        LiveRun run(meter, code);
        run.Request.PPNumber = 2;
        if (silent)
            run.Wire.LostRequests = {4, 5, 6};
        EXPECT_TRUE(ReadCommonBlock(run.Request, run.Answer));
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Ok);
        return std::pair(run.Answer.DeviceType, run.Answer.DeviceSoftware);
    };
    EXPECT_EQ(kind(975, TcpDirect, false), std::pair(22, 11));
    EXPECT_EQ(kind(975, ServiceFE, false), std::pair(22, 11));
    EXPECT_EQ(kind(975, Rtu, true), std::pair(20, 7));
    EXPECT_EQ(kind(971, TcpDirect, false), std::pair(20, 7));
}

TEST(CommonBlock, NothingIsReadForAFirmwareWithoutOne)
{
    for (const auto& [firmware, code] : {std::pair(150, 0), {640, -15}}) {
        ScriptedRun run(Bytes(), Rtu);
        run.Answer.Firmware = firmware;
        EXPECT_EQ(ReadCommonBlock(run.Request, run.Answer), code == 0);
        EXPECT_EQ(EndingOf(run), (Ending{code, 0}));
    }
}

} // namespace
} // namespace tamiq::test
