#include "commands/block_readers.h"
#include "commands/sources.h"

namespace tamiq::test {
namespace {

using enum FlashType;
using testing::ElementsAre;

struct Recorder {
    int Firmware;
    FlashType Flash = Type7;
    int DeviceType = 0;
    int Model = 5;
    int Build = 0;
    MemoryLayoutMode Mode = MemoryLayoutMode::Recorder;
};

Recorder OnCard(Recorder recorder)
{
    recorder.Mode = MemoryLayoutMode::Card;
    return recorder;
}

/// Transducer 3 of a memory in which every byte of a page is the low byte of its number.
struct NumberedPages : ScriptedRun {
    explicit NumberedPages(const Recorder& recorder)
        : ScriptedRun([this](const Bytes& request) { return Serve(request); }, ConnectionCode::ServiceFE)
    {
        SetFlash(recorder.Flash);
        Request.PPNumber = 3;
        Request.MemoryLayoutMode = recorder.Mode;
        Answer.Firmware = recorder.Firmware;
        Answer.DeviceType = recorder.DeviceType;
        Answer.RecorderModel = recorder.Model;
        Answer.Build = recorder.Build;
    }

    Bytes Serve(ByteReader request)
    {
        if (request.U16(8) == 0)
            Pages.push_back(request.U16(6));
        Bytes reply{1, 0x46, 0xFE, 0, request.U8(10)};
        reply.resize(reply.size() + request.U8(10), Erased ? 0xFF : request.U8(6));
        return reply;
    }

    std::vector<int> Pages;
    bool Erased = false;
};

std::uint8_t PageOf(float limit)
{
    return static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(limit));
}

TEST(TransducerBlock, LiesOnThePagesOfItsFamilyAndLayout)
{
    const struct {
        Recorder Source;
        std::vector<int> Constants;
        std::vector<int> Diagnostics; ///< where they differ
    } cases[] = {
        {{350, Type3}, {230, 231}},
        {{550, Type3}, {60, 61}},
        {{812}, {25}},
        {{620}, {25}},
        {{960, Type3, 20}, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75}},
        {{970, Type7, 23, 7, 19}, {31, 32, 33, 34}},
        {{970, Type7, 23, 7, 20}, {31, 32, 33, 34, 1229}, {1225, 1226, 1227, 1228, 1229, 1230, 1231}},
        // A late 970 keeps the copy whatever model it has told.
        {{970, Type7, 23, 5, 20}, {31, 32, 33, 34, 1229}, {1225, 1226, 1227, 1228, 1229, 1230, 1231}},
        {{987, Type7, 23, 5}, {31, 32, 33, 34}},
        {{987, Nor, 22, 6}, {31, 32, 33, 34}, {1225, 1226, 1227, 1228, 1229, 1230, 1231}},
        {{987, Type7, 30, 7},
         {31, 32, 33, 34, 1229, 1230, 1231, 1232},
         {1225, 1226, 1227, 1228, 1229, 1230, 1231}},
        {{987, Type3, 20, 7}, {1225, 1226, 1227, 1228}, {1225, 1226, 1227, 1228, 1229, 1230, 1231}},
        {OnCard({450, Type3}), {4, 5}},
        {OnCard({750, Type3}), {4, 5}},
        {OnCard({812}), {6}},
        {OnCard({960, Type3, 20}), {4, 5, 6, 7, 8, 9, 10, 11}, {4, 5, 6, 7}},
        {OnCard({987, Type7, 23, 7}), {8, 9}, {8, 9, 10, 11}},
    };
    for (const auto& [source, constants, diagnostics] : cases) {
        SCOPED_TRACE(source.Firmware);
        NumberedPages run(source);
        EXPECT_TRUE(ReadConstantsPages(run.Request, run.Answer));
        EXPECT_EQ(std::exchange(run.Pages, {}), constants);
        EXPECT_TRUE(ReadDiagnosticsPages(run.Request, run.Answer));
        EXPECT_EQ(run.Pages, diagnostics.empty() ? constants : diagnostics);
    }
}

TEST(TransducerBlock, IsCutFromThePagesDataAndEndsInZeros)
{
    NumberedPages run({987, Type7, 23, 7});
    ASSERT_TRUE(ReadConstantsPages(run.Request, run.Answer));
    const PPDataBlock& block = run.Answer.PPBlock;
    ASSERT_EQ(block.Image.size(), 5356);
    EXPECT_THAT((Bytes{block.Image[667], block.Image[668], block.Image[4763], block.Image[4764]}),
                ElementsAre(31, 32, 1229 % 256, 0));
    EXPECT_EQ(PageOf(block.PPFlowMax), 34);
    EXPECT_EQ(FormatParamCheckSums(run.Answer), "1F1F1F1F1F1F");
    run.Answer.Firmware = 995;
    EXPECT_EQ(FormatParamCheckSums(run.Answer), "");

    NumberedPages card(OnCard({960, Type3, 22}));
    ASSERT_TRUE(ReadConstantsPages(card.Request, card.Answer));
    const Bytes& extension = card.Answer.PPBlock.PPExtBlockT22;
    ASSERT_EQ(extension.size(), 3432);
    EXPECT_THAT((Bytes{extension[155], extension[156], extension[1691], extension[1692]}),
                ElementsAre(5, 6, 11, 0));
    EXPECT_EQ(PageOf(card.Answer.PPBlock.PPFlowMin), 11);
}

TEST(TransducerBlock, CheckSumsAreByteSumsOfItsTables)
{
    // 20, 32, 48 and 42 + 42 + 42 bytes of 230; the same of 60 with 42 at the end; 20, 32, 10 and 32 of 25.
    for (const auto& [source, sums] : {std::pair<Recorder, const char*>({350, Type3}, "248192032052"),
                                       {{550, Type3}, "176128064216"},
                                       {{812}, "244032250032"}}) {
        NumberedPages run(source);
        ASSERT_TRUE(ReadConstantsPages(run.Request, run.Answer));
        EXPECT_EQ(FormatParamCheckSums(run.Answer), sums);
    }
}

TEST(TransducerBlock, AnErasedOneIsRefusedExceptOnTheOlderMeter)
{
    for (const Recorder& source : {Recorder{350, Type3}, {812}, {975, Type7, 20}, {987, Type7, 23, 7}}) {
        NumberedPages run(source);
        run.Erased = true;
        EXPECT_EQ(ReadConstantsPages(run.Request, run.Answer), source.Firmware == 350);
        EXPECT_EQ(run.Answer.ErrorCode, source.Firmware == 350 ? ErrorCode::Ok : ErrorCode::NoPPData);
    }
}

TEST(TransducerBlock, AFailedReadLeavesNoOtherTransducersBlock)
{
    NumberedPages run({812});
    ASSERT_TRUE(ReadConstantsPages(run.Request, run.Answer));
    run.Wire.EveryAnswer = sim::Drop();
    EXPECT_FALSE(ReadConstantsPages(run.Request, run.Answer));
    EXPECT_THAT(run.Answer.PPBlock.Image, testing::IsEmpty());
}

TEST(TransducerBlock, NothingIsReadWhereItsPlaceIsUnknown)
{
    NumberedPages run({750, Type3});
    run.Answer.PPBlock.FactoryNumber = 5;
    EXPECT_TRUE(ReadConstantsPages(run.Request, run.Answer));
    EXPECT_TRUE(ReadPPFactoryNumber(run.Request, run.Answer));
    EXPECT_EQ(run.Answer.PPBlock.FactoryNumber, 0);
    EXPECT_EQ(EndingOf(run), (Ending{0, 0}));
    EXPECT_THAT(run.Stages(), ElementsAre("Блок данных ПП не прочитан", "Заводской № ПП не прочитан"));

    for (const Recorder& source : {Recorder{640}, {812, Type5}}) {
        NumberedPages refused(source);
        EXPECT_FALSE(ReadConstantsPages(refused.Request, refused.Answer));
        EXPECT_EQ(EndingOf(refused), (Ending{-15, 0}));
    }
}

TEST(TransducerExtras, OnlyTheMultiRayTypesHaveAWideFactoryNumber)
{
    for (const auto& [deviceType, number] : {std::pair(23, 77881U), {20, 12345U}}) {
        LiveRun run(sim::Meter(975), ConnectionCode::Rtu);
        run.Recorder.Flash().Poke(23, 356, Hex("39 30 01 00"));
        run.Answer.DeviceType = deviceType;
        ASSERT_TRUE(ReadPPFactoryNumber(run.Request, run.Answer));
        EXPECT_EQ(run.Answer.PPBlock.FactoryNumber, number);
    }
}

TEST(TransducerExtras, TheExtraRecordCameWithCertainBuilds)
{
    for (const auto& [source, kept] : {std::pair<Recorder, bool>({985, Type7, 23, 6, 25}, true),
                                       {{985, Type7, 23, 7, 25}, false},
                                       {{986, Type7, 23, 7}, true},
                                       {{986, Type7, 23, 5}, false}}) {
        NumberedPages run(source);
        EXPECT_EQ(ReadExtraParamRecord(run.Request, run.Answer), kept);
        EXPECT_EQ(run.Answer.PPExtraRecord, Bytes(78, kept ? 19 : 0));
    }
}

TEST(TransducerExtras, TheMiniArchiveSpansPages)
{
    for (const auto& [deviceType, count] : {std::pair(20, 225U), {22, 80U}, {26, 60U}}) {
        sim::Meter meter(987, 2);
        meter.PP(2).Type = deviceType;
        FileRun run(sim::MemoryOf(meter, sim::Layout::CardCopy));
        run.Request.PPNumber = 2;
        ASSERT_TRUE(ReadFlashHeader(run.Request, run.Answer) && ReadPPDataTable(run.Request, run.Answer));
        ASSERT_EQ(run.Answer.MiniArchRecords.size(), count);
        for (std::uint32_t i = 1; const sMiniArchRec& record : run.Answer.MiniArchRecords) {
            EXPECT_THAT(record, testing::FieldsAre(3600 * i, 100 * i, i, 3701 * i));
            ++i;
        }

        run.Answer.DeviceType = 10;
        EXPECT_FALSE(ReadPPDataTable(run.Request, run.Answer));
    }
}

} // namespace
} // namespace tamiq::test
