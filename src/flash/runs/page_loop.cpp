#include "flash/runs/page_loop.h"

#include "commands/pages.h"

namespace tamiq {
namespace {

bool MovePage(RunContext& run, const PageLoop& loop, int page)
{
    sAnswer& answer = run.Answer;
    if (Guarded(answer, ErrorCode::InfoBlockReadError, [&] { return loop.Move(page); }))
        return true;
    LogFailure(run, loop.FailureText);
    if (answer.ErrorCode != ErrorCode::ImageDamaged || !run.Options.IgnoreFlashCorrect)
        return false;
    answer.Payload.assign(run.Request.PageSize, 0);
    return true;
}

} // namespace

bool RunPageLoop(RunContext& run, const PageLoop& loop)
{
    const int count = run.Request.PageCount;
    const QString ofAll = " из " + QString::number(count);
    for (int page = loop.First; page <= loop.Last; ++page) {
        const int progress = loop.GaugeFrom + ((loop.GaugeTo - loop.GaugeFrom) * page + count / 2) / count;
        const QString place = QString::number(page + 1) + ofAll;

        LogQuietly(run, loop.BeforeText + place, progress);
        if (Cancelled(run, loop.CancelText) || !MovePage(run, loop, page) ||
            (loop.Store && !loop.Store(run.Answer.Payload)))
            return false;
        run.View.SetProgress(progress);
        LogQuietly(run, loop.AfterText + place, progress);
    }
    return Succeed(run.Answer);
}

std::function<bool(int page)> PageReader(RunContext& run)
{
    return [&run](int page) { return ReadPage(run.Request, run.Answer, page); };
}

void LogQuietly(RunContext& run, const QString& stage, int progress, const QString& detail)
{
    if (!run.Options.ShowErrorOnlyInProcess)
        LogStep(run, stage, progress, detail);
}

} // namespace tamiq
