#include "net/self_update.h"

#include "net/servers.h"

#include <QDir>
#include <QTimer>

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum UpdateServer::Site;

/// An installed program, and its user.
struct Installation : UpdateView {
    QTemporaryDir Folder;
    UpdateCheck Check;
    bool Agrees = true;
    bool Cancels = false;
    std::function<void(int)> OnProgress = [](int) {};
    std::vector<UpdateOffer> Offers;
    QStringList Warnings;
    QStringList News;

    explicit Installation(const UpdateServer& server)
        : Check{.LocalVersion = "0.5.3.15",
                .ProgramPath = Folder.filePath("Tamiq"),
                .LibraryPath = Folder.filePath("Morkan.dll"),
                .TrustedCertificates = server.Certificates()}
    {
        PutFile(Check.ProgramPath, "old program");
        PutFile(Check.LibraryPath, "old library");
        QFile::setPermissions(Check.ProgramPath, QFile::ReadOwner | QFile::ExeOwner);
    }

    bool UpdateFrom(const QString& address)
    {
        Check.UpdateInfoURL = address;
        return CheckForUpdate(*this, Check);
    }

    void ExpectFiles(const QByteArray& program, const QByteArray& library) const
    {
        EXPECT_TRUE(ContentOf(Check.ProgramPath) == program);
        EXPECT_TRUE(ContentOf(Check.LibraryPath) == library);
        EXPECT_TRUE(QFile::permissions(Check.ProgramPath) & QFile::ExeOwner);
        EXPECT_FALSE(QFile::permissions(Check.LibraryPath) & QFile::ExeOwner);
        EXPECT_THAT(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
                    ElementsAre("Morkan.dll", "Tamiq"));
    }

    void ExpectUntouched() const { ExpectFiles("old program", "old library"); }

    void ShowProgress(const QString&, int percent) override { OnProgress(percent); }
    bool CancelRequested() const override { return Cancels; }

    bool Offer(const UpdateOffer& offer) override
    {
        Offers.push_back(offer);
        return Agrees;
    }

    void ShowOutcome(MessageIcon icon, const QString& text) override
    {
        (icon == MessageIcon::Warning ? Warnings : News) << text;
    }
};

TEST(SelfUpdate, InstallsBothFilesUnderTheirOwnNames)
{
    const UpdateServer server;
    Installation here(server);
    const QString moved = server.Address("redirect/" + server.Address("chunked/library"));

    EXPECT_TRUE(here.UpdateFrom(server.Publish("0.5.10.1", "program", moved)));
    here.ExpectFiles(server.Program, server.Library);
    ASSERT_EQ(here.Offers.size(), 1u);
    EXPECT_EQ(here.Offers[0].NewVersion, "0.5.10.1");
    EXPECT_EQ(here.Offers[0].Changes, "<b>Новое</b>");
    EXPECT_THAT(here.Warnings, IsEmpty());
}

TEST(SelfUpdate, OffersOnlyANumericallyNewerVersionAndTakesNoForAnAnswer)
{
    const UpdateServer server;
    const std::pair<QString, bool> versions[] = {{"0.5.3.100", true},  {"0.10", true},
                                                 {"0.5.3.15.1", true}, {"0.5.3.15", false},
                                                 {"0.5.3.9", false},   {"0.05.3.15.0", false}};
    for (const auto& [version, newer] : versions) {
        for (const bool asked : {false, true}) {
            SCOPED_TRACE(version.toStdString());
            Installation here(server);
            here.Agrees = false;
            here.Check.ShowUpToDate = asked;

            EXPECT_FALSE(here.UpdateFrom(server.Publish(version)));
            EXPECT_EQ(!here.Offers.empty(), newer);
            EXPECT_EQ(here.News.join(""),
                      asked && !newer ? "У Вас на данный момент самая последняя версия!" : "");
            EXPECT_THAT(here.Warnings, IsEmpty());
            here.ExpectUntouched();
        }
    }
}

TEST(SelfUpdate, ADoubtfulDownloadOfAnyOfTheThreeFilesChangesNothing)
{
    const UpdateServer server;
    PutFile(server.Path("empty"), "");
    const QString cut = "Соединение с сервером оборвалось";
    const QString distrusted = "Сертификат сервера не прошел проверку";
    const QString unprotected = "Разрешены только защищенные адреса (https://)";
    const std::pair<QString, QString> sources[] = {
        {server.Address("cut/program"), cut},
        {server.Address("cut-chunked/program"), cut},
        {server.Address("unsized/program"), "Сервер не сообщил размер файла"},
        {server.Address("partial/program"), "Сервер не выдал файл (код ответа 206)"},
        {server.Address("whole/absent"), "Сервер не выдал файл (код ответа 404)"},
        {server.Address("whole/empty"), "Файл на сервере пуст"},
        {server.Address("whole/program", UnknownSigner), distrusted},
        {server.Address("whole/program", AnotherHost), distrusted},
        {server.Address("redirect/" + server.Address("whole/program", UnknownSigner)), distrusted},
        {server.Address("whole/program", PlainHttp), unprotected},
        {server.Address("redirect/" + server.Address("whole/program", PlainHttp)), unprotected},
        {"file://" + server.Path("program"), unprotected},
    };
    for (const auto& [address, reason] : sources) {
        SCOPED_TRACE(address.toStdString());
        Installation here(server);
        EXPECT_FALSE(here.UpdateFrom(address));
        EXPECT_FALSE(here.UpdateFrom(server.Publish("9", address, "library")));
        EXPECT_FALSE(here.UpdateFrom(server.Publish("9", "program", address)));

        const QString notInstalled = "Обновление не установлено.\n" + reason;
        EXPECT_THAT(here.Warnings,
                    ElementsAre("Не удалось проверить обновления.\n" + reason, notInstalled, notInstalled));
        here.ExpectUntouched();
    }
}

TEST(SelfUpdate, UnusableInformationIsAWarningAndNoOffer)
{
    const UpdateServer server;
    Installation here(server);
    here.Check.ShowUpToDate = true;
    here.UpdateFrom("");
    here.UpdateFrom(server.Address("whole/library"));
    here.UpdateFrom(server.Publish("9.x"));
    here.UpdateFrom(server.Publish("9", "program", ""));
    PutFile(server.Path("huge"), QByteArray(1 << 20, 0));
    here.UpdateFrom(server.Address("whole/huge"));
    EXPECT_TRUE(here.Warnings.last().endsWith("Файл на сервере слишком велик"));
    here.Check.TrustedCertificates.clear(); // the system's list does not know this server
    here.UpdateFrom(server.Publish("9"));

    EXPECT_EQ(here.Warnings.size(), 6);
    EXPECT_THAT(here.News, IsEmpty());
    EXPECT_TRUE(here.Offers.empty());
}

TEST(SelfUpdate, AFailureOnTheLibraryLeavesTheOldProgramInPlace)
{
    const UpdateServer server;
    for (const QString obstacle : {"Morkan.dll.new", "Morkan.dll.old"}) {
        Installation here(server);
        QDir(here.Folder.path()).mkdir(obstacle);

        EXPECT_FALSE(here.UpdateFrom(server.Publish("9")));
        EXPECT_TRUE(here.Warnings.join("").contains(here.Check.LibraryPath));
        here.ExpectUntouched();
    }
}

TEST(SelfUpdate, EventsGoOnDuringAStalledDownloadAndCanCancelIt)
{
    const UpdateServer server;
    Installation here(server);
    QTimer click;
    QObject::connect(&click, &QTimer::timeout, [&] { here.Cancels = true; });
    here.OnProgress = [&](int percent) {
        if (percent == 50 && !here.Offers.empty() && !click.isActive())
            click.start(0);
    };

    EXPECT_FALSE(here.UpdateFrom(server.Publish("9", "../stalled/program")));
    EXPECT_TRUE(here.Cancels);
    EXPECT_THAT(here.Warnings, IsEmpty());
    here.ExpectUntouched();
}

} // namespace
} // namespace tamiq::test
