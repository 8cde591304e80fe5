#pragma once

#include "run/run_context.h"

#include <functional>

// The loop by which every run of this folder moves a memory, page by page.
namespace tamiq {

struct PageLoop {
    int First = 0;
    int Last = 0;
    /// The gauge's values at page 0 and at the memory's end.
    int GaugeFrom = kStepBegun;
    int GaugeTo = kStepDone;

    /// Both are followed by "1 из 8192".
    QString BeforeText = "Читаем страницу ";
    QString AfterText = "Прочитали страницу № ";
    QString CancelText;
    /// The row for a failure of `Move`.
    QString FailureText;

    /// Reads or programs a page. A damaged page of an image is logged and passes as zeros when the user has
    /// chosen to ignore such faults.
    std::function<bool(int page)> Move;
    /// Takes the page that `Move` left in the answer, and reports its own failure.
    std::function<bool(ByteView page)> Store;
};

bool RunPageLoop(RunContext& run, const PageLoop& loop);

/// A `Move` that reads from the run's source.
std::function<bool(int page)> PageReader(RunContext& run);

/// A row that "Выводить только ошибки" leaves out.
void LogQuietly(RunContext& run, const QString& stage, int progress, const QString& detail = {});

} // namespace tamiq
