#include "link/identify_device.h"
#include "support/attach.h"
#include "support/hex.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;

/// Answers the three identifying requests, and refuses those for which it has nothing.
struct Identity {
    std::string SlaveId;
    std::string Firmware;
    Bytes ModelRegisters;

    std::optional<Bytes> operator()(const Bytes& request) const
    {
        const auto counted = [&](const auto& data) {
            Bytes reply{request[0], request[1], static_cast<std::uint8_t>(data.size())};
            std::ranges::copy(data, std::back_inserter(reply));
            return reply;
        };
        if (request[1] == 0x11)
            return SlaveId.empty() ? Hex("01 91 01") : counted(SlaveId);
        if (request[1] == 0x03)
            return ModelRegisters.empty() ? Hex("01 83 02") : counted(ModelRegisters);
        Bytes reply = Hex("01 46 04 00 CD AB");
        std::ranges::copy(Firmware, std::back_inserter(reply));
        return Firmware.empty() ? Hex("01 C6 03") : reply;
    }
};

struct IdentifiedRun : TestRun {
    IdentifiedRun(Identity identity, ConnectionCode code) : Slave(identity), Wire(Attach(*this, Slave, code))
    {
        Request.Password = 0x1234;
        LogAction(Request, "identifying", {}, kStepBegun);
        Succeeded = IdentifyDevice(Request, Answer);
    }

    sim::ScriptedSlave Slave;
    sim::Wire& Wire;
    bool Succeeded = false;
};

TEST(Identify, ReadsTheSlaveIdInEveryFraming)
{
    for (const ConnectionCode code : kNativeLinks) {
        const IdentifiedRun run({.SlaveId = "VDA 805 07 46"}, code);
        ASSERT_TRUE(run.Succeeded) << static_cast<int>(code);
        EXPECT_EQ(run.Answer.RecorderModel, 6);
        EXPECT_EQ(run.Answer.RecorderModel2, 7);
        EXPECT_EQ(run.Answer.Firmware, 805);
        EXPECT_EQ(run.Answer.ChannelCount, 4);
        EXPECT_EQ(run.Request.FlashType, FlashType::Type7);
        EXPECT_EQ(run.Request.PageCount, 8192);
        EXPECT_EQ(run.Request.PageSize, 1056);
        EXPECT_EQ(run.Wire.Frames.size(), 1);
    }
}

TEST(Identify, FallsBackToFunction70AndHidesThePassword)
{
    const IdentifiedRun run({.Firmware = "355"}, ConnectionCode::Rtu);

    EXPECT_THAT(run.Wire.Frames, ElementsAre(Hex("01 11 C0 2C"), Hex("01 46 04 34 12 DB 84")));
    EXPECT_THAT(ColumnOf(run.ExchangeLog, 0).mid(0, 5),
                ElementsAre("12:00:00 (4/4) (=>) 01 11 C0 2C ", "12:00:00 (3/3) (<=) 01 91 01 ",
                            "12:00:00 (2/2) (<=) 8C 50 ", "12:00:00 (7/7) (=>) 01 46 04 ** ** ** ** ",
                            "12:00:00 (3/3) (<=) 01 46 04 "));
    EXPECT_EQ(run.ActionLog.Cell(0, kLogProgress), "50");
    EXPECT_EQ(run.Answer.IdentWord, 0xABCD);
}

TEST(Identify, DerivesModelAndFlashFromTheFirmware)
{
    const std::tuple<const char*, int, int, int> cases[] = {
        // firmware, model, page size, channels
        {"150", 3, 264, 1}, {"349", 3, 264, 1}, {"355", 4, 264, 1},  {"605", 3, 264, 1},  {"655", 4, 264, 1},
        {"750", 3, 264, 1}, {"910", 5, 264, 1}, {"612", 5, 1056, 4}, {"975", 5, 1056, 4},
    };
    for (const ConnectionCode code : kNativeLinks) {
        for (const auto& [firmware, model, pageSize, channels] : cases) {
            const IdentifiedRun run({.Firmware = firmware}, code);
            EXPECT_EQ(std::tuple(run.Answer.ErrorCode, run.Answer.RecorderModel, run.Answer.RecorderModel2,
                                 run.Request.PageSize, run.Answer.ChannelCount),
                      std::tuple(ErrorCode::Ok, model, model, pageSize, channels))
                << firmware << " over " << static_cast<int>(code);
        }
    }
}

TEST(Identify, ModelRegistersRefineTheFirmware)
{
    for (const ConnectionCode code : kNativeLinks) {
        const auto identify = [&](const char* firmware, const char* registers) {
            const IdentifiedRun run({.Firmware = firmware, .ModelRegisters = Hex(registers)}, code);
            EXPECT_TRUE(run.Succeeded);
            EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Ok);
            return std::pair(run.Answer.Firmware.Number(), run.Answer.Build);
        };
        EXPECT_EQ(identify("880", "0371 000C 0000 0000"), std::pair(881, 12));
        EXPECT_EQ(identify("880", "02BC 000C 0000 0000"), std::pair(880, 0));
        EXPECT_EQ(identify("880", ""), std::pair(880, 0));
        EXPECT_EQ(identify("960", "03C1 0005 0000 0000"),
                  code == ConnectionCode::Rtu ? std::pair(961, 5) : std::pair(960, 0));
    }
}

TEST(Identify, AskEveryFramingForTheBuildThatDecidesTheBilling)
{
    for (const ConnectionCode code : kNativeLinks) {
        const IdentifiedRun told({.SlaveId = "VD7 985 07 4 ", .ModelRegisters = Hex("03D9 0013 0000 0000")},
                                 code);
        EXPECT_TRUE(told.Succeeded);
        EXPECT_EQ(told.Answer.Build, 19) << static_cast<int>(code);

        const IdentifiedRun refused({.SlaveId = "VD7 985 07 4 "}, code);
        EXPECT_TRUE(refused.Succeeded);
        EXPECT_EQ(std::pair(refused.Answer.ErrorCode, refused.Answer.Build), std::pair(ErrorCode::Ok, 0));

        IdentifiedRun lost({.SlaveId = "VD7 985 07 4 ", .ModelRegisters = Hex("03D9 0013 0000 0000")}, code);
        lost.Request.RetryCount = 1;
        lost.Wire.Faults[lost.Wire.Frames.size() + 1] = sim::Drop(); // the registers' answer
        EXPECT_FALSE(IdentifyDevice(lost.Request, lost.Answer)) << static_cast<int>(code);
        EXPECT_NE(lost.Answer.ErrorCode, ErrorCode::Ok);
    }
}

TEST(Identify, KeepsNothingOfThePreviousRecorder)
{
    IdentifiedRun run({.SlaveId = "VD5 880 07 4 ", .ModelRegisters = Hex("0371 000C 0000 0000")},
                      ConnectionCode::Rtu);
    run.Request.RetryCount = 1;
    run.Wire.Faults[run.Wire.Frames.size()] = sim::Drop();
    EXPECT_FALSE(IdentifyDevice(run.Request, run.Answer));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoAnswer);

    ASSERT_TRUE(IdentifyDevice(run.Request, run.Answer));
    run.Slave = sim::ScriptedSlave(Identity{.SlaveId = "VD5 812 00 4 "});
    EXPECT_TRUE(IdentifyDevice(run.Request, run.Answer));
    EXPECT_EQ(run.Request.PageCount, 0);
}

TEST(Identify, FailsOnAShortIdOrAWrongPassword)
{
    for (const ConnectionCode code : kNativeLinks) {
        EXPECT_EQ(IdentifiedRun({.SlaveId = "VD5 812"}, code).Answer.ErrorCode, ErrorCode::ShortAnswer);
        const IdentifiedRun refused({}, code);
        EXPECT_FALSE(refused.Succeeded);
        EXPECT_EQ(refused.Answer.SubCode, IsTcpLink(code) ? 103 : 3);
    }
}

} // namespace
} // namespace tamiq::test
