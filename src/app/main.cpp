#include "app/main_form.h"

#include <QApplication>
#include <QStandardPaths>

namespace {

/// Shows an exception that escapes an event handler, and carries on.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            tamiq::DesktopDialogs().ShowMessage(tamiq::MessageIcon::Error, applicationName(), error.what());
            return true;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const Application application(argc, argv);
    tamiq::SetUpApplicationLook();

    tamiq::TMainForm window({
        .ProgramPath = QApplication::applicationFilePath(),
        .Arguments = QApplication::arguments().mid(1),
        .ConfigFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tamiq",
        .Password = qEnvironmentVariable("TAMIQ_PASSWORD", "0000"),
        .Clock = tamiq::SystemClock(),
        .Dialogs = tamiq::DesktopDialogs(),
        .Wiring = tamiq::SystemWiring(),
        .Terminate = [] { QApplication::exit(); },
    });
    if (!window.FormCreate())
        return EXIT_FAILURE;
    window.show();
    return QApplication::exec();
}
