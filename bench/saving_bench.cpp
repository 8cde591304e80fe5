#include "app/test_window.h"
#include "sim/image_files.h"
#include "sim/sample_meter.h"

#include <benchmark/benchmark.h>

// An 8 MB memory from one file to another, from the click to the painted log, with both logs kept.
namespace tamiq {
namespace {

sim::Memory SampleCard()
{
    return sim::MemoryOf(sim::SampleMeter(), sim::Layout::Card);
}

void TimeSaving(benchmark::State& state, test::TestWindow& window, qint64 expectedSize)
{
    window.Dialogs.File = {window.Path("saved")};
    window.Click("rbtReadBinFile");
    for (auto _ : state) {
        window.Click("btStartAction1");
        QApplication::processEvents();
    }
    state.counters["LogRows"] = window.State().Log(WorkPage::FileLog).RowCount();
    if (QFileInfo(window.Path("saved")).size() != expectedSize)
        state.SkipWithError("the file was not written");
}

void ExportAnImage(benchmark::State& state)
{
    test::TestWindow window;
    window.Start();
    window.PressServiceChord();
    window.ChooseImage(sim::SaveFile(window.Path("card.fl2"), sim::Fl2Image(SampleCard())));
    TimeSaving(state, window, 8'650'752);
}
BENCHMARK(ExportAnImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveADumpAsFl2(benchmark::State& state)
{
    test::TestWindow window;
    window.Start();
    window.PressServiceChord();
    window.Ui().Service->rgSecretConnectType->Item(static_cast<int>(ServiceProtocol::CardDump))->click();
    window.Ui().Service->txBinFile->setText(
        sim::SaveFile(window.Path("card.bin"), sim::RawDump(SampleCard())));
    TimeSaving(state, window, 8'718'340);
}
BENCHMARK(SaveADumpAsFl2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tamiq
