#include "run/run_context.h"

#include "platform/message_pump.h"
#include "platform/system_reason.h"

namespace tamiq {

void BeginRun(RunContext& run, WorkPage logPage)
{
    run.Answer = {};
    for (Grid* const log : {run.Request.ActionLogGrid, run.Request.ExchangeLogMemo}) {
        if (log)
            log->ClearRows();
    }
    if (run.Options.ShowEmptyAnyProcess)
        run.View.ShowTab(logPage);
    else
        run.View.ShowPage(logPage);
}

void LogStep(RunContext& run, const QString& stage, int progress, const QString& detail)
{
    LogAction(run.Request, stage, detail, progress);
}

bool LogFailure(RunContext& run, const QString& stage)
{
    const sAnswer& answer = run.Answer;
    QString detail = ErrorDetail(answer.ErrorCode, answer.SubCode);
    for (const QString& more : {answer.FailedOn, answer.SystemReason})
        detail = WithReason(detail, more);
    LogStep(run, stage, kNoProgress, detail);
    return false;
}

bool ShowFailure(RunContext& run)
{
    const sAnswer& answer = run.Answer;
    run.View.ShowMessage(MessageIcon::Error, ErrorCaption(answer.ErrorCode),
                         ErrorText(answer.ErrorCode, answer.SubCode));
    return false;
}

bool ReportFailure(RunContext& run, const QString& stage)
{
    LogFailure(run, stage);
    return ShowFailure(run);
}

bool ReportFailure(RunContext& run, const QString& stage, ErrorCode code)
{
    Fail(run.Answer, code);
    return ReportFailure(run, stage);
}

void Caution(RunContext& run, const QString& text)
{
    LogStep(run, text);
    if (run.Options.Unattended)
        run.View.NoteFault(kAttention, text);
    else
        run.View.ShowMessage(MessageIcon::Warning, kAttention, text);
}

bool Ask(RunContext& run, const QString& caption, const QString& text)
{
    if (!run.Options.Unattended)
        return run.View.Ask(caption, text);
    run.View.NoteFault(caption, text + " Нет");
    return false;
}

void NoteFailure(RunContext& run)
{
    const Grid* const log = run.Request.ActionLogGrid;
    if (!log || log->RowCount() == 0)
        return;
    const int last = log->RowCount() - 1;
    run.View.NoteFault(log->Cell(last, kLogStage), log->Cell(last, kLogDetail));
}

bool Cancelled(RunContext& run, const QString& stage)
{
    PumpMessages();
    if (!run.View.CancelRequested())
        return false;
    Fail(run.Answer, ErrorCode::Cancelled);
    LogStep(run, stage);
    return true;
}

void SetPriborNumber(RunContext& run, const QString& number)
{
    run.Options.PriborNumber = number;
    run.View.ShowPriborNumber(number);
}

void AdoptFactoryNumber(RunContext& run)
{
    const std::uint32_t number = run.Answer.PPBlock.FactoryNumber;
    if (number == 0)
        return;
    SetPriborNumber(run, QString::number(number));
    if (run.Options.SaveConnectParamForPribor)
        run.View.SaveDeviceConnectParams(static_cast<int>(number));
}

} // namespace tamiq
