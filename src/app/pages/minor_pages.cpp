#include "app/pages/minor_pages.h"

#include "app/widgets/panel.h"

#include <QFileInfo>

namespace tamiq {

TemplatesPage::TemplatesPage(Dialogs& dialogs) : dialogs_(dialogs)
{
    const QString filter = "Все файлы (*)";
    Templates = {{
        {"PeriodReport800ExtFile", new PathEdit("txKX800PeriodReport", dialogs, filter)},
        {"PeriodReport400ExtFile", new PathEdit("txKX400PeriodReport", dialogs, filter)},
        {"HoursReport400ExtFile", new PathEdit("tx3P400HoursReport", dialogs, filter)},
    }};
    FillPage(*this, {MakePanel("Шаблоны отчетов", {WideField("Посуточный, серия 800", Templates[0].Edit),
                                                   WideField("Посуточный, серия 400", Templates[1].Edit),
                                                   WideField("Почасовой, серия 400", Templates[2].Edit)})});
    for (Template& each : Templates)
        connect(each.Edit, &PathEdit::Picked, this, [this, &each] { TemplateChange(each); });
}

void TemplatesPage::TemplateChange(Template& changed)
{
    if (QFileInfo(changed.Edit->text()).isFile())
        changed.Path = changed.Edit->text();
    else
        dialogs_.ShowMessage(MessageIcon::Error, "Файл не существует", "Выберите существующий файл!");
}

FtpPage::FtpPage(Dialogs& dialogs)
    : txFTPConnectOptionsFile(new PathEdit("txFTPConnectOptionsFile", dialogs,
                                           "Файл с настройками подключения к FTP-серверу (*.vzt)"))
{
    // The password of an options file goes to no server but the one that the file names.
    txFTPServer->setReadOnly(true);
    SetPlainHint(*txFTPServer, "Берется из файла настроек при удачном подключении");
    FillPage(*this, {MakePanel("FTP", {WideField("FTP-сервер", txFTPServer),
                                       WideField("Настройки подключения к FTP", txFTPConnectOptionsFile),
                                       btAccessToFTP})});
}

HelpPage::HelpPage()
{
    FillPage(*this, {MakePanel("Справка", {btAboutProgram})});
}

} // namespace tamiq
