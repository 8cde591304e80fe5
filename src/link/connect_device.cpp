#include "link/connect_device.h"

#include "base/action_log.h"
#include "flash/media/com_adapter.h"
#include "flash/media/usb_adapter.h"
#include "platform/system_reason.h"

namespace tamiq {
namespace {

/// A line that was kept open serves only the meter for which it was opened.
bool ReachesSameMeter(const ComPortSettings& open, const ComPortSettings& wanted)
{
    return open.PortNumber == wanted.PortNumber && open.Ports == wanted.Ports &&
           open.BaudRate == wanted.BaudRate && open.PhoneNumber == wanted.PhoneNumber;
}

bool ConnectSerial(sRequest& request, sAnswer& answer)
{
    const QString port = QString::number(request.ComPortNumber);
    const ComPortSettings settings = ComPortSettingsOf(request);
    if (request.Port.IsOpen() && ReachesSameMeter(request.Port.Settings(), settings)) {
        LogExchange(request, "Соединение уже было установлено");
        if (!request.Port.SetTimeouts(request.Timeout))
            LogAction(request, "Ошибка при установке новых таймаутов для работы с COM-портом № " + port, {},
                      kNoProgress);
        return Succeed(answer);
    }

    if (const OpenStatus status = request.Port.Open(settings, request.Wiring, *request.Clock); !status) {
        LogAction(request, "Ошибка при открытии COM-порта № " + port,
                  WithReason(ErrorText(status.Code), status.SystemReason), kNoProgress);
        return Fail(answer, status.Code, status.SystemReason);
    }
    LogExchange(request, "Открыт COM-порт № " + port);
    if (!request.PhoneNumber.isEmpty())
        LogExchange(request, "Дозвонились по тел. № " + request.PhoneNumber);
    return Succeed(answer);
}

bool ConnectTcp(sRequest& request, sAnswer& answer)
{
    TcpClient& client = request.TcpClient;
    const bool direct = IsTcpDirectLink(request.ConnectionCode);
    const bool viaHub = direct && !request.NotifierImei.isEmpty();
    const QString notifier = viaHub ? request.NotifierImei + ':' + request.NotifierSerial : QString();

    const bool reusable =
        direct && client.Endpoint() == request.Gateway && request.ConnectedNotifier == notifier;
    if (!reusable || !client.Connected()) {
        if (const OpenStatus status =
                client.Connect(request.Gateway, *request.Wiring, request.ConnectionTimeWait);
            !status)
            return Fail(answer, status.Code, status.SystemReason);
        if (!client.Connected())
            return Fail(answer, ErrorCode::GatewayNotConnected);
        request.ConnectedNotifier = notifier;
    }
    request.TransactionId = 1;

    if (!viaHub)
        return Succeed(answer);
    return HubLogin(request, answer) &&
           (HubReadStatus(request, answer) || answer.ErrorCode == ErrorCode::NotifierOffline);
}

} // namespace

ComPortSettings ComPortSettingsOf(const sRequest& request)
{
    return {.PortNumber = request.ComPortNumber,
            .Ports = request.Ports,
            .BaudRate = request.BaudRate,
            .Timeout = request.Timeout,
            .PhoneNumber = request.PhoneNumber,
            .DialType = request.DialType,
            .ConnectionTimeWait = request.ConnectionTimeWait,
            .GreetingWait = request.GreetingWait,
            .PortNoWaitTXEmpty = request.PortNoWaitTXEmpty};
}

bool ConnectDevice(sRequest& request, sAnswer& answer)
{
    const ConnectionCode code = request.ConnectionCode;
    if (IsImageFile(code) || IsDumpFile(code)) {
        LogExchange(request, "Файл " + request.SourceFileName + " открыт для чтения");
        return Succeed(answer);
    }
    if (IsCardAdapter(code))
        return IsUsbAdapter(code) ? UsbAdapterConnect(request, answer) : ComAdapterConnect(request, answer);
    return IsTcpLink(code) ? ConnectTcp(request, answer) : ConnectSerial(request, answer);
}

} // namespace tamiq
