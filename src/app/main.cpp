#include "app/command_line.h"
#include "app/main_form.h"
#include "app/screen_choice.h"
#include "platform/screen.h"
#include "platform/standard_error.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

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

constexpr const char* kScreenCaption = "Экран";

QtMessageHandler qtHandler = nullptr;
const tamiq::CommandLine* commandLine = nullptr;
/// What Qt says of its platforms while it starts one, kept back until it is known to have started. Qt's
/// texts of the context are its own, and last.
struct KeptMessage {
    QtMsgType Type;
    const char* File;
    int Line;
    const char* Function;
    const char* Category;
    QString Text;
};
std::vector<KeptMessage> startingMessages;
bool starting = false;

/// Where no window can be opened, that is told in the program's words, after what the command line held
/// that the program did not take: a report option mistyped is the most likely reason why a job wanted one.
[[noreturn]] void EndWithoutScreen(const tamiq::ScreenChoice& screen)
{
    tamiq::TellComplaints(commandLine->Complaints);
    tamiq::ToStandardError(kScreenCaption, tamiq::ScreenChoiceText(screen));
    std::_Exit(tamiq::kNoScreenStatus); // Qt has begun to start, and is in no state to be undone
}

/// "QT_QPA_PLATFORM "eglfs"", or Qt's own choice.
QString PlatformText()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() ? "платформа Qt по умолчанию" : QString("QT_QPA_PLATFORM \"%1\"").arg(platform);
}

/// Qt looks into the user's runtime folder for the marker of a sandbox, and tells on standard error when
/// the user has none, as under cron. The program keeps nothing there, and a job's standard error is for
/// its own messages. A platform that Qt could not start after all ends the program in its own words.
void PassQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith("QStandardPaths: ") &&
        message.contains("runtime", Qt::CaseInsensitive))
        return;
    if (starting && type == QtFatalMsg)
        EndWithoutScreen({.Failed = PlatformText() + ": платформа не запустилась", .Opens = false});
    if (starting && QByteArray(context.category).startsWith("qt.qpa")) {
        startingMessages.push_back(
            {type, context.file, context.line, context.function, context.category, message});
        return;
    }
    qtHandler(type, context, message);
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int at = 1; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    return arguments;
}

/// A run from the command line shows nobody anything, and a job that cron starts has no display to open:
/// the program then draws offscreen, rather than end before it began. A display, or a platform named, that
/// is there is used.
void SettleScreen(bool unattended, std::optional<tamiq::XDisplay>& display)
{
    const tamiq::ScreenChoice screen = tamiq::ChooseScreen(
        {
            .Platform = qEnvironmentVariable("QT_QPA_PLATFORM"),
            .XDisplay = qEnvironmentVariable("DISPLAY"),
            .WaylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY"),
        },
        unattended,
        {
            .InstalledPlatforms = tamiq::InstalledPlatforms,
            .XDisplayAnswers = [&](const QString& name) { return display.emplace(name).Answers(); },
            .WaylandDisplayAnswers = tamiq::WaylandDisplayAnswers,
        });
    if (!screen.Opens)
        EndWithoutScreen(screen);
    if (screen.Platform)
        qputenv("QT_QPA_PLATFORM", *screen.Platform);
    if (!screen.Failed.isEmpty())
        tamiq::ToStandardError(kScreenCaption, tamiq::ScreenChoiceText(screen));
}

} // namespace

int main(int argc, char** argv)
{
    const tamiq::CommandLine line =
        tamiq::ParseCommandLine(ArgumentsOf(argc, argv), tamiq::SystemClock().Now());
    commandLine = &line;
    qtHandler = qInstallMessageHandler(PassQtMessage);
    std::optional<tamiq::XDisplay> display;
    SettleScreen(line.Mode != tamiq::AutoRunMode::None, display);

    starting = true;
    const Application application(argc, argv);
    starting = false;
    display.reset();
    // A platform without a screen, such as a frame buffer that is not there, starts all the same.
    if (!QGuiApplication::primaryScreen())
        EndWithoutScreen({.Failed = PlatformText() + ": экрана нет", .Opens = false});
    // That Qt tried a platform before the one that started is no news: the program chose them.
    for (const KeptMessage& kept : startingMessages) {
        if (QByteArray(kept.Category) == "qt.qpa.plugin")
            continue;
        qtHandler(kept.Type, QMessageLogContext(kept.File, kept.Line, kept.Function, kept.Category),
                  kept.Text);
    }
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
