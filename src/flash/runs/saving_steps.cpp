#include "flash/runs/saving_steps.h"

namespace tamiq {

OpeningPlan SavingPlan(const RunContext& run, const QString& cancelText)
{
    return {.CancelText = cancelText,
            .LogPage = WorkPage::FileLog,
            .LogsOnlyErrors = run.Options.ShowErrorOnlyInProcess};
}

bool IdentifyMemory(RunContext& run, OpeningSteps& steps)
{
    if (!steps.Identify())
        return false;
    const FlashType type = run.Request.FlashType;
    const ErrorCode refusal = type == FlashType::None ? ErrorCode::NoCard : ErrorCode::CardTypeUnsupported;
    return (CanHoldArchives(type) && run.Request.PageCount > 0) ||
           ReportFailure(run, "Тип флэш-памяти не определен", refusal);
}

std::optional<QString> AskWhereToSave(RunContext& run, FileQuestion question)
{
    question.For = FileQuestion::Purpose::Save;
    std::optional<QString> path = run.View.ChooseFile(question);
    if (!path) {
        Fail(run.Answer, ErrorCode::Cancelled);
        LogStep(run, kSavingCancelled);
    }
    return path;
}

} // namespace tamiq
