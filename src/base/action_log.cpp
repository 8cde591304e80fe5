#include "base/action_log.h"

namespace tamiq {

void SetupActionLog(Grid& log)
{
    log.Reset({{"Дата/время", 164}, {"Этап", 229}, {"%", 72}, {"Лог", 140}});
}

void AddActionLogRow(Grid& log, DateTime now, const QString& stage, const QString& detail, int progress)
{
    const bool hasProgress = progress >= kStepBegun && progress <= kStepDone;
    log.Follow(
        log.AppendRow({FormatDateTime(now), stage, hasProgress ? QString::number(progress) : "", detail}));
}

} // namespace tamiq
