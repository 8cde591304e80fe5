#include "app/command_line.h"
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

QtMessageHandler qtHandler = nullptr;

/// Qt looks into the user's runtime folder for the marker of a sandbox, and tells on standard error when
/// the user has none, as under cron. The program keeps nothing there, and a job's standard error is for
/// its own messages.
void PassQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith("QStandardPaths: ") &&
        message.contains("runtime", Qt::CaseInsensitive))
        return;
    qtHandler(type, context, message);
}

/// A run from the command line shows nobody anything, and a job that cron starts has no display to open: the
/// program then draws offscreen, rather than end before it began. A display, or a platform named, is used.
void DrawOffscreenWithoutDisplay(int argc, char** argv)
{
    for (const char* const variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return;
    }
    QStringList arguments;
    for (int at = 1; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    if (tamiq::ParseCommandLine(arguments, tamiq::SystemClock().Now()).Mode != tamiq::AutoRunMode::None)
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    DrawOffscreenWithoutDisplay(argc, argv);
    qtHandler = qInstallMessageHandler(PassQtMessage);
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
