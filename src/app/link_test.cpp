#include "app/link_test.h"

#include "link/connect_device.h"

namespace tamiq {

bool TestLink(Job& job)
{
    constexpr int kHalfDone = 50;
    RunContext& run = job.Run;
    LogStep(run, "Устанавливаем соединение", kStepBegun);
    if (!ConnectDevice(run.Request, run.Answer))
        return ReportFailure(run, "Соединение НЕ установлено");

    const bool notifierOffline = run.Answer.ErrorCode == ErrorCode::NotifierOffline;
    if (notifierOffline) {
        if (Ask(run, "Внимание!",
                "Извещатель не подключен к серверу.\n"
                "Проверять подключение извещателя раз в 10 секунд?"))
            job.Window.Ui.Connect->TimerCheckNotifierConnect->start();
        LogStep(run, "Извещатель не подключен к серверу", kHalfDone);
    }
    job.Window.Ui.Connect->MarkConnected(run.Request.ConnectionCode, !notifierOffline);
    LogStep(run, "Соединение установлено", kStepDone);
    return true;
}

void HangUpLink(Workbench& window)
{
    HangUp(window.State.Request);
    window.Ui.Connect->MarkDisconnected();
}

bool WatchNotifier(Workbench& window)
{
    sRequest& request = window.State.Request;
    if (!IsTcpDirectLink(request.ConnectionCode) || window.Ui.Connect->txNotifierIMEI->text().isEmpty() ||
        !request.TcpClient.Connected())
        return false;

    // An answer of its own: the window's still holds the meter that is on show.
    sAnswer answer;
    if (!Guarded(answer, ErrorCode::Unexpected, [&] { return HubReadStatus(request, answer); }))
        return true;

    window.Env.Dialogs.ShowMessage(MessageIcon::Information, "Внимание!",
                                   "Извещатель подключился к серверу.");
    LogAction(request, "Извещатель подключен к серверу", {}, kStepDone);
    window.Ui.Connect->MarkConnected(request.ConnectionCode, true);
    return false;
}

} // namespace tamiq
