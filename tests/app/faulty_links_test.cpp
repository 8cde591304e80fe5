// Whole runs over links that mistreat the recorder's answers.

#include "app/fault_campaign.h"
#include "sim/recorder.h"

#include <algorithm>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;

struct Link {
    const char* Name;
    Protocol Choice;
    sim::Protocol Framing;
    ServiceProtocol Service = ServiceProtocol::Main;
};

constexpr Link kLinks[] = {
    {"RTU", Protocol::Rtu, sim::Protocol::Rtu},
    {"RTU 03/16", Protocol::RtuRegisters, sim::Protocol::Rtu},
    {"ASCII", Protocol::Ascii, sim::Protocol::Ascii},
    {"ASCII 03/16", Protocol::AsciiRegisters, sim::Protocol::Ascii},
    {"ModBus/TCP", Protocol::MbTcp, sim::Protocol::MbTcp},
    {"ModBus/TCP 03/16", Protocol::MbTcpRegisters, sim::Protocol::MbTcp},
    {"TCP-Direct", Protocol::TcpDirect, sim::Protocol::Rtu},
    {"TCP-Direct 03/16", Protocol::TcpDirectRegisters, sim::Protocol::Rtu},
    {"FE/FF", Protocol::Rtu, sim::Protocol::Rtu, ServiceProtocol::ServiceFE},
};

constexpr std::chrono::seconds kTimeout = 1s;
/// Of every answer. Without it an answer too many would be there, and purged, before the next request.
constexpr std::chrono::milliseconds kLatency = 30ms;

/// About as many identify the meter, and a run goes on without some of them.
constexpr std::size_t kOpeningExchanges = 10;

/// A fault, and its name for the failure's message.
std::pair<const char*, sim::Fault> AnyFault(Dice& dice, sim::Protocol framing)
{
    const int place = dice.Byte();
    const auto bits = static_cast<std::uint8_t>(dice.OneIn(2) ? 1 << dice.Below(8) : dice.Within(1, 0xFF));
    // ModBus/TCP has no check bytes: it leaves all but its header to TCP.
    const std::size_t guarded = framing == sim::Protocol::MbTcp ? 6 : SIZE_MAX;
    switch (dice.Below(12)) {
    case 0:
    case 1: return {"dropped", sim::Drop()};
    case 2:
    case 3: return {"split", sim::Split(dice.Within(1, 9))};
    case 4: return {"repeated", sim::Repeat()};
    case 5:
    case 6: return {"late", sim::Delay(kTimeout + std::chrono::milliseconds(dice.Within(1, 900)))};
    case 7: return {"cut", [=](const Bytes& frame) { return sim::Truncate(place % frame.size())(frame); }};
    case 8:
        return {"closed", [=](const Bytes& frame) { return sim::CloseAfter(place % frame.size())(frame); }};
    default:
        return {"corrupted", [=](const Bytes& frame) {
                    return sim::Corrupt(static_cast<int>(place % std::min(frame.size(), guarded)),
                                        bits)(frame);
                }};
    }
}

class FaultyLinks : public FaultCampaign {
protected:
    void Choose(const Link& link)
    {
        SetServiceMode(link.Service != ServiceProtocol::Main);
        window.Ui().Service->rgSecretConnectType->Item(static_cast<int>(link.Service))->click();
        window.Choose(link.Choice);
        const ConnectPage& page = *window.Ui().Connect;
        page.txCOMPortTimeout->setValue(kTimeout.count());
        page.txMBTCP_Gate->setText("gateway");
        page.txNotifierIMEI->clear();
    }

    bool RunOver(sim::Wire& wire, const Errand& errand)
    {
        wire.EveryAnswer = sim::Delay(kLatency);
        window.Wiring->Ports[1] = window.Wiring->Hosts["gateway"] = &wire;
        return Run(errand);
    }

    /// Some faults come in a row, so that retries meet them too.
    std::string Disturb(Dice& dice, sim::Wire& wire, const Link& link, std::size_t exchanges)
    {
        std::string story;
        std::size_t at = 0;
        for (int faults = dice.Pick({1, 2, 3, 6}); faults > 0; --faults) {
            const std::size_t span = dice.OneIn(3) ? std::min(exchanges, kOpeningExchanges) : exchanges;
            at = at > 0 && !dice.OneIn(3) ? at + 1 : dice.Below(span);
            const auto [name, fault] = AnyFault(dice, link.Framing);
            const bool unheard = dice.OneIn(10);
            if (unheard)
                wire.LostRequests.insert(at);
            else
                wire.Faults[at] = fault;
            story += ", " + std::to_string(at) + ' ' + (unheard ? "unheard" : name);
        }
        return story;
    }

    void ExpectFigures(const QStringList& expected)
    {
        const QStringList shown = Figures();
        const auto [got, wanted] = std::ranges::mismatch(shown, expected);
        EXPECT_EQ(shown.value(got - shown.begin(), "no more"),
                  expected.value(wanted - expected.begin(), "no more"))
            << Transcript();
    }

    void PlayCase(Dice& dice)
    {
        sim::Meter meter = AnyMeter(dice);
        meter.Plant = meter.Supplier = meter.Customer = ""; // a run goes on without names that it cannot read
        sim::Recorder recorder(meter);
        const Link link = dice.Pick(kLinks);
        Choose(link);
        ChooseOptions(dice, meter);
        Errand errand = dice.OneIn(8) ? kCurrentValues : AnyErrand(dice, meter);
        while (!Select(errand))
            errand = AnyErrand(dice, meter);

        sim::Wire quiet(recorder, link.Framing);
        if (!RunOver(quiet, errand))
            return Count("cases that this meter or link refuses");
        const QStringList expected = Figures();
        const std::size_t exchanges = quiet.Frames.size();
        const QStringList usualWarnings = window.Dialogs.Messages;
        const qsizetype usualErrorRows = Log().filter(kErrorRow).size();

        for (int round = 0; round < 3; ++round) {
            sim::Wire wire(recorder, link.Framing);
            SCOPED_TRACE(testing::Message() << link.Name << ", firmware " << meter.Firmware << ", "
                                            << errand.Action << Disturb(dice, wire, link, exchanges));
            const bool succeeded = RunOver(wire, errand);
            // A run may also go on without an optional value, and say so in its log.
            const bool warned =
                window.Dialogs.Messages != usualWarnings || Log().filter(kErrorRow).size() != usualErrorRows;
            Count(std::string("disturbed runs that ") + (!succeeded ? "failed"
                                                         : warned   ? "warned"
                                                                    : "succeeded"));
            if (succeeded && !warned)
                ExpectFigures(expected);
        }
        EXPECT_TRUE(RunOver(quiet, errand)) << Transcript();
        ExpectFigures(expected);
    }
};

TEST_F(FaultyLinks, ARunThatSucceedsShowsTheFiguresOfAnUndisturbedOneAndTheNextRunWorks)
{
    Play(25, [this](Dice& dice) { PlayCase(dice); });
}

} // namespace
} // namespace tamiq::test
