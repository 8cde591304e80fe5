#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace tamiq {

/// What the environment says of the screen: `QT_QPA_PLATFORM`, `DISPLAY` and `WAYLAND_DISPLAY`.
struct ScreenEnvironment {
    QString Platform;
    QString XDisplay;
    QString WaylandDisplay;
};

/// What the machine answers when asked. See platform/screen.h.
struct ScreenProbes {
    std::function<QStringList()> InstalledPlatforms;
    std::function<bool(const QString&)> XDisplayAnswers;
    std::function<bool(const QString&)> WaylandDisplayAnswers;
};

/// How the window is to be opened.
struct ScreenChoice {
    /// What `QT_QPA_PLATFORM` is to say before Qt starts; none leaves it as it is.
    std::optional<QByteArray> Platform;
    /// What was tried and failed, as "DISPLAY ":99": экран не отвечает"; empty where nothing was.
    QString Failed;
    /// False where no window can be opened at all, and no run may go on without one.
    bool Opens = true;
};

/// An unattended run that has no screen to open draws offscreen; one at the window then ends before it
/// began. Where the environment asks for a screen that is there, Qt chooses as it would.
ScreenChoice ChooseScreen(const ScreenEnvironment& environment, bool unattended, const ScreenProbes& probes);

/// The line of standard error that tells `choice.Failed` and what the program does instead.
QString ScreenChoiceText(const ScreenChoice& choice);

/// The program's status where its window cannot be opened.
inline constexpr int kNoScreenStatus = 3;

} // namespace tamiq
