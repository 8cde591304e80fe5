#include "app/test_window.h"
#include "sim/image_files.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

/// From "Пуск" to all tables and text files of an image with full rings. The settings are the default ones,
/// so every page also goes to the exchange log.
void ReadAllArchivesOfAnImage(benchmark::State& state)
{
    const QTemporaryDir folder;
    sim::Meter meter;
    meter.FillRings().Episodes.resize(state.range(0) / 2); // each has a start and an end
    const QString image = sim::SaveFile(folder.filePath("full.fl2"), sim::Fl2Image(sim::MemoryOf(meter)));
    test::TestWindow window;
    window.Start();
    window.ChooseImage(image);
    for (const char* const choice : {"rbtReadArchieve", "rbtAllArch", "rbtFullArch"})
        window.Click(choice);
    QApplication::processEvents();

    for (auto _ : state) {
        window.Click("btStartAction1");
        QApplication::processEvents();
    }

    const sAnswer& answer = window.State().Answer;
    state.counters["days"] = static_cast<double>(answer.pDay800Arch.size());
    state.counters["hours"] = static_cast<double>(answer.pHour800Arch.size());
    state.counters["events"] = static_cast<double>(answer.RawEventList.size());
    state.counters["files"] = static_cast<double>(QDir(window.Path()).entryList({"*_Save_*.txt"}).size());
}
// One reading for each window: a second one would find the files of the first.
BENCHMARK(ReadAllArchivesOfAnImage)
    ->ArgName("events")
    ->DenseRange(8000, 24000, 8000)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

/// One page down a full hourly table, painted at once: what the user waits for while scrolling.
void ScrollAFullTable(benchmark::State& state)
{
    constexpr int kColumns = 14;
    constexpr int kHours = 2400;
    Grid grid;
    grid.Reset(std::vector<GridColumn>(kColumns, {"Q<sub>ру</sub>, м<sup>3</sup>/ч", 70}));
    for (int hour = 0; hour < kHours; ++hour)
        grid.AppendRow(GridRow(kColumns, QString::number(hour) + ",5"));
    GridView view("view", grid);
    view.resize(1000, 650);
    view.show();
    view.CatchUp();
    QApplication::processEvents();

    QScrollBar& bar = *view.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar.value() + bar.pageStep();
        bar.setValue(next > bar.maximum() ? 0 : next);
        view.viewport()->repaint();
    }
}
BENCHMARK(ScrollAFullTable)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
