#include "link/frames.h"
#include "link/transaction.h"
#include "support/attach.h"
#include "support/hex.h"

#include <QRegularExpression>

#include <random>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using enum ConnectionCode;
using testing::ElementsAre;

Bytes Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

const Bytes kTwoRegisters = Hex("01 03 04 11 22 33 44");

Command ReadTwoRegisters()
{
    return {.Message = ReadRegistersRequest(1, 0, 2), .Length = kCountedAnswer};
}

/// Two registers of transducer 9, through the recorder and a further hop at address 5.
Command RelayedRead()
{
    return {.Message = {Hex("01 37 05 37 09 03 00 00 00 02")},
            .Length = {.Fixed = 7, .CountAt = 6},
            .Serial = {.Heads = {2, 4, 7}, .Echo = 0},
            .RelayHops = 2};
}

/// One command against a slave that always gives the same answer.
struct Exchange : TestRun {
    Exchange(ConnectionCode code, Bytes reply, sim::Fault fault = {},
             const Command& command = ReadTwoRegisters())
        : Slave(std::move(reply)), Wire(Attach(*this, Slave, code))
    {
        Wire.EveryAnswer = std::move(fault);
        Result = Transact(Request, Answer, command);
    }

    /// The code, the sub-code and the number of attempts.
    std::tuple<int, int, int> Outcome() const
    {
        return {static_cast<int>(Answer.ErrorCode), Answer.SubCode, Wire.Frames.size()};
    }

    /// The exchange log without its times.
    QStringList Log() const
    {
        return ColumnOf(ExchangeLog, 0).replaceInStrings(QRegularExpression("^[0-9:]+ "), "");
    }

    sim::ScriptedSlave Slave;
    sim::Wire& Wire;
    std::optional<Bytes> Result;
};

TEST(Frames, AsciiCoding)
{
    EXPECT_EQ(EncodeModBusAscii(Hex("01 03")), Text(":0103FC\r\n"));
    EXPECT_TRUE(EncodeModBusAscii(Bytes(1)).empty());
    EXPECT_TRUE(EncodeModBusAscii(Bytes(513)).empty());

    EXPECT_EQ(DecodeModBusAscii(Text(":0103fc\r\n")), Hex("01 03"));
    for (const char* damaged : {":0103FD\r\n", ":0103FCG0\r\n", ":01+3FC\r\n", ":01 3FC\r\n", ":\r\n", ""})
        EXPECT_FALSE(DecodeModBusAscii(Text(damaged))) << damaged;
}

TEST(Transaction, EachFramingHasItsCodeForEachFault)
{
    const struct {
        const char* Name;
        Bytes Reply;
        sim::Fault Fault;
        std::array<int, 4> Codes; // RTU, ASCII, ModBus/TCP, TCP-Direct
    } cases[] = {
        {"good", kTwoRegisters, {}, {0, 0, 0, 0}},
        {"byte by byte", kTwoRegisters, sim::Split(1), {0, 0, 0, 0}},
        {"doubled", kTwoRegisters, sim::Repeat(), {0, 0, 0, 0}},
        {"just in time", kTwoRegisters, sim::Delay(990ms), {0, 0, 0, 0}},
        {"lost", kTwoRegisters, sim::Drop(), {-3, -3, -63, -67}},
        {"two bytes", kTwoRegisters, sim::Truncate(2), {-5, -5, -64, -64}},
        {"three bytes", kTwoRegisters, sim::Truncate(3), {-3, -5, -64, -64}},
        {"eight bytes", kTwoRegisters, sim::Truncate(8), {-5, -5, -5, -5}},
        {"damaged data", kTwoRegisters, sim::Corrupt(-5), {-6, -6, -5, -6}},
        {"damaged start", kTwoRegisters, sim::Corrupt(0, 0x40), {-12, -12, -65, -12}},
        {"other address", Hex("02 03 04 11 22 33 44"), {}, {-12, -12, -12, -12}},
        {"other function", Hex("01 04 04 11 22 33 44"), {}, {-12, -12, -12, -12}},
        {"damaged exception", Hex("01 83 02"), sim::Truncate(4), {-16, -5, -64, -64}},
    };
    for (const auto& [name, reply, fault, codes] : cases) {
        for (std::size_t framing = 0; framing < codes.size(); ++framing) {
            const Exchange exchange(kNativeLinks[framing], reply, fault);
            const int code = codes[framing];
            EXPECT_EQ(exchange.Outcome(), std::tuple(code, 0, code == 0 ? 1 : 3))
                << name << ", framing " << framing;
            EXPECT_EQ(exchange.Result, code == 0 ? std::optional(kTwoRegisters) : std::nullopt);
        }
    }
}

TEST(Transaction, AnAsciiAnswerWithOtherThanHexDigitsIsDamaged)
{
    for (const char* frame : {":0103G411223344B2\r\n", ":01030400G00000F8\r\n"})
        EXPECT_EQ(Exchange(Ascii, kTwoRegisters, sim::Replace(Text(frame))).Answer.ErrorCode,
                  ErrorCode::BadCrc);
}

TEST(Transaction, AnExceptionIsFinalExceptWhenGathered)
{
    const Bytes refusal = Hex("01 83 02");
    EXPECT_EQ(Exchange(Rtu, refusal).Outcome(), std::tuple(-4, 2, 1));
    EXPECT_EQ(Exchange(Ascii, refusal).Outcome(), std::tuple(-4, 2, 1));
    EXPECT_EQ(Exchange(Ascii, refusal, sim::Corrupt()).Outcome(), std::tuple(-16, 0, 3));
    EXPECT_EQ(Exchange(MbTcp, refusal).Outcome(), std::tuple(-4, 102, 1));
    EXPECT_EQ(Exchange(TcpDirect, refusal, sim::Corrupt(-1)).Outcome(), std::tuple(-4, 102, 3));

    Command atOnce{.Message = ReadRegistersRequest(1, 0, 2),
                   .Length = {.Fixed = 7},
                   .Serial = {.Heads = {}},
                   .TcpDirect = {.Gathered = false}};
    for (const ConnectionCode code : kNativeLinks) {
        const Exchange exchange(code, refusal, {}, atOnce);
        EXPECT_EQ(exchange.Outcome(), std::tuple(-4, IsTcpLink(code) ? 102 : 2, 1));
        EXPECT_EQ(exchange.Clock.Elapsed(), 0s) << "no wait for the rest of a longer answer";
    }
}

TEST(Transaction, EveryRelayLevelMayRefuseOrStaySilent)
{
    for (const ConnectionCode code : kNativeLinks) {
        const int attempts = code == TcpDirect ? 3 : 1;
        const auto outcome = [&](const char* reply) {
            return Exchange(code, Hex(reply), {}, RelayedRead()).Outcome();
        };
        EXPECT_EQ(outcome("01 37 05 37 09 03 04 11 22 33 44"), std::tuple(0, 0, 1));
        EXPECT_EQ(outcome("01 B7 04"), std::tuple(-4, IsTcpLink(code) ? 104 : 4, attempts));
        EXPECT_EQ(outcome("01 37 05 B7 06"), std::tuple(-4, 6, attempts));
        EXPECT_EQ(outcome("01 37 05 37 09 83 02"), std::tuple(-4, 2, attempts));
    }
    const Bytes reply = Hex("01 37 05 B7 06");
    EXPECT_EQ(Exchange(Rtu, reply, sim::Truncate(2), RelayedRead()).Outcome(), std::tuple(-41, 0, 3));
    EXPECT_EQ(Exchange(Rtu, reply, sim::Truncate(3), RelayedRead()).Outcome(), std::tuple(-51, 0, 3));
    EXPECT_EQ(Exchange(Rtu, reply, sim::Truncate(4), RelayedRead()).Outcome(), std::tuple(-4, 41, 1));
}

TEST(Transaction, AFailedCheckCostsAnAttemptAndSendsTheRepeat)
{
    Command command = ReadTwoRegisters();
    command.Repeat = RequestMessage{Hex("01 03 00 01 00 02")};
    command.Check = [calls = 0](ByteReader) mutable {
        return ++calls < 3 ? ErrorCode::WrongAnswer : ErrorCode::Ok;
    };
    const Exchange exchange(MbTcp, kTwoRegisters, {}, command);

    EXPECT_EQ(exchange.Result, kTwoRegisters);
    EXPECT_THAT(exchange.Wire.Frames,
                ElementsAre(Hex("0001 0000 0006 01 03 0000 0002"), Hex("0002 0000 0006 01 03 0001 0002"),
                            Hex("0003 0000 0006 01 03 0001 0002")));
}

TEST(Transaction, TheAnswerToARepeatIsNotTakenForTheNextRequests)
{
    for (const ConnectionCode code : {Rtu, Ascii, TcpDirect}) {
        TestRun run;
        sim::ScriptedSlave echo([](const Bytes& request) { return Bytes{1, 3, 2, 0, request[3]}; });
        sim::Wire& wire = Attach(run, echo, code);
        wire.EveryAnswer = sim::Delay(30ms);
        wire.Faults[0] = sim::Delay(1500ms);
        for (const int asked : {7, 8}) {
            const Command read{.Message = ReadRegistersRequest(1, asked, 1), .Length = kCountedAnswer};
            EXPECT_EQ(Transact(run.Request, run.Answer, read).value().back(), asked);
        }
    }
}

TEST(Transaction, TransactionIdSkipsZeroAndTellsALateAnswer)
{
    Exchange exchange(MbTcp, kTwoRegisters);
    exchange.Request.TransactionId = 65535;
    exchange.Request.RetryCount = 2;
    exchange.Wire.Faults[1] = sim::Delay(1500ms);

    EXPECT_FALSE(Transact(exchange.Request, exchange.Answer, ReadTwoRegisters()));
    EXPECT_EQ(exchange.Answer.ErrorCode, ErrorCode::GatewayOutOfOrder);
    EXPECT_EQ(ByteReader(exchange.Wire.Frames.at(2)).U16Be(0), 1);
}

TEST(Transaction, AFailedWriteIsFinal)
{
    for (const ConnectionCode code : kNativeLinks) {
        const Exchange exchange(code, kTwoRegisters, sim::CloseAfter(2));
        EXPECT_EQ(exchange.Outcome(), std::tuple(IsTcpLink(code) ? -62 : -2, 0, 1));
    }
}

TEST(Transaction, RefusesACountBeyondItsLimit)
{
    Command command = ReadTwoRegisters();
    command.Length.MaxCount = 3;
    for (const ConnectionCode code : kNativeLinks)
        EXPECT_EQ(Exchange(code, kTwoRegisters, {}, command).Answer.ErrorCode, ErrorCode::ShortAnswer);

    Bytes longest = Hex("01 03 FC");
    longest.resize(3 + 0xFC);
    for (const ConnectionCode code : kNativeLinks)
        EXPECT_EQ(Exchange(code, longest).Answer.ErrorCode,
                  IsTcpLink(code) ? ErrorCode::ShortAnswer : ErrorCode::Ok);
}

TEST(Transaction, SurvivesAnyAnswerWithinItsTimeouts)
{
    std::mt19937 random(4);
    const sim::Fault mangle = [&](Bytes frame) {
        frame.resize(random() % 4 == 0 ? random() % 600 : random() % (frame.size() + 4), '7');
        for (std::uint8_t& byte : frame)
            byte = static_cast<std::uint8_t>(random() % 8 == 0    ? random()
                                             : random() % 16 == 0 ? byte | 0x80
                                                                  : byte);
        return sim::Split(1 + random() % 20)(frame);
    };
    for (const ConnectionCode code : kNativeLinks) {
        Exchange exchange(code, Hex("01 37 05 37 09 03 04 11 22 33 44"), mangle, RelayedRead());
        exchange.Request.ExchangeLogMemo = nullptr;
        for (int round = 0; round < 300; ++round) {
            const auto start = exchange.Clock.Elapsed();
            const auto reply = Transact(exchange.Request, exchange.Answer, RelayedRead());
            EXPECT_EQ(reply.has_value(), exchange.Answer.ErrorCode == ErrorCode::Ok);
            EXPECT_LT(exchange.Clock.Elapsed() - start, 8s);
        }
    }
}

TEST(ExchangeLog, ShowsEachPieceWithItsCounts)
{
    EXPECT_EQ(Exchange(Rtu, kTwoRegisters, sim::Drop()).Log().at(1), "(0/3 FAIL!) (<=) ");
    EXPECT_THAT(
        Exchange(Ascii, kTwoRegisters).Log(),
        ElementsAre("(17/17) (=>) :010300000002FACRLF", "(7/7) (<=) :010304", "(12/12) (<=) 112233444ECRLF"));
    EXPECT_THAT(Exchange(MbTcp, kTwoRegisters, sim::Truncate(10)).Log().mid(0, 2),
                ElementsAre("(12/12) (=>) 00 01 00 00 00 06 01 03 00 00 00 02 ",
                            "(10/13 FAIL!) (<=) 00 01 00 00 00 07 01 03 04 11 "));
}

TEST(ExchangeLog, HidesSecretsAndTheCheckBytesThatBetrayThem)
{
    sRequest request;
    request.Password = 0x1234;
    const Command command{.Message = NativeRequest(request, 3, Hex("01")),
                          .Length = kCountedAnswer,
                          .HiddenInAnswer = {{4, 2}}};
    const Bytes reply = Hex("01 46 04 11 22 33 44");

    EXPECT_THAT(
        Exchange(Ascii, reply, {}, command).Log(),
        ElementsAre("(17/17) (=>) :01460301******CRLF", "(7/7) (<=) :014604", "(12/12) (<=) 11****44**CRLF"));
    EXPECT_THAT(Exchange(MbTcp, reply, {}, command).Log(),
                ElementsAre("(12/12) (=>) 00 01 00 00 00 06 01 46 03 01 ** ** ",
                            "(13/13) (<=) 00 01 00 00 00 07 01 46 04 11 ** ** 44 "));
    EXPECT_THAT(Exchange(TcpDirect, reply, sim::Split(5), command).Log(),
                ElementsAre("(8/8) (=>) 01 46 03 01 ** ** ** ** ", "(5/5) (<=) 01 46 04 11 ** ",
                            "(4/4) (<=) ** 44 ** ** "));
}

} // namespace
} // namespace tamiq::test
