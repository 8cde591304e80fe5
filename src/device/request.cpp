#include "device/request.h"

#include "base/action_log.h"
#include "platform/message_pump.h"

namespace tamiq {

void LogAction(const sRequest& request, const QString& stage, const QString& detail, int progress)
{
    if (request.ActionLogGrid)
        AddActionLogRow(*request.ActionLogGrid, request.Clock->Now(), stage, detail, progress);
    PumpMessages();
}

void LogExchange(const sRequest& request, QString line)
{
    if (Grid* const log = request.ExchangeLogMemo)
        log->Follow(log->AppendRow({std::move(line)}));
    PumpMessages();
}

} // namespace tamiq
