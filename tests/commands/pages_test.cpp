#include "commands/pages.h"

#include "commands/sources.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::HasSubstr;
using testing::Not;

Bytes Counting(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

/// Accepts every select, and gives every read the same answer.
sim::ScriptedSlave::Script AfterSelect(Bytes answer)
{
    return [answer](const Bytes& request) {
        return request[1] == 0x10 ? Bytes(request.begin(), request.begin() + 6) : answer;
    };
}

TEST(Pages, EveryLiveLinkAssemblesThePage)
{
    const struct {
        ConnectionCode Code;
        int MaxBytes;
        std::size_t Requests;
    } cases[] = {{RtuRegisters, 128, 24},  {Rtu, 33, 64},       {Rtu20, 32, 72},   {AsciiRegisters, 32, 24},
                 {MbTcpRegisters, 32, 24}, {TcpDirect, 32, 24}, {ServiceFE, 32, 9}};
    for (const auto& [code, maxBytes, requests] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        LiveRun run(sim::Meter(850), code);
        run.Recorder.Flash().Poke(5000, 0, Counting(1056));
        run.Request.MaxBytesOneReq = maxBytes;
        run.Wire.EveryAnswer = sim::Split(7);
        ASSERT_TRUE(ReadPage(run.Request, run.Answer, 5000));
        EXPECT_EQ(run.Answer.Payload, Counting(1056));
        EXPECT_EQ(run.Wire.Frames.size(), requests);
    }
}

TEST(Pages, AnOddRangeTakesTheRegistersAroundItAfterAPause)
{
    LiveRun run(sim::Meter(450), Rtu);
    run.Recorder.Flash().Poke(2000, 0, Counting(264));
    const auto start = run.Clock.Elapsed();
    ASSERT_TRUE(ReadBlock(run.Request, run.Answer, 2000, 1, 2));
    EXPECT_EQ(run.Answer.Payload, Hex("01 02"));
    EXPECT_EQ(run.Recorder.Requests, (std::vector{Hex("01 10 0084 0001 02 07D0"), Hex("01 03 0000 0002")}));
    EXPECT_EQ(run.Clock.Elapsed() - start, std::chrono::milliseconds(10));
}

TEST(Pages, BlockReadsFailWithTheCodesOfTheirFraming)
{
    const auto read = [](ScriptedRun& run) { return ReadBlock(run.Request, run.Answer, 1, 0, 4); };
    EXPECT_EQ(EndingsOf(Hex("01 90 02"), read),
              (Endings{{-4, 1, 2}, {-4, 1, 2}, {-4, 1, 102}, {-4, 1, 102}}));
    EXPECT_EQ(EndingsOf(AfterSelect(Hex("01 83 02")), read),
              (Endings{{-4, 2, 2}, {-4, 2, 2}, {-4, 2, 102}, {-4, 4, 102}}));
    EXPECT_EQ(EndingsOf(AfterSelect(Hex("01 03 02 1111")), read),
              (Endings{{-5, 4}, {-5, 4}, {-5, 4}, {-12, 4}}));
    // The right length under the wrong count.
    EXPECT_EQ(EndingsOf(AfterSelect(Hex("01 03 06 1111 2222")), read),
              (Endings{{-12, 4}, {-12, 4}, {-5, 4}, {-5, 4}}));
    EXPECT_EQ(EndingsOf(AfterSelect(Hex("09 03 04 1111 2222")), read),
              (Endings{{0, 2}, {0, 2}, {-12, 4}, {-12, 4}}));
}

TEST(Pages, TheServiceReadCountsATransducersMemoryInWords)
{
    ScriptedRun run(Hex("01 46 FE 02 04 AA BB CC DD"), ServiceFE);
    ASSERT_TRUE(ReadMemoryFE(run.Request, run.Answer, 2, 0x0102, 0x0304, 2));
    EXPECT_EQ(run.Answer.Payload, Hex("AA BB CC DD"));
    EXPECT_THAT(ExchangeText(run), HasSubstr("01 46 FE 02 ** ** 02 01 04 03 02 ** **"));

    EXPECT_FALSE(ReadMemoryFE(run.Request, run.Answer, kRecorderMemory, 0, 0, 2));
    EXPECT_EQ(EndingOf(run), (Ending{-12, 4}));
}

TEST(Pages, ADamagedPageOfAnImageFailsAlone)
{
    sim::Memory memory = sim::MemoryOf(sim::Meter(450));
    memory.Poke(1000, 0, Counting(264));
    Bytes image = sim::Fl2Image(memory);
    image[100] ^= 1;
    FileRun run(image, ImageFile);

    EXPECT_FALSE(ReadPage(run.Request, run.Answer, 0));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::ImageDamaged);
    EXPECT_EQ(run.Answer.Payload.size(), 264);
    EXPECT_EQ(ColumnOf(run.ExchangeLog, 0).back(), "Ошибка проверки целостности блока по MD5");

    EXPECT_FALSE(ReadPage(run.Request, run.Answer, 2048));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::FlPageOutOfRange);
    ASSERT_TRUE(ReadPage(run.Request, run.Answer, 1000));
    EXPECT_EQ(run.Answer.Payload, Counting(264));
}

TEST(Pages, AFailureAlwaysHasACode)
{
    FileRun dump(sim::Memory(3));
    EXPECT_FALSE(ReadPage(dump.Request, dump.Answer, 2048));
    EXPECT_EQ(dump.Answer.ErrorCode, ErrorCode::FileShortRead);

    ScriptedRun printer(Bytes(), Printout);
    EXPECT_FALSE(ReadPage(printer.Request, printer.Answer, 0));
    EXPECT_EQ(EndingOf(printer), (Ending{-1010, 0}));

    ScriptedRun unknownFlash(Bytes(), Rtu);
    unknownFlash.SetFlash(FlashType::None);
    EXPECT_FALSE(ReadPage(unknownFlash.Request, unknownFlash.Answer, 0));
    EXPECT_EQ(EndingOf(unknownFlash), (Ending{-15, 0}));
}

TEST(Pages, TheLogHidesThePasswordsOfTheCommonBlock)
{
    const struct {
        int Firmware;
        int Page;
        std::vector<std::pair<int, int>> Passwords;
    } cases[] = {{450, 226, {{23, 14}}}, {850, 21, {{9, 2}, {54, 6}}}};
    for (const auto& [firmware, page, passwords] : cases) {
        const auto mark = [&](sim::Memory& memory) {
            memory.Poke(page, 0, Bytes(memory.PageSize(), 0x55));
            for (const auto& [at, size] : passwords)
                memory.Poke(page, at, Bytes(size, 0xEE));
        };
        const auto expectHidden = [&](TestRun& run) {
            run.Answer.Firmware = firmware;
            ASSERT_TRUE(ReadPage(run.Request, run.Answer, page));
            EXPECT_THAT(ExchangeText(run), HasSubstr("55"));
            EXPECT_THAT(ExchangeText(run), Not(testing::ContainsRegex("(55|\\*) ?EE|EE ?(55|\\*|EE)")));
        };

        for (const ConnectionCode code : {Rtu, Ascii, MbTcp, TcpDirect, ServiceFE}) {
            LiveRun run(sim::Meter(firmware), code);
            run.Request.MaxBytesOneReq = 33;
            mark(run.Recorder.Flash());
            expectHidden(run);
        }
        sim::Memory memory = sim::MemoryOf(sim::Meter(firmware));
        mark(memory);
        FileRun dump(memory);
        expectHidden(dump);
    }
}

} // namespace
} // namespace tamiq::test
