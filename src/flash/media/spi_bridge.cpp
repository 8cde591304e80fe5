#include "flash/media/spi_bridge.h"

namespace tamiq {

bool NoteAdapterOpening(const sRequest& request, sAnswer& answer, const OpenStatus& status)
{
    if (status) {
        LogExchange(request, "Подключились к устройству " + request.AdapterName);
        return Succeed(answer);
    }
    LogExchange(request,
                "Ошибка при соединении с устройством " + request.AdapterName + ':' + ErrorText(status.Code));
    return Fail(answer, status.Code, status.SystemReason);
}

} // namespace tamiq
