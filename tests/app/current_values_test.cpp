#include "app/test_window.h"
#include "sim/recorder.h"
#include "support/test_run.h"

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;

TEST(WindowCurrentValues, PollsAtTheSetPeriodUntilCancelled)
{
    sim::Recorder recorder{sim::Meter(860)};
    sim::Wire wire(recorder, sim::Protocol::Rtu);
    TestWindow window;
    window.Wiring->Ports[1] = &wire;
    window.Start();
    window.Ui().Options->txAutoSaveArchFilesDir->setText(window.Path());
    window.Click("rbtReadCurrentData");
    window.Ui().Action->txCurrentDataPeriod->setValue(20);
    window.Clock.OnPause = [&] {
        if (window.Clock.Elapsed() > 50s)
            window.Click("btCancelArchieveAction");
    };
    window.Click("btStartAction1");

    const Grid& table = window.State().Grids.asCurrentData;
    EXPECT_THAT(ColumnOf(table, 0), testing::ElementsAre("3", "2", "1"));
    EXPECT_EQ(window.FrontPage(), WorkPage::CurrentData);
    EXPECT_THAT(window.Dialogs.Messages, testing::IsEmpty());
    EXPECT_EQ(QDir(window.Path()).entryList({"1001_Current_Save_wRAM_*"}).size(), 1);
}

} // namespace
} // namespace tamiq::test
