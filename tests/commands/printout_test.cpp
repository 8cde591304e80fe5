#include "commands/printout.h"

#include "commands/sources.h"

namespace tamiq::test {
namespace {

bool Print(TestRun& run)
{
    return CommandPrintReport(run.Request, run.Answer, PrintKind::Daily, *MakeDate(2024, 3, 1),
                              *MakeDate(2024, 3, 3));
}

TEST(Printout, LeavesTheTextOnTheLine)
{
    LiveRun run(sim::Meter(850), ConnectionCode::Printout);
    run.Recorder.Printout = Hex("41 42 1A");
    ASSERT_TRUE(Print(run));
    EXPECT_EQ(run.Recorder.Requests, std::vector<Bytes>{Hex("01 46 80 01 03 0000 010318 030318 3412")});
    EXPECT_EQ(run.Request.Port.Read(10), Hex("41 42 1A"));
}

TEST(Printout, OtherDaysInTheEchoAreNotAskedForAgain)
{
    const std::pair<const char*, Ending> cases[] = {{"01 46 0000000000 020318 020318", {-35}},
                                                    {"01 46 0000000000 010318 020318", {-36}},
                                                    {"02 46 0000000000 010318 030318", {-12, 3}}};
    for (const auto& [echo, ending] : cases) {
        ScriptedRun run(Hex(echo), ConnectionCode::Printout);
        EXPECT_FALSE(Print(run));
        EXPECT_EQ(EndingOf(run), ending);
    }
}

} // namespace
} // namespace tamiq::test
