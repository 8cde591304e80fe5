#include "service/search.h"

#include "devicedata/open_device.h"
#include "flash/media/com_adapter.h"
#include "link/identify_device.h"
#include "link/transaction.h"
#include "platform/message_pump.h"
#include "service/port_operation.h"

#include <cmath>

namespace tamiq {
namespace {

constexpr int kLastPort = 256;
constexpr int kLastAddress = 254;

/// Closes the port when the user has asked to stop.
bool SearchCancelled(RunContext& run)
{
    if (!run.View.CancelRequested())
        return false;
    ClosePort(run);
    return Cancelled(run, "Процесс определения адреса прерван!");
}

void LogError(RunContext& run)
{
    const sAnswer& answer = run.Answer;
    LogStep(run, ErrorCaption(answer.ErrorCode), kStepDone, ErrorText(answer.ErrorCode, answer.SubCode));
}

void LogRecorder(RunContext& run, int address)
{
    const sAnswer& answer = run.Answer;
    LogStep(run, "Определен адрес прибора", kStepDone,
            QString("Адрес прибора: %1; COM-порт № %2").arg(address).arg(run.Request.ComPortNumber));
    LogStep(run, "Определен тип установленной в регистраторе флэш-памяти", kStepDone,
            QString("Тип регистратора: ВД-%1; Прошивка: %2; %3")
                .arg(answer.RecorderModel)
                .arg(answer.Firmware.Number())
                .arg(MemoryText(answer)));
}

void LogNoRecorder(RunContext& run, int address)
{
    constexpr int kHalfFound = 50;
    const sAnswer& answer = run.Answer;
    if (RefusedWith(run.Request, answer, kIllegalDataAddress) ||
        RefusedWith(run.Request, answer, kIllegalDataValue)) {
        LogStep(run, "Возможно определен адрес прибора", kHalfFound,
                QString("Возможно, адрес прибора = %1, но неверно указан пароль").arg(address));
    } else {
        LogError(run);
    }
}

bool AskAddress(RunContext& run, int address)
{
    const auto progress = static_cast<int>(std::lround(100.0 * address / (kLastAddress + 1)));
    LogStep(run, QString("Попытка опроса прибора с адресом %1").arg(address), progress);
    run.Request.DeviceAddress = static_cast<std::uint8_t>(address);
    run.Request.PPNumber = 1;
    run.Request.RetryCount = 1;

    const bool answered = ReadIdent(run.Request, run.Answer);
    if (answered)
        LogRecorder(run, address);
    else
        LogNoRecorder(run, address);
    return answered;
}

/// Adds the recorders on the request's port to `found`. False when the whole search is to end.
bool SearchPort(RunContext& run, const AddressSearch& search, int& found)
{
    if (!ConnectToPort(run))
        return ReportNoConnection(run);
    LogStep(run, "Соединение по порту установлено", kStepDone);

    for (int address = 1; address <= kLastAddress; ++address) {
        if (SearchCancelled(run))
            return false;
        if (!AskAddress(run, address))
            continue;
        ++found;
        search.Found(address);
        if (!Ask(run, "Продолжаем?", "Продолжить поиск на этом же порту?"))
            break;
    }
    return true;
}

bool SearchPortsOnward(RunContext& run, const AddressSearch& search, int& found)
{
    for (int port = run.Request.ComPortNumber; port <= kLastPort; ++port) {
        PumpMessages();
        if (!ProbePort(run.Request, port))
            continue;
        if (!SearchPort(run, search, found))
            return false;
        ClosePort(run);
    }
    return true;
}

/// False when the whole search is to end.
bool ConnectToAdapterPort(RunContext& run)
{
    if (!ConnectToPort(run)) {
        ClosePort(run);
        return ReportNoConnection(run);
    }
    LogStep(run, "Соединение по порту установлено", kStepDone);
    return !SearchCancelled(run);
}

/// Only the adapters that need no pauses count.
bool AskAdapter(RunContext& run, int port)
{
    LogStep(run, QString("Попытка опроса COM-порта %1").arg(port),
            static_cast<int>(std::lround(100.0 * port / kLastPort)));
    const ProbeResult result = ComAdapterProbe(run.Request, run.Answer);
    if (result == ProbeResult::NotSent)
        LogError(run);
    return result == ProbeResult::Answered && run.Request.FastAdapter;
}

void LogAdapter(RunContext& run, int port)
{
    const QString connected = QString("Адапетр USB-флэш подключен к COM-порту № %1").arg(port);
    LogStep(run, connected, kStepDone);
    if (ComAdapterIdentify(run.Request, run.Answer))
        LogStep(run, connected, kStepDone, MemoryText(run.Answer));
    else
        LogStep(run, "К адаптеру USB флэш-носитель не подключен", kStepDone);
}

} // namespace

bool SearchDeviceAddress(RunContext& run, const AddressSearch& search)
{
    BeginPortOperation(run);
    int found = 0;
    if (!(search.AlsoDetectCOMPortNumber ? SearchPortsOnward(run, search, found)
                                         : SearchPort(run, search, found)))
        return false;

    ClosePort(run);
    LogStep(run, "Процесс определения адреса прибора завершен", kStepDone,
            found > 0 ? QString("Найдено приборов: %1").arg(found) : "Приборов не обнаружено.");
    return Succeed(run.Answer);
}

bool SearchUsbFlashAdapter(RunContext& run, const std::function<void(int port)>& found)
{
    BeginPortOperation(run);
    run.Request.RetryCount = 1;
    int count = 0;
    bool goesOn = true;
    for (int port = 1; port <= kLastPort && goesOn; ++port) {
        PumpMessages();
        if (!ProbePort(run.Request, port))
            continue;
        if (!ConnectToAdapterPort(run))
            return false;
        if (AskAdapter(run, port)) {
            ++count;
            found(port);
            LogAdapter(run, port);
            goesOn = Ask(run, "Продолжаем?", "Продолжить поиск на других портах?");
        }
        ClosePort(run);
    }
    LogStep(run, "Процесс определения COM-порта завершен", kStepDone,
            count > 0 ? QString("Найдено адаптеров USB-флэш: %1").arg(count)
                      : "Подключенных адаптеров USB-флэш не обнаружено.");
    return Succeed(run.Answer);
}

} // namespace tamiq
