#include "archive/readers/date_loop.h"

#include <algorithm>

namespace tamiq {
namespace {

/// Also settles where a month ends, for whoever uses the period after the reader.
int CountDates(RunContext& run)
{
    RunOptions& options = run.Options;
    const Date first = DateOf(options.PeriodFrom);
    if (options.PeriodChoice == PeriodKind::OneDay && !StretchesPastOneDay(options))
        return 1;
    if (options.PeriodChoice == PeriodKind::Month)
        options.PeriodTo = std::min<DateTime>(LastOfMonth(first), run.Request.Clock->Now());
    return static_cast<int>((DateOf(options.PeriodTo) - first).count()) + 1;
}

} // namespace

bool CanSendRequests(RunContext& run)
{
    return IsLiveLink(run.Request.ConnectionCode) || Fail(run.Answer, ErrorCode::NotSupported);
}

bool RunDateLoop(RunContext& run, const DateLoop& loop, const std::function<std::size_t()>& stored,
                 const std::function<void(int index)>& take, const std::function<void()>& afterDate)
{
    const int dateCount = CountDates(run);
    std::vector<Date> dates;
    for (int step = 0; step < dateCount; ++step)
        dates.push_back(DateOf(run.Options.PeriodFrom) + std::chrono::days(step));
    return RunDateLoop(run, loop, dates, stored, take, afterDate);
}

bool RunDateLoop(RunContext& run, const DateLoop& loop, const std::vector<Date>& dates,
                 const std::function<std::size_t()>& stored, const std::function<void(int index)>& take,
                 const std::function<void()>& afterDate)
{
    const int dateCount = static_cast<int>(dates.size());
    for (int step = 0; step < dateCount; ++step) {
        const Date date = dates[step];
        const auto log = [&](const char* text, int ownProgress, int gauge = kNoProgress) {
            LogStep(run, QString(text).arg(FormatDate(date)), loop.LogsGauge ? gauge : ownProgress);
        };

        log(loop.Asking, kStepBegun);
        const std::size_t before = stored();
        if (Cancelled(run, loop.Interrupted) ||
            !Fetch(run, loop.Fault, [&] { return loop.Request(run.Request, run.Answer, date); }))
            return false;

        const int gauge = kRequestsGauge.At(step, dateCount);
        const bool isEmpty = stored() == before;
        if (isEmpty) {
            log(loop.Missing, kStepDone);
        } else {
            log(loop.Received, kStepDone, gauge);
            for (std::size_t index = before; index < stored(); ++index)
                take(static_cast<int>(index));
            afterDate();
        }
        if (!isEmpty || !loop.GaugeSkipsEmptyDates)
            run.View.SetProgress(gauge);
    }
    return true;
}

} // namespace tamiq
