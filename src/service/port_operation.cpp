#include "service/port_operation.h"

#include "link/connect_device.h"

namespace tamiq {

void BeginPortOperation(RunContext& run)
{
    BeginRun(run, WorkPage::AddActionLog);
    run.View.ShowPage(WorkPage::AddActionLog);
    run.View.ShowTab(WorkPage::ExchangeLog);
    run.View.ShowTab(WorkPage::Progress);
    run.View.SetProgress(0);
}

bool ConnectToPort(RunContext& run)
{
    LogStep(run, QString("Устанавливаем соединение по порту %1").arg(run.Request.ComPortNumber), kStepBegun);
    return ConnectDevice(run.Request, run.Answer);
}

bool ReportNoConnection(RunContext& run)
{
    return ReportFailure(run, "Соединение НЕ установлено");
}

bool ProbePort(sRequest& request, int portNumber)
{
    request.ComPortNumber = portNumber;
    ComPortSettings settings = ComPortSettingsOf(request);
    settings.PhoneNumber.clear();
    settings.GreetingWait = {};
    const OpenStatus status = request.Port.Open(settings, request.Wiring, *request.Clock);
    request.Port.Close();
    return status.Code != ErrorCode::ComOpenFailed;
}

void ClosePort(RunContext& run)
{
    LogStep(run, QString("Закрываем порт %1").arg(run.Request.ComPortNumber), kStepDone);
    run.Request.Port.Close();
}

} // namespace tamiq
