#include "app/widgets/grid_view.h"
#include "devicedata/current/current_table.h"
#include "devicedata/current/diagnostic_blocks.h"
#include "devicedata/current/polling.h"
#include "link/waits.h"
#include "support/test_run.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

using namespace std::chrono_literals;

/// One more reading of a multi-beam transducer, on top of a table that has so many rows. With a view, each
/// reading is also laid out and painted.
void NewReading(benchmark::State& state)
{
    const auto rows = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    test::TestRun run;
    Grid& grid = run.Grids.asCurrentData;
    SetupCurrentGrids(run.Context, CurrentSource::Registers);
    CurrentTable table(run.Context, CurrentSource::Registers);
    table.AddColumns(PPRamVariables(kDeviceType23, 1, run.Options.Digits));
    const auto addReading = [&] {
        table.AddReading({.V = 7200, .Q = 100, .P = 200, .T = 293});
        table.ShowVariables(PPRamBlock(run.Answer.PPRam, kDeviceType23, ConnectionCode::Rtu));
    };
    while (grid.RowCount() < rows)
        addReading();

    // Ten rows fill it, so that both sizes paint as many cells.
    GridView view("asCurrentData", grid);
    view.resize(1000, 250);
    view.setVisible(shown);
    const auto paint = [&] {
        if (shown) {
            view.CatchUp();
            QApplication::processEvents();
        }
    };

    for (auto _ : state) {
        state.PauseTiming();
        grid.SetRowCount(rows);
        paint();
        state.ResumeTiming();
        addReading();
        paint();
    }
}

/// The processor time is that of a second's wait. `late_ms` is how long after "Прервать" the wait ends.
void CancelledWait(benchmark::State& state)
{
    test::TestRun run;
    Clock& clock = SystemClock();
    run.Request.Clock = &clock;
    std::optional<std::chrono::microseconds> clicked;
    run.View.Cancels = [&] { return clicked.has_value(); };

    std::chrono::duration<double, std::milli> latest{};
    for (auto _ : state) {
        clicked.reset();
        QTimer::singleShot(1010ms, Qt::PreciseTimer, [&] { clicked = clock.Elapsed(); });
        WaitUnlessCancelled(run.Request, 1h);
        latest = std::max<decltype(latest)>(latest, clock.Elapsed() - *clicked);
    }
    state.counters["late_ms"] = latest.count();
}

BENCHMARK(NewReading)
    ->ArgNames({"rows", "shown"})
    ->ArgsProduct({{10, 100'000}, {0, 1}})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CancelledWait)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
