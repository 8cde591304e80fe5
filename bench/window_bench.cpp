#include "app/test_window.h"

#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

void StartTheWindow(benchmark::State& state)
{
    test::TestWindow window;
    for (auto _ : state) {
        window.Start();
        QApplication::processEvents();
    }
}
BENCHMARK(StartTheWindow)->Unit(benchmark::kMillisecond);

/// What a run pays for one refresh of a table that it is filling and following.
void RefreshAGrowingTable(benchmark::State& state)
{
    constexpr int kColumns = 30;
    const GridRow row(kColumns, "12345,67");
    Grid grid;
    grid.Reset(std::vector<GridColumn>(kColumns, {"V<sub>ст</sub>, м<sup>3</sup>", 70}));
    while (grid.RowCount() < state.range())
        grid.AppendRow(row);
    GridView view("view", grid);
    view.resize(1000, 650);
    view.show();

    for (auto _ : state) {
        grid.Follow(grid.AppendRow(row));
        view.CatchUp();
        QApplication::processEvents();
    }
}
BENCHMARK(RefreshAGrowingTable)->Arg(100)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
