#include "app/test_window.h"
#include "sim/image_files.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

/// Its 2400 hours end in April 2024.
QString FullImage(const QString& path)
{
    sim::Meter meter;
    meter.End = sim::At(2024, 4, 9, 10);
    return sim::SaveFile(path, sim::Fl2Image(sim::MemoryOf(meter.FillRings())));
}

/// From the start of the window to the 93 pages of a month's hourly report in a PDF.
void HourlyReportOfAMonthToPdf(benchmark::State& state)
{
    test::TestWindow window;
    const QString image = FullImage(window.Path("full.fl2"));
    for (auto _ : state)
        window.Start(
            {"-fl2file", image, "-fl2rephour", "month", "-dt1", "01.03.2024", "-pdfautosave", "-autoexit"});
    if (!window.Terminated)
        state.SkipWithError("no PDF was written");
}
BENCHMARK(HourlyReportOfAMonthToPdf)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

QStringList HundredDays(const QString& image)
{
    return {"-fl2file", image, "-fl2rephour", "period", "-dt1", "31.12.2023", "-dt2", "08.04.2024"};
}

/// From the start of the window to the first of 300 pages on the screen.
void OpenPreviewOfAHundredDays(benchmark::State& state)
{
    test::TestWindow window;
    const QStringList arguments = HundredDays(FullImage(window.Path("full.fl2")));
    for (auto _ : state) {
        window.Start(arguments);
        QApplication::processEvents();
    }
}
BENCHMARK(OpenPreviewOfAHundredDays)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

void ScrollPreviewOfAHundredDays(benchmark::State& state)
{
    test::TestWindow window;
    window.Start(HundredDays(FullImage(window.Path("full.fl2"))));
    QApplication::processEvents();
    auto& preview = window.Find<QAbstractScrollArea>("frxPreview1");
    QScrollBar& bar = *preview.verticalScrollBar();
    for (auto _ : state) {
        bar.setValue((bar.value() + bar.pageStep()) % bar.maximum());
        preview.viewport()->repaint();
    }
}
BENCHMARK(ScrollPreviewOfAHundredDays)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
