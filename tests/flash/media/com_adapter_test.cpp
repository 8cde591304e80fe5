#include "flash/media/com_adapter.h"
#include "media_fixture.h"
#include "sim/cards/com_adapter.h"
#include "sim/server.h"
#include "support/fake_clock.h"
#include "support/sim_wiring.h"

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::SizeIs;

class ComAdapter : public MediaTest {
protected:
    ComAdapter()
    {
        card.Poke(0x0102, 0, page);
        wiring->Ports[1] = &adapter;
        request.Clock = &clock;
        request.Wiring = wiring;
    }

    bool Open() { return ComAdapterConnect(request, answer) && ComAdapterIdentify(request, answer); }

    const Bytes page = RandomBytes(1056);
    sim::Memory card{7};
    sim::ComAdapter adapter{&card};
    FakeClock clock;
    std::shared_ptr<SimWiring> wiring = std::make_shared<SimWiring>(clock);
    sRequest request;
    sAnswer answer;
};

TEST_F(ComAdapter, ReadsAPageOverARealLine)
{
    {
        const sim::Server server(adapter, sim::Server::Medium::PseudoTerminal);
        request.Ports[1] = server.Device();
        request.Wiring = SystemWiring();
        request.Clock = &SystemClock();
        ASSERT_TRUE(Open());
        ASSERT_TRUE(ComAdapterReadPage(request, answer, 0x0102));
        request.Port.Close();
    }
    EXPECT_EQ(answer.Payload, page);
    EXPECT_EQ(answer.ChannelCount, 4);
    using testing::_;
    EXPECT_THAT(adapter.Frames, ElementsAre(ElementsAre('f', 'd', 4, _, _), ElementsAre('f', 'f', _, _),
                                            ElementsAre('f', 'r', 2, 1, _, _)));
}

TEST_F(ComAdapter, TheProbeTellsWhetherPausesAreNeeded)
{
    ASSERT_TRUE(Open());
    EXPECT_THAT(wiring->BaudRates, ElementsAre(9600, 57600));
    for (const std::optional<std::uint16_t> word : {std::optional<std::uint16_t>(), {1}, {2}}) {
        adapter.ProbeWord = word;
        EXPECT_EQ(ComAdapterProbe(request, answer), ProbeResult::Answered);
        const auto before = clock.Elapsed();
        EXPECT_TRUE(ComAdapterReadPage(request, answer, 0));
        EXPECT_EQ(clock.Elapsed() - before, word == 1 ? 0ms : 30ms);
    }
    adapter.EveryAnswer = sim::Corrupt();
    EXPECT_EQ(ComAdapterProbe(request, answer), ProbeResult::Silent);
}

TEST_F(ComAdapter, RefusesWhatItDoesNotKnow)
{
    adapter.FlashType = 1;
    ASSERT_TRUE(Open());
    adapter.FlashType = 23;
    ASSERT_TRUE(ComAdapterIdentify(request, answer));
    EXPECT_THAT((std::array{request.PageCount, request.PageSize, answer.ChannelCount}),
                ElementsAre(512, 264, 0));

    adapter.Frames.clear();
    EXPECT_FALSE(ComAdapterReadPage(request, answer, 512));
    request.BaudRate = 14400;
    EXPECT_FALSE(ComAdapterSetBaud(request, answer));
    EXPECT_EQ(answer.ErrorCode, ErrorCode{-14});
    EXPECT_THAT(adapter.Frames, SizeIs(0));
}

TEST_F(ComAdapter, ABadPageIsAskedForAgainAndLeavesTheLastOne)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ComAdapterReadPage(request, answer, 0x0102));
    const std::pair<sim::Fault, int> cases[] = {{sim::Drop(), -3},
                                                {sim::Corrupt(1), -12},
                                                {sim::Truncate(1059), -5},
                                                {sim::Corrupt(), -6},
                                                {sim::CloseAfter(9), -3}};
    for (const auto& [fault, code] : cases) {
        adapter.EveryAnswer = fault;
        adapter.Frames.clear();
        EXPECT_FALSE(ComAdapterReadPage(request, answer, 5));
        EXPECT_EQ(answer.ErrorCode, ErrorCode{code});
        EXPECT_THAT(adapter.Frames, SizeIs(3));
        EXPECT_EQ(answer.Payload, page);
    }
    EXPECT_THAT(wiring->Openings, SizeIs(4));
}

} // namespace
} // namespace tamiq::test
