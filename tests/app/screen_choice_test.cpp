#include "app/screen_choice.h"

namespace tamiq {
namespace {

TEST(ScreenChoice, DrawsAJobOffscreenWhereNoScreenOpensAndEndsAWindowThatHasNone)
{
    struct Case {
        ScreenEnvironment Environment;
        bool Unattended;
        ScreenChoice Expected;
    };
    const QString none = "DISPLAY и WAYLAND_DISPLAY не заданы";
    const QString silentX = "DISPLAY \":99\": экран не отвечает";
    const QString typo =
        "QT_QPA_PLATFORM \"offscren\": нет платформы offscren (есть minimal, offscreen, xcb)";
    // clang-format off
    const Case cases[] = {
        {{}, true, {.Platform = "offscreen"}},
        {{}, false, {.Failed = none, .Opens = false}},
        {{.XDisplay = ":0"}, false, {}},
        {{.XDisplay = ":99"}, true, {.Platform = "offscreen", .Failed = silentX}},
        {{.XDisplay = ":99"}, false, {.Failed = silentX, .Opens = false}},
        {{.XDisplay = ":0", .WaylandDisplay = "wayland-5"}, false, {}},
        {{.WaylandDisplay = "wayland-5"}, true,
         {.Platform = "offscreen", .Failed = "WAYLAND_DISPLAY \"wayland-5\": экран не отвечает"}},
        {{.WaylandDisplay = "wayland-0"}, false,
         {.Failed = "WAYLAND_DISPLAY \"wayland-0\": нет платформы wayland", .Opens = false}},
        {{.Platform = "offscren"}, true, {.Platform = "offscreen", .Failed = typo}},
        {{.Platform = "offscren", .XDisplay = ":0"}, false, {.Failed = typo, .Opens = false}},
        {{.Platform = "xcb", .XDisplay = ":99"}, false,
         {.Failed = "QT_QPA_PLATFORM \"xcb\": DISPLAY \":99\": экран не отвечает", .Opens = false}},
        {{.Platform = "wayland;xcb"}, true,
         {.Platform = "offscreen",
          .Failed = "QT_QPA_PLATFORM \"wayland;xcb\": нет платформы wayland, DISPLAY не задан (есть minimal, "
                    "offscreen, xcb)"}},
        {{.Platform = "wayland;XCB:nograb", .XDisplay = ":0"}, true, {}},
        {{.Platform = "offscreen"}, false, {}},
        {{.Platform = "minimal", .XDisplay = ":99"}, false, {}},
    };
    // clang-format on
    for (const Case& each : cases) {
        const ScreenEnvironment& environment = each.Environment;
        SCOPED_TRACE((environment.Platform + '|' + environment.XDisplay + '|' + environment.WaylandDisplay)
                         .toStdString());
        int platformsAsked = 0;
        const ScreenChoice choice = ChooseScreen(
            environment, each.Unattended,
            {.InstalledPlatforms =
                 [&] {
                     ++platformsAsked;
                     return QStringList{"minimal", "offscreen", "xcb"};
                 },
             .XDisplayAnswers = [](const QString& display) { return display == ":0"; },
             .WaylandDisplayAnswers = [](const QString& display) { return display == "wayland-0"; }});
        EXPECT_EQ(choice.Platform, each.Expected.Platform);
        EXPECT_EQ(choice.Failed, each.Expected.Failed);
        EXPECT_EQ(choice.Opens, each.Expected.Opens);
        // Reading the plugins is not for every start of the window.
        EXPECT_LE(platformsAsked,
                  environment.Platform.isEmpty() && environment.WaylandDisplay != "wayland-0" ? 0 : 1);
    }

    EXPECT_EQ(ScreenChoiceText({.Platform = "offscreen", .Failed = silentX}),
              silentX + "; окно рисуется вне экрана (offscreen)");
    EXPECT_EQ(ScreenChoiceText({.Failed = none, .Opens = false}),
              none + "; окну программы негде открыться, а без него программа выполняет лишь отчеты и чтение "
                     "архивов, заказанные в командной строке");
}

} // namespace
} // namespace tamiq
