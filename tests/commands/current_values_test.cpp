#include "commands/current_values.h"

#include "commands/sources.h"

namespace tamiq::test {
namespace {

using testing::FieldsAre;

TEST(CurrentValues, BothCommandSetsGiveTheChosenTransducer)
{
    for (const auto& links : {std::span(kNativeLinks), std::span(kRegisterLinks)}) {
        for (const ConnectionCode code : links) {
            sim::Meter meter(850, 2);
            meter.Clock = sim::At(2024, 3, 4, 10, 25);
            meter.Event(sim::At(2024, 3, 4, 9), sim::At(2024, 3, 5, 0), sim::kFlowAboveMax, 2);
            LiveRun run(meter, code);
            run.Request.PPNumber = 2;
            const bool native = IsNativeLink(code);
            ASSERT_TRUE((native ? RequestCurrentValues : ReadCurrentValuesStd)(run.Request, run.Answer));

            const CurrentValues& values = run.Answer.CurrentValues;
            EXPECT_THAT(std::tuple(values.Stamp, values.Tnar, values.V, values.Q, values.P, values.FlagB),
                        FieldsAre(RecordStamp{25, 10, 4, 3, 24}, RunTime{0, 0, 72}, 14400, 200.F, 200.F, 2));
            EXPECT_FLOAT_EQ(values.T, native ? 20.F : 293.15F);
            EXPECT_EQ(values.Qru, native ? 0 : 100);
            EXPECT_EQ(values.ConnectedPP, native ? 3 : 0);
        }
    }
}

TEST(CurrentValues, ASerialLineForgivesOneWrongHeaderByte)
{
    const auto read = [](ScriptedRun& run) { return RequestCurrentValues(run.Request, run.Answer); };
    const Endings lenient{{0}, {0}, {-12, 3}, {-12, 3}};
    EXPECT_EQ(EndingsOf(Padded("01 46 09", 35), read), lenient);
    EXPECT_EQ(EndingsOf(Padded("01 47 03", 35), read), lenient);
    EXPECT_EQ(EndingsOf(Padded("01 47 09", 35), read), Endings(4, {-12, 3}));
    EXPECT_EQ(EndingsOf(Padded("02 46 03", 35), read), Endings(4, {-12, 3}));
}

TEST(CurrentValues, RegistersAreCountedAndPausedForByFraming)
{
    const auto read = [](ScriptedRun& run) {
        run.Answer.Firmware = 700;
        const auto start = run.Clock.Elapsed();
        const bool succeeded = ReadCurrentValuesStd(run.Request, run.Answer);
        EXPECT_EQ(run.Clock.Elapsed() - start,
                  std::chrono::milliseconds(IsTcpLink(run.Request.ConnectionCode) ? 100 : 10));
        return succeeded;
    };
    EXPECT_EQ(EndingsOf(Padded("01 03 22", 37), read), Endings(4));
    EXPECT_EQ(EndingsOf(Padded("01 03 20", 35), read), (Endings{{-12, 3}, {-12, 3}, {-5, 3}, {-12, 3}}));
    EXPECT_EQ(EndingsOf(Padded("01 03 24", 39), read), (Endings{{-12, 3}, {-12, 3}, {-5, 3}, {0}}));
}

TEST(CurrentValues, OnlyTcpDirectOverlooksAWrongSelectEcho)
{
    const auto script = [](const Bytes& request) {
        if (request[1] == 0x03)
            return Padded("01 03 22", 37);
        EXPECT_EQ(request, Hex("01 10 0085 0001 02 00FF"));
        return Hex("01 10 0084 0001");
    };
    const Endings endings = EndingsOf(script, [](ScriptedRun& run) {
        run.Answer.Firmware = 850;
        run.Request.PPNumber = 0;
        return ReadCurrentValuesStd(run.Request, run.Answer);
    });
    EXPECT_EQ(endings, (Endings{{-12, 3}, {-12, 3}, {-12, 3}, {0, 2}}));
}

} // namespace
} // namespace tamiq::test
