#include "app/test_window.h"
#include "net/servers.h"

#include <QPlainTextEdit>
#include <QProgressBar>

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct UpdatedWindow : TestWindow {
    UpdatedWindow(const UpdateServer& server, const QString& address, const QByteArray& moreSettings = {})
    {
        TrustedCertificates = server.Certificates();
        WriteFile("Tamiq", "old program");
        WriteSettings("[MainOptions]\nUpdateInfoURL=" + address.toUtf8() + '\n' + moreSettings);
    }
};

TEST(Network, AnUpdateAcceptedAtStartUpIsInstalledAndClosesTheProgram)
{
    const UpdateServer server;
    UpdatedWindow window(server, server.Publish("99.1"));
    window.Dialogs.OnModal = [&](QDialog&) {
        EXPECT_TRUE(window.Find<QLabel>("lbVersions").text().contains("99.1"));
        EXPECT_EQ(window.Find<QPlainTextEdit>("mmChanges").toPlainText(), "<b>Новое</b>");
        return true;
    };
    window.Start();

    EXPECT_TRUE(ContentOf(window.Path("Tamiq")) == server.Program);
    EXPECT_EQ(ContentOf(window.Path("Morkan.dll")), server.Library);
    EXPECT_FALSE(window.Form().isVisible());
    EXPECT_TRUE(window.Settings().Read("FormPositions", "MainFormLeft"));
}

TEST(Network, OnlyTheButtonSaysThatTheProgramIsUpToDate)
{
    const UpdateServer server;
    UpdatedWindow window(server, server.Publish("0.1"));
    window.Start();
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());

    window.Click("btCheckUpdate");
    EXPECT_THAT(window.Dialogs.Messages,
                ElementsAre("Обновление программы: У Вас на данный момент самая последняя версия!"));
    EXPECT_TRUE(window.Form().isVisible());
}

TEST(Network, TheUpdateWindowShowsADownloadAndCancelsIt)
{
    const UpdateServer server;
    UpdatedWindow window(server, server.Publish("99.1", "../stalled/program"), "CheckUpdateProgram=0\n");
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const auto& bar = window.Find<QProgressBar>("pbDownload");
        if (bar.isVisible() && bar.value() == 50)
            window.Click("btUpdateCancel");
    });
    window.Dialogs.OnModal = [&](QDialog&) {
        user.start(0);
        return true;
    };
    window.Start();
    EXPECT_FALSE(user.isActive());

    window.Click("btCheckUpdate");
    EXPECT_TRUE(user.isActive());
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    EXPECT_EQ(ContentOf(window.Path("Tamiq")), "old program");
    EXPECT_TRUE(window.Form().isVisible());
}

TEST(Network, TheFtpUserIsSavedAfterASuccessAndThePasswordNever)
{
    const FtpServer server;
    const std::pair<QString, QString> cases[] = {{server.Account(), "meters;north"},
                                                 {server.Account("p@ss"), ""}};
    for (const auto& [account, user] : cases) {
        TestWindow window;
        SaveOptionsFile(window.Path("TamiqConfig.vzt"), account);
        window.Start();
        window.Click("btAccessToFTP");
        EXPECT_EQ(window.FrontPage(), WorkPage::AddActionLog);
        window.Form().close();

        EXPECT_EQ(window.Settings().Read("MainOptions", "FTP-Login"), user);
        EXPECT_FALSE(ContentOf(window.Path("Tamiq.INI")).contains("p@ss"));
    }
}

} // namespace
} // namespace tamiq::test
