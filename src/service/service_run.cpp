#include "service/service_run.h"

namespace tamiq {

OpeningPlan ServicePlan(const QString& cancelText)
{
    return {.CancelText = cancelText, .LogPage = WorkPage::AddActionLog, .Gauge = GaugeUse::Moved};
}

bool RefuseInput(RunContext& run, const QString& reason)
{
    LogStep(run, kBadInput, kNoProgress, reason);
    run.View.ShowMessage(MessageIcon::Warning, kBadInput, reason);
    return false;
}

bool Perform(RunContext& run, const QString& failure, const std::function<bool()>& command)
{
    return Guarded(run.Answer, ErrorCode::Unexpected, command) || ReportFailure(run, failure);
}

bool ReportSuccess(RunContext& run, const QString& stage, const QString& detail)
{
    run.View.SetProgress(kStepDone);
    LogStep(run, stage, kStepDone, detail);
    return true;
}

} // namespace tamiq
