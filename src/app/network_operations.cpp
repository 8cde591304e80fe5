#include "app/network_operations.h"

#include "app/dialogs/self_update_form.h"
#include "app/viscosity_library.h"
#include "base/version.h"
#include "net/ftp_access.h"

#include <QScopeGuard>

namespace tamiq {
namespace {

bool Update(Job& job, bool showUpToDate)
{
    const Environment& environment = job.Window.Env;
    QWidget* const mainWindow = job.Window.Ui.window();
    const UpdateCheck check{.LocalVersion = ProgramVersion(),
                            .UpdateInfoURL = job.Window.State.Settings.UpdateInfoURL,
                            .ProgramPath = environment.ProgramPath,
                            .LibraryPath = environment.BesideProgram(kViscosityLibraryName),
                            .TrustedCertificates = environment.TrustedCertificates,
                            .ShowUpToDate = showUpToDate};
    TfrmSelfUpdate frmSelfUpdate(environment.Dialogs, job.Run.View, mainWindow);
    if (!CheckForUpdate(frmSelfUpdate, check))
        return false;
    mainWindow->close();
    return true;
}

} // namespace

bool CheckUpdateAtStartUp(Job& job)
{
    return Update(job, false);
}

bool btCheckUpdateClick(Job& job)
{
    QPushButton& button = *job.Window.Ui.Options->btCheckUpdate;
    button.setDown(true);
    const QScopeGuard release([&] { button.setDown(false); });
    return Update(job, true);
}

bool btAccessToFTPClick(Job& job)
{
    const FtpPage& page = *job.Window.Ui.Ftp;
    const auto login = TestFtpAccess(job.Run, page.txFTPConnectOptionsFile->text());
    if (login) {
        page.txFTPServer->setText(login->Server);
        job.Window.State.Settings.FtpLogin = login->User;
    }
    return login.has_value();
}

} // namespace tamiq
