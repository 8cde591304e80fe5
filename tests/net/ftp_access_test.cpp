#include "net/ftp_access.h"

#include "net/servers.h"
#include "support/test_run.h"

#include <QTimer>

namespace tamiq::test {
namespace {

using testing::ElementsAre;

struct FtpRun : TestRun {
    QTemporaryDir Folder;

    std::optional<FtpLogin> With(const QString& options)
    {
        auto login = TestFtpAccess(Context, SaveOptionsFile(Folder.filePath("TamiqConfig.vzt"), options));
        const QStringList shown = Stages() + ColumnOf(ActionLog, kLogDetail) + View.Messages;
        EXPECT_FALSE(shown.join("").contains("p@ss"));
        EXPECT_EQ(ExchangeLog.RowCount(), 0);
        return login;
    }
};

TEST(FtpAccess, LogsInWithTheAccountOfTheOptionsFile)
{
    const FtpServer server;
    for (const QString tail : {"", ";Timeout=5", "\r\nDELE something"}) {
        FtpRun run;
        const auto login = run.With(server.Account() + tail);
        ASSERT_TRUE(login) << run.View.Messages.join("").toStdString();
        EXPECT_EQ(login->Server, "127.0.0.1");
        EXPECT_EQ(login->User, "meters;north");
        EXPECT_EQ(run.Stages().last(), "Подключение к FTP-серверу установлено");
    }
}

TEST(FtpAccess, SaysWhyThereIsNoConnection)
{
    FtpRun run;
    const QString account = [&] {
        const FtpServer server;
        EXPECT_FALSE(run.With(server.Account("p@ss-wrong")));
        EXPECT_FALSE(run.With(server.Account().replace("127.0.0.1", "someone@127.0.0.1")));
        return server.Account();
    }();
    EXPECT_FALSE(run.With(account));

    const QString caption = "Подключение к FTP-серверу НЕ установлено: ";
    EXPECT_THAT(run.View.Messages, ElementsAre(caption + "Сервер не принял имя пользователя или пароль",
                                               caption + "Неверный адрес сервера",
                                               caption + "Не удалось соединиться с сервером"));
}

TEST(FtpAccess, NamesWhatTheOptionsFileLacks)
{
    const std::pair<QString, int> texts[] = {
        {"Source=127.0.0.1;Port=21;ID=u;Password=p@ss", -141},
        {"Data Source=;Port=21;ID=u;Password=p@ss", -141},
        {"Data Source=127.0.0.1;ID=u;Password=p@ss", -142},
        {"Data Source=127.0.0.1;Port=ftp;ID=u;Password=p@ss", -142},
        {"Data Source=127.0.0.1;Port=65536;ID=u;Password=p@ss", -142},
        {"Data Source=127.0.0.1;Port=21;Password=p@ss", -143},
        {"Data Source=127.0.0.1;Port=21;ID=;Password=p@ss", -143},
        {"Data Source=127.0.0.1;Port=21;ID=u;Pass=p@ss", -144},
    };
    for (const auto& [text, code] : texts) {
        FtpRun run;
        EXPECT_FALSE(run.With(text));
        EXPECT_TRUE(run.View.Messages.value(0).startsWith(QString("Ошибка № %1:").arg(code)))
            << text.toStdString();
    }

    FtpRun run;
    EXPECT_FALSE(TestFtpAccess(run.Context, run.Folder.filePath("absent.vzt")));
    EXPECT_EQ(static_cast<int>(run.Answer.ErrorCode), -803);
}

TEST(FtpAccess, TheWaitForAMuteServerCanBeCancelled)
{
    const FtpServer server;
    FtpRun run;
    QTimer click;
    click.setSingleShot(true);
    click.start(100);
    run.View.Cancels = [&] { return !click.isActive(); };

    EXPECT_FALSE(run.With(server.Account("p@ss", FtpServer::Mute)));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_TRUE(run.View.Messages.isEmpty());
}

} // namespace
} // namespace tamiq::test
