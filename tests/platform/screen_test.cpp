#include "platform/screen.h"

#include "support/virtual_display.h"

#include <QLocalServer>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace tamiq::test {
namespace {

TEST(Screen, IsAskedOfTheMachineBeforeQtTriesIt)
{
    // The packages that the program needs bring both.
    EXPECT_THAT(InstalledPlatforms(), testing::IsSupersetOf({"offscreen", "xcb"}));

    const VirtualDisplay display;
    if (!display.Name().isEmpty()) {
        EXPECT_TRUE(XDisplay(display.Name()).Answers());
    }
    EXPECT_FALSE(XDisplay(":65000").Answers());
    EXPECT_FALSE(XDisplay("").Answers()) << "not the environment's";

    const QTemporaryDir runtime;
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QScopeGuard restore([&] { qputenv("XDG_RUNTIME_DIR", ownRuntime); });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_FALSE(WaylandDisplayAnswers("wayland-9"));
    QLocalServer compositor;
    ASSERT_TRUE(compositor.listen(runtime.filePath("wayland-9")));
    EXPECT_TRUE(WaylandDisplayAnswers("wayland-9"));
    EXPECT_TRUE(WaylandDisplayAnswers(runtime.filePath("wayland-9")));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(WaylandDisplayAnswers("wayland-9"));
}

} // namespace
} // namespace tamiq::test
