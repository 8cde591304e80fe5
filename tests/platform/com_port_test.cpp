#include "platform/com_port.h"
#include "sim/modem.h"
#include "support/fake_clock.h"
#include "support/sim_wiring.h"

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class ComPort : public testing::Test {
protected:
    ErrorCode Open(sim::Peer& peer, ComPortSettings settings)
    {
        Port.Close();
        Clock = {};
        Lines->Ports[settings.PortNumber] = &peer;
        return Port.Open(std::move(settings), Lines, Clock).Code;
    }

    FakeClock Clock;
    sim::ScriptedSlave Slave{sim::Bytes()};
    sim::Wire Direct{Slave, sim::Protocol::Rtu};
    sim::Modem Modem;
    std::shared_ptr<SimWiring> Lines = std::make_shared<SimWiring>(Clock);
    TComPort Port;
};

TEST_F(ComPort, DiallingEndsWithTheModemsVerdict)
{
    const std::tuple<std::string, int, std::chrono::seconds> cases[] = {
        // the modem's answer, the code, the time taken with the hang-up after a failure
        {"CONNECT 9600", 0, 11s},
        {"NO CARRIER", -206, 17s},
        {"BUSY", -207, 17s},
        {"NO ANSWER", -208, 17s},
        {"CONNECT\r\nNO CARRIER", -206, 17s},
        {"", -209, 37s},
        {std::string(80, '.') + "CONNECT", -209, 37s},
    };
    Modem.DialTime = 10s;
    for (const auto& [result, code, time] : cases) {
        Modem.DialResult = result;
        EXPECT_EQ(static_cast<int>(Open(Modem, {.PhoneNumber = "123", .ConnectionTimeWait = 30s})), code)
            << result;
        EXPECT_EQ(Clock.Elapsed(), time) << result;
        EXPECT_EQ(Port.IsOpen(), code == 0);
        EXPECT_EQ(Modem.Commands.back(), code == 0 ? "ATDT123" : "ATH");
    }
}

TEST_F(ComPort, WaitsForTheGreetingButOpensWithoutIt)
{
    EXPECT_EQ(Open(Direct, {.GreetingWait = 5s}), ErrorCode::Ok);
    EXPECT_EQ(Clock.Elapsed(), 5s);

    Direct.Greeting = {{{'?', 'P', 'R', 'I'}, 1s}, {{'V', 'E', 'T'}, 2s}};
    EXPECT_EQ(Open(Direct, {.GreetingWait = 5s}), ErrorCode::Ok);
    EXPECT_EQ(Clock.Elapsed(), 3s);
}

TEST_F(ComPort, AReadEndsWithItsBytesOrItsTimeout)
{
    Direct.Greeting = {{{1, 2}, 100ms}, {{3, 4}, 100ms}};
    Open(Direct, {.Timeout = 2s});
    EXPECT_THAT(Port.Read(3), ElementsAre(1, 2, 3));
    EXPECT_EQ(Clock.Elapsed(), 200ms);
    EXPECT_THAT(Port.Read(50), ElementsAre(4));
    EXPECT_EQ(Clock.Elapsed(), 200ms + 2s + 50 * 2ms);
}

TEST_F(ComPort, AWriteReopensAtTheOpeningRateButAPurgeDoesNot)
{
    Open(Direct, {.BaudRate = 9600});
    EXPECT_TRUE(Port.SetBaudRate(57600));
    Port.Close();
    EXPECT_THROW(Port.PurgeRx(), PortNotOpen);
    EXPECT_TRUE(Port.Write(Bytes{1}));
    EXPECT_THAT(Lines->BaudRates, ElementsAre(9600, 57600, 9600));
}

} // namespace
} // namespace tamiq::test
