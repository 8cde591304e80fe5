#include "commands/relay.h"

#include "commands/block_readers.h"
#include "commands/sources.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;

Endings RelayEndings(const char* answer, Bytes hops = {1})
{
    return EndingsOf(Hex(answer), [&](ScriptedRun& run) {
        return ReadRelayedRegs(run.Request, run.Answer, {hops, 11}, 0x0102, 2);
    });
}

TEST(Relay, PassesThroughEveryHop)
{
    const auto script = [](const Bytes& request) {
        EXPECT_EQ(request, Hex("01 37 05 37 0B 03 0102 0002"));
        return Hex("01 37 05 37 0B 03 04 1122 3344");
    };
    for (const ConnectionCode code : kRegisterLinks) {
        ScriptedRun run(script, code);
        ASSERT_TRUE(ReadRelayedRegs(run.Request, run.Answer, {{1, 5}, 11}, 0x0102, 2));
        EXPECT_EQ(run.Answer.Payload, Hex("22 11 44 33"));
    }
}

TEST(Relay, TellsWhoRefusedAndComparesTheCount)
{
    EXPECT_EQ(RelayEndings("01 B7 01"), (Endings{{-4, 1, 1}, {-4, 1, 1}, {-4, 1, 101}, {-4, 3, 101}}));
    const Endings further{{-4, 1, 2}, {-4, 1, 2}, {-4, 1, 2}, {-4, 3, 2}};
    EXPECT_EQ(RelayEndings("01 37 0B 83 02"), further);
    EXPECT_EQ(RelayEndings("01 37 05 B7 02", {1, 5}), further);
    EXPECT_EQ(RelayEndings("01 37 0B 03 02 1122"), (Endings{{-12, 3}, {-12, 3}, {-5, 3}, {-5, 3}}));
    EXPECT_EQ(RelayEndings("01 37 0B 03 06 1122 3344 5566"), Endings(4, {-12, 3}));

    for (const auto& [bytes, code] : {std::pair(2, -41), {3, -51}}) {
        ScriptedRun run(Hex("01 37 05 37 0B 03 04 1122 3344"), Rtu);
        run.Wire.EveryAnswer = sim::Truncate(bytes);
        EXPECT_FALSE(ReadRelayedRegs(run.Request, run.Answer, {{1, 5}, 11}, 0, 2));
        EXPECT_EQ(EndingOf(run), (Ending{code, 3}));
    }
}

/// The last transducer of a meter, whose registers read as their own numbers. It has a flow of 3600 m³/h.
struct RamRun : LiveRun {
    RamRun(int firmware, int deviceType, ConnectionCode code, std::uint16_t diameterHighWord = 0x4000)
        : LiveRun(MeterWith(firmware, deviceType, diameterHighWord), code)
    {
        Request.PPNumber = static_cast<int>(Recorder.State().Transducers.size());
        EXPECT_TRUE(ReadCommonBlock(Request, Answer));
        Forget();
        Succeeded = (code == ServiceFE ? ReadPPRamMemory : ReadPPRamRelayed)(Request, Answer, deviceType);
    }

    static sim::Meter MeterWith(int firmware, int deviceType, std::uint16_t diameterHighWord)
    {
        sim::Meter meter(firmware, firmware == 450 ? 1 : 2);
        sim::Transducer& transducer = meter.Transducers.back();
        const auto [flow, diameter] = deviceType == 22 ? std::pair(278, 17090) : std::pair(912, 17214);
        transducer.Type = deviceType;
        transducer.Registers = {
            {flow, 0}, {flow + 1, 0x4561}, {diameter, 0}, {diameter + 1, diameterHighWord}};
        return meter;
    }

    bool Succeeded = false;
};

/// The registers from `first` to `last`, and zeros up to `size`.
Bytes Registers(int first, int last, std::size_t size)
{
    ByteWriter words;
    for (int number = first; number <= last; ++number)
        words.U16(number);
    Bytes bytes = words.Take();
    bytes.resize(size);
    return bytes;
}

TEST(PPRam, SimpleTransducersHaveOneArea)
{
    using testing::ElementsAreArray;
    EXPECT_THAT(RamRun(450, 10, Rtu).Answer.PPRam.PPDiag, ElementsAreArray(Registers(4369, 4384, 32)));
    EXPECT_THAT(RamRun(850, 55, ServiceFE).Answer.PPRam.TPDiag, ElementsAreArray(Registers(162, 177, 32)));
    EXPECT_THAT(RamRun(975, 21, Ascii).Answer.PPRam.SingleBeam, ElementsAreArray(Registers(374, 390, 36)));
    EXPECT_THAT(RamRun(975, 20, ServiceFE).Answer.PPRam.SingleBeam,
                ElementsAreArray(Registers(374, 391, 36)));
    EXPECT_THAT(RamRun(975, 22, ServiceFE).Answer.PPRam.MultiBeam, ElementsAreArray(Registers(374, 391, 36)));
    EXPECT_EQ(EndingOf(RamRun(987, 23, ServiceFE)), (Ending{0, 0}));
}

TEST(PPRam, MultiBeamTransducersAlsoGiveRaysAndVelocity)
{
    const struct {
        int DeviceType;
        std::size_t Requests;
        std::array<Bytes, 3> Areas;
    } cases[] = {{22, 7, {Registers(374, 391, 36), Registers(802, 825, 96), Registers(604, 623, 80)}},
                 {26, 8, {Registers(1220, 1237, 36), Registers(1704, 1751, 96), Registers(1370, 1409, 80)}}};
    for (const auto& [deviceType, requests, areas] : cases) {
        const RamRun run(987, deviceType, MbTcp);
        const PPRam& ram = run.Answer.PPRam;
        EXPECT_EQ(EndingOf(run), (Ending{0, requests}));
        EXPECT_THAT(ram.MultiBeam, testing::ElementsAreArray(areas[0]));
        EXPECT_THAT(ram.RayTimes, testing::ElementsAreArray(areas[1]));
        EXPECT_THAT(ram.RayChunks, testing::ElementsAreArray(areas[2]));
        EXPECT_FLOAT_EQ(ram.MeanVelocity, 0.31830988F); // 1 m³/s through a pipe of 2 m
    }

    const RamRun withoutDiameter(987, 23, Rtu, 0);
    EXPECT_FALSE(withoutDiameter.Succeeded);
    EXPECT_EQ(withoutDiameter.Answer.ErrorCode, ErrorCode::VektaRamReadError);
}

} // namespace
} // namespace tamiq::test
