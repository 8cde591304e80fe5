#pragma once

#include "app/widgets/controls.h"
#include "app/widgets/path_edit.h"

#include <array>

namespace tamiq {

/// "Шаблоны". Its tab is hidden: the paths are kept in the settings file, but no template is ever loaded.
class TemplatesPage : public QWidget {
public:
    struct Template {
        const char* Key;
        PathEdit* Edit;
        QString Path;
    };

    explicit TemplatesPage(Dialogs& dialogs);

    std::array<Template, 3> Templates;

    /// Takes the path from the edit, or says that there is no such file.
    void TemplateChange(Template& changed);

private:
    Dialogs& dialogs_;
};

/// "FTP"
class FtpPage : public QWidget {
public:
    explicit FtpPage(Dialogs& dialogs);

    QLineEdit* const txFTPServer = MakeEdit("txFTPServer");
    PathEdit* const txFTPConnectOptionsFile;
    QPushButton* const btAccessToFTP = MakeButton("btAccessToFTP", "Проверить подключение");
};

/// " ? "
class HelpPage : public QWidget {
public:
    HelpPage();

    QPushButton* const btAboutProgram = MakeButton("btAboutProgram", "О программе");
};

} // namespace tamiq
