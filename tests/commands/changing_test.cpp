#include "commands/block_writes.h"
#include "commands/medium.h"
#include "commands/settings.h"
#include "commands/sources.h"

#include <numeric>

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const DateTime kMoment = *MakeDateTime({2024, 3, 5, 14, 7, 9});
constexpr ConnectionCode kGasRegisterLinks[] = {RtuRegisters, MbTcpRegisters, TcpDirectRegisters};

bool SetsHour(TestRun& run)
{
    return SetReportHour(run.Request, run.Answer, 24);
}

bool Connects(TestRun& run)
{
    return ConnectPP(run.Request, run.Answer, 2, 17).has_value();
}

bool SetsMedium(TestRun& run)
{
    return SetMediumType(run.Request, run.Answer, {2, 1.5F, 2.5F, 0.68F});
}

bool WritesGas(TestRun& run)
{
    GasRecord gas{.GasType = 1};
    return GasComposition(run.Request, run.Answer, GasMode::Write, gas);
}

bool WritesTwoBytes(TestRun& run)
{
    return WriteBlock(run.Request, run.Answer, 300, 1, Hex("AA BB"));
}

bool ByRegisters(TestRun& run, GasMode mode)
{
    GasRecord gas{.GasType = 2, .Density = 0.68F, .Shares = {1.5F}};
    return GasCompositionStd(run.Request, run.Answer, mode, gas);
}

Bytes HeadOf(const Bytes& message, std::size_t size)
{
    return {message.begin(), message.begin() + std::min(size, message.size())};
}

TEST(ChangingCommands, SendTheirValuesAndThePasswordWhichTheLogHides)
{
    const std::pair<bool (*)(TestRun&), const char*> cases[] = {
        {[](TestRun& run) { return SetDateTime(run.Request, run.Answer, kMoment); },
         "01 46 0B 09 07 0E 05 03 18 34 12"},
        {SetsHour, "01 46 0C 18 34 12"},
        {Connects, "01 46 0D 02 11 34 12"},
        {SetsMedium, "01 46 05 01 02 00 00 C0 3F 00 00 20 40 7B 14 2E 3F 34 12"},
    };
    for (const ConnectionCode code : kNativeLinks) {
        LiveRun run(sim::Meter(850), code);
        for (const auto& [command, message] : cases) {
            EXPECT_TRUE(command(run)) << message;
            EXPECT_EQ(run.Recorder.Requests.back(), Hex(message));
        }
        EXPECT_THAT(ExchangeText(run), Not(testing::ContainsRegex("34 ?12")));
        if (code == Rtu || code == TcpDirect) {
            EXPECT_EQ(run.Wire.Frames[0], Hex("01 46 0B 09 07 0E 05 03 18 34 12 FE E9"));
        }
    }
}

TEST(ChangingCommands, OnlyADisconnectThroughAGatewayLacksThePassword)
{
    for (const ConnectionCode code : kNativeLinks) {
        ScriptedRun run(Hex("01 46 0E"), code);
        EXPECT_TRUE(DisconnectPP(run.Request, run.Answer, 3));
        if (code == MbTcp) {
            EXPECT_EQ(run.Wire.Frames[0], Hex("00 01 00 00 00 04 01 46 0E 03"));
        } else {
            EXPECT_THAT(ExchangeText(run), HasSubstr("**"));
        }
    }
}

TEST(ChangingCommands, JudgeAnswersByTheRulesOfEachFraming)
{
    const auto all = [](Ending ending) { return Endings(4, ending); };
    const Endings serialIsLenient = {{0}, {0}, {-12, 3}, {-12, 3}};
    const Endings refused = {{-4, 1, 2}, {-4, 1, 2}, {-4, 1, 102}, {-4, 1, 102}};
    const struct {
        bool (*Command)(TestRun&);
        Bytes Answer;
        Endings Expected;
    } cases[] = {
        {SetsHour, Hex("01 46 0B"), serialIsLenient},
        {SetsHour, Hex("02 46 0C"), all({-12, 3})},
        {SetsHour, Hex("01 C6 02"), refused},
        {Connects, Hex("01 46 0E 02 39 30"), serialIsLenient},
        {Connects, Hex("01 46 0D"), {{-3, 3}, {-3, 3}, {-5, 3}, {-5, 3}}},
        {Connects, Hex("01 46 0D 02"), all({-5, 3})},
        {Connects, Hex("01 C6 02"), refused},
        {SetsMedium, Hex("01 46 06 00"), serialIsLenient},
        {SetsMedium, Hex("01 46 05"), all({-5, 3})},
        {SetsMedium, Hex("01 46 05 01"), all({-31})},
        {SetsMedium, Hex("01 46 05 02"), all({-32})},
        {SetsMedium, Hex("01 46 05 03"), all({-33})},
        {SetsMedium, Hex("01 46 05 04"), all({-39})},
        {SetsMedium, Hex("01 46 05 05"), all({-40, 1, 5})},
        {SetsMedium, Hex("01 C6 02"), refused},
        {WritesGas, Padded("01 46 0B 01 00", 93), serialIsLenient},
        {WritesGas, Padded("01 46 0A 01 00", 92), all({-5, 3})},
        {WritesGas, Padded("01 46 0A 01 01", 93), all({-37})},
        {WritesGas, Padded("01 46 0A 01 83", 93), all({-38})},
        {WritesGas, Padded("01 46 0A 01 02", 93), all({-40, 1, 2})},
        {WritesGas, Hex("01 C6 02"), {{-4, 1, 2}, {-4, 1, 2}, {-4, 1, 102}, {-4, 3, 102}}},
        {WritesTwoBytes, Hex("01 10 00 99 00 01"), {{0, 2}, {0, 2}, {-12, 3}, {0, 2}}},
        {WritesTwoBytes, Hex("02 10 00 84 00 01"), {{0, 2}, {0, 2}, {-12, 3}, {-12, 3}}},
        {WritesTwoBytes, Hex("01 90 02"), refused},
    };
    for (const auto& [command, answer, expected] : cases)
        EXPECT_EQ(EndingsOf(answer, command), expected) << testing::PrintToString(HeadOf(answer, 6));
}

TEST(ChangingCommands, AnAnswerCutAnywhereIsNeverASuccess)
{
    for (const ConnectionCode code : kNativeLinks) {
        LiveRun run(sim::Meter(850), code);
        run.Request.RetryCount = 1;
        for (const auto command : {SetsHour, Connects, SetsMedium, WritesGas, WritesTwoBytes}) {
            for (std::size_t lost = 1; lost <= 9; ++lost) {
                run.Wire.EveryAnswer = [lost](const Bytes& frame) {
                    return sim::Reply{{HeadOf(frame, frame.size() - std::min(lost, frame.size() - 1))}};
                };
                EXPECT_FALSE(command(run));
            }
        }
    }
}

TEST(BlockWrites, PadHalfRegistersAndRepeatOnlyThePhaseThatFailed)
{
    for (const ConnectionCode code : kRegisterLinks) {
        LiveRun run(sim::Meter(850), code);
        run.Wire.Faults = {{1, sim::Drop()}, {2, sim::Drop()}};
        EXPECT_TRUE(WritesTwoBytes(run));
        const Bytes write = Hex("01 10 00 00 00 02 04 AA 00 00 BB");
        EXPECT_THAT(run.Recorder.Requests,
                    ElementsAre(Hex("01 10 00 84 00 01 02 01 2C"), write, write, write));

        run.Forget();
        EXPECT_FALSE(WriteBlock(run.Request, run.Answer, 0, 1, Bytes(128))); // 65 registers
        EXPECT_THAT(run.Recorder.Requests, testing::IsEmpty());
    }
}

TEST(BlockWrites, TablesFillAWholePageInThreePiecesABlock)
{
    Bytes tables(672);
    std::iota(tables.begin(), tables.end(), 1);
    Bytes page = tables;
    page.resize(1056);
    for (const ConnectionCode code : kRegisterLinks) {
        LiveRun run(sim::Meter(850), code);
        ASSERT_TRUE(WriteCompositionTables(run.Request, run.Answer, 5, tables));
        const auto& sent = run.Recorder.Requests;
        ASSERT_EQ(sent.size(), 24U);
        EXPECT_EQ(sent[0], Hex("01 10 00 84 00 01 02 00 14"));
        EXPECT_EQ(HeadOf(sent[1], 9), Hex("01 10 00 00 00 40 80 02 01"));
        EXPECT_EQ(HeadOf(sent[5], 7), Hex("01 10 00 80 00 04 08"));
        EXPECT_EQ(run.Recorder.Flash().Peek(5, 0, 1056), page);

        run.Forget();
        run.Request.PageSize = 256;
        EXPECT_FALSE(WriteCompositionTables(run.Request, run.Answer, 5, {}));
        EXPECT_THAT(sent, testing::IsEmpty());
    }
}

TEST(BlockWrites, NamesGoOutPaddedInCodePage866AndStopAtAFailure)
{
    LiveRun run(sim::Meter(850), Rtu);
    ASSERT_TRUE(WritePlantNamesBlock(run.Request, run.Answer, {"Ёж №7", "Яр", QString(30, u'п')}));
    Bytes block = Hex("F0 A6 20 FC 37");
    block.resize(160, ' ');
    CopyBytes(Hex("9F E0"), block, 136);
    block.resize(184, 0xAF);
    EXPECT_EQ(run.Recorder.Flash().Peek(0, 0, 184), block);
    ASSERT_EQ(run.Recorder.Requests.size(), 8U);
    EXPECT_EQ(HeadOf(run.Recorder.Requests[7], 7), Hex("01 10 00 45 00 17 2E"));

    run.Forget();
    run.Wire.LostRequests = {3, 4, 5};
    EXPECT_FALSE(WritePlantNamesBlock(run.Request, run.Answer, {}));
    EXPECT_EQ(EndingOf(run), (Ending{-3, 6}));
}

TEST(GasComposition, CarriesEveryFieldAtItsPlaceBothWays)
{
    GasRecord gas{1, 2, 0.68F, 1, 2, 4, -8, {1.5F}};
    gas.Shares[15] = 2.5F;
    Bytes record =
        Padded("01 46 0A 01 01 01 00 02 00 7B142E3F 0000803F 00000040 00008040 000000C1 0000C03F", 93);
    CopyBytes(Hex("00 00 20 40"), record, 89);
    for (const ConnectionCode code : kNativeLinks) {
        LiveRun run(sim::Meter(987), code);
        GasRecord echoed = gas;
        ASSERT_TRUE(GasComposition(run.Request, run.Answer, GasMode::Write, echoed));
        EXPECT_EQ(run.Recorder.Requests[0], ByteWriter().Append(record).U16(kPassword).Take());

        GasRecord read;
        run.Wire.EveryAnswer = sim::Split(40);
        EXPECT_TRUE(GasComposition(run.Request, run.Answer, GasMode::Read, read));
        EXPECT_EQ(read, gas);
        EXPECT_THAT(ExchangeText(run), Not(testing::ContainsRegex("34 ?12")));
    }
}

TEST(GasRegisters, SelectTheTransducerWriteTheTypeLastAndReadItAllBack)
{
    for (const ConnectionCode code : kGasRegisterLinks) {
        LiveRun run(sim::Meter(975, 2), code);
        run.Request.PPNumber = 2;
        ASSERT_TRUE(ByRegisters(run, GasMode::Write));
        const auto& sent = run.Recorder.Requests;
        ASSERT_EQ(sent.size(), 36U);
        EXPECT_EQ(sent[0], Hex("01 10 00 85 00 01 02 00 01"));
        EXPECT_EQ(sent[1], Hex("01 10 02 02 00 01 02 14 7B"));
        EXPECT_EQ(sent[2], Hex("01 10 02 03 00 01 02 3F 2E"));
        EXPECT_EQ(sent[34], Hex("01 10 02 23 00 01 02 00 00"));
        EXPECT_EQ(sent[35], Hex("01 10 02 01 00 01 02 00 02"));

        run.Forget();
        GasRecord gas{.PercentKind = 1, .Moisture = 3};
        ASSERT_TRUE(GasCompositionStd(run.Request, run.Answer, GasMode::Read, gas));
        EXPECT_EQ(sent.size(), 37U);
        EXPECT_EQ(gas, (GasRecord{.GasType = 2, .PercentKind = 1, .Density = 0.68F, .Shares = {1.5F}}));
    }
}

TEST(GasRegisters, ShareOneBudgetOfTries)
{
    for (const ConnectionCode code : kGasRegisterLinks) {
        const int silence = code == RtuRegisters ? -3 : -67;
        const auto losing = [code](int firmware, std::set<std::size_t> lost) {
            LiveRun run(sim::Meter(firmware), code);
            run.Wire.LostRequests = std::move(lost);
            ByRegisters(run, GasMode::Read);
            return EndingOf(run);
        };
        EXPECT_EQ(losing(955, {0, 1}), (Ending{0, 38}));
        EXPECT_EQ(losing(955, {0, 1, 2}), (Ending{silence, 3}));
        EXPECT_EQ(losing(955, {4}), (Ending{silence, 5}));
        EXPECT_EQ(losing(975, {0, 2}), (Ending{silence, 3}));
        EXPECT_EQ(losing(975, {0, 1, 2}), (Ending{code == MbTcpRegisters ? -63 : silence, 3}));
    }
}

TEST(GasRegisters, ACheckTellsWhatBecameOfTheChange)
{
    const auto check = [](TestRun& run) { return ByRegisters(run, GasMode::Check); };
    const std::pair<const char*, Ending> cases[] = {
        {"01 03 02 00 00", {0}},   {"01 03 02 FF FF", {0}},         {"01 03 02 00 01", {-37}},
        {"01 03 02 00 02", {-38}}, {"01 03 02 00 03", {-40, 1, 3}}, {"01 03 02 00 04", {-39}},
        {"01 03 02 00", {-5, 3}},  {"02 03 02 00 00", {-12, 3}}};
    for (const auto& [answer, ending] : cases)
        EXPECT_THAT(EndingsOf(Hex(answer), check), Each(ending)) << answer;
    EXPECT_EQ(EndingsOf(Hex("01 83 02"), check),
              (Endings{{-4, 1, 2}, {-4, 1, 2}, {-4, 1, 102}, {-4, 3, 102}}));
}

} // namespace
} // namespace tamiq::test
