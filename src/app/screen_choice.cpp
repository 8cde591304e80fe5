#include "app/screen_choice.h"

namespace tamiq {
namespace {

constexpr const char* kOffscreen = "offscreen";

/// "DISPLAY ":99": экран не отвечает", or none where the display is there.
std::optional<QString> DisplayFailure(const char* variable, const QString& display,
                                      const std::function<bool(const QString&)>& answers)
{
    if (display.isEmpty())
        return QString("%1 не задан").arg(variable);
    if (!answers(display))
        return QString("%1 \"%2\": экран не отвечает").arg(variable, display);
    return std::nullopt;
}

/// Asks the machine for its platforms once, and only where it matters.
class Platforms {
public:
    explicit Platforms(const ScreenProbes& probes) : probes_(probes) {}

    const QStringList& Installed()
    {
        if (!installed_)
            installed_ = probes_.InstalledPlatforms();
        return *installed_;
    }

    /// A platform that draws on a display needs that display too.
    std::optional<QString> Failure(const QString& name, const ScreenEnvironment& environment)
    {
        if (!Installed().contains(name))
            return "нет платформы " + name;
        if (name == "xcb")
            return DisplayFailure("DISPLAY", environment.XDisplay, probes_.XDisplayAnswers);
        if (name.startsWith("wayland"))
            return DisplayFailure("WAYLAND_DISPLAY", environment.WaylandDisplay,
                                  probes_.WaylandDisplayAnswers);
        return std::nullopt;
    }

private:
    const ScreenProbes& probes_;
    std::optional<QStringList> installed_;
};

/// Each platform of the list, as "xcb" of "xcb:arguments", until one opens.
QStringList NamedFailures(const ScreenEnvironment& environment, Platforms& platforms, bool& opens)
{
    QStringList failures;
    bool missing = false;
    for (const QString& each : environment.Platform.split(';', Qt::SkipEmptyParts)) {
        const QString name = each.section(':', 0, 0).toLower();
        const std::optional<QString> failure = platforms.Failure(name, environment);
        if (!failure) {
            opens = true;
            return {};
        }
        missing = missing || !platforms.Installed().contains(name);
        failures << *failure;
    }
    QString text = QString("QT_QPA_PLATFORM \"%1\": %2").arg(environment.Platform, failures.join(", "));
    if (missing)
        text += " (есть " + platforms.Installed().join(", ") + ')';
    return {text};
}

/// Qt's own choice among the displays named: a Wayland compositor where it has a plugin for one, an X
/// server.
QStringList DefaultFailures(const ScreenEnvironment& environment, const ScreenProbes& probes,
                            Platforms& platforms, bool& opens)
{
    QStringList failures;
    if (!environment.WaylandDisplay.isEmpty()) {
        std::optional<QString> failure =
            DisplayFailure("WAYLAND_DISPLAY", environment.WaylandDisplay, probes.WaylandDisplayAnswers);
        if (!failure && !platforms.Installed().contains("wayland"))
            failure =
                QString("WAYLAND_DISPLAY \"%1\": нет платформы wayland").arg(environment.WaylandDisplay);
        opens = opens || !failure;
        if (failure)
            failures << *failure;
    }
    if (!environment.XDisplay.isEmpty()) {
        const std::optional<QString> failure =
            DisplayFailure("DISPLAY", environment.XDisplay, probes.XDisplayAnswers);
        opens = opens || !failure;
        if (failure)
            failures << *failure;
    }
    return opens ? QStringList() : failures;
}

} // namespace

ScreenChoice ChooseScreen(const ScreenEnvironment& environment, bool unattended, const ScreenProbes& probes)
{
    Platforms platforms(probes);
    const bool named = !environment.XDisplay.isEmpty() || !environment.WaylandDisplay.isEmpty();
    bool opens = false;
    QStringList failures;
    if (!environment.Platform.isEmpty())
        failures = NamedFailures(environment, platforms, opens);
    else if (named)
        failures = DefaultFailures(environment, probes, platforms, opens);
    else
        failures << "DISPLAY и WAYLAND_DISPLAY не заданы";

    if (opens)
        return {};
    // As under cron, where no screen is named, nothing is amiss.
    if (unattended)
        return {.Platform = kOffscreen,
                .Failed = environment.Platform.isEmpty() && !named ? QString() : failures.join("; ")};
    return {.Failed = failures.join("; "), .Opens = false};
}

QString ScreenChoiceText(const ScreenChoice& choice)
{
    return choice.Failed + (choice.Opens ? "; окно рисуется вне экрана (offscreen)"
                                         : "; окну программы негде открыться, а без него программа выполняет "
                                           "лишь отчеты и чтение архивов, заказанные в командной строке");
}

} // namespace tamiq
