#include "net/self_update.h"

#include "net/replace_files.h"
#include "net/transfer.h"
#include "platform/ini_file.h"

#include <QVersionNumber>

namespace tamiq {
namespace {

constexpr qsizetype kMaxInfoSize = 256 << 10;
constexpr qsizetype kMaxProgramSize = 512 << 20;

const QString kCheckFailed = "Не удалось проверить обновления.";
const QString kUpdateFailed = "Обновление не установлено.";

struct UpdateInfo {
    QString Version;
    QString ProgramAddress;
    QString LibraryAddress;
    QString Changes;
};

UpdateInfo ReadUpdateInfo(const QByteArray& content)
{
    const TIniFile file = TIniFile::FromContent(content);
    const auto value = [&](const QString& key) { return file.Read("Info", key).value_or(""); };
    return {.Version = value("Update Version"),
            .ProgramAddress = value("Update File"),
            .LibraryAddress = value("Update DLL"),
            .Changes = value("Update Changes")};
}

/// Numbers between points and nothing else; "1.2" and "1.2.0" are the same version.
std::optional<QVersionNumber> ParseVersion(const QString& text)
{
    qsizetype end = 0;
    const QVersionNumber version = QVersionNumber::fromString(text, &end);
    if (version.isNull() || end != text.size())
        return std::nullopt;
    return version.normalized();
}

class Update {
public:
    Update(UpdateView& view, const UpdateCheck& check) : view_(view), check_(check) {}

    bool Run()
    {
        if (check_.UpdateInfoURL.isEmpty())
            return Warn(kCheckFailed, "В файле настроек не задан адрес UpdateInfoURL");
        const auto content = Fetch("Проверка обновлений", kCheckFailed, infoAddress_, kMaxInfoSize);
        if (!content)
            return false;

        const UpdateInfo info = ReadUpdateInfo(*content);
        const auto version = ParseVersion(info.Version);
        if (!version)
            return Warn(kCheckFailed, "В сведениях об обновлении нет номера версии");
        if (version <= ParseVersion(check_.LocalVersion)) {
            if (check_.ShowUpToDate)
                view_.ShowOutcome(MessageIcon::Information, "У Вас на данный момент самая последняя версия!");
            return false;
        }
        if (info.ProgramAddress.isEmpty() || info.LibraryAddress.isEmpty())
            return Warn(kCheckFailed, "В сведениях об обновлении нет адреса программы или библиотеки");
        return view_.Offer({check_.LocalVersion, info.Version, info.Changes}) && Install(info);
    }

private:
    /// A program starts only with the library of its own release, so neither is installed alone.
    bool Install(const UpdateInfo& info)
    {
        const auto program = FetchNamed("Загрузка программы", info.ProgramAddress);
        const auto library = program ? FetchNamed("Загрузка библиотеки", info.LibraryAddress) : std::nullopt;
        if (!library)
            return false;
        if (const auto failure =
                ReplaceFiles({{check_.ProgramPath, *program}, {check_.LibraryPath, *library}}))
            return Warn(kUpdateFailed, *failure);
        view_.ShowOutcome(MessageIcon::Information, "Установлена версия " + info.Version +
                                                        ".\nПрограмма закроется: запустите ее снова.");
        return true;
    }

    /// A file that the information names, by its full address or by one relative to the information's.
    std::optional<QByteArray> FetchNamed(const QString& stage, const QString& address)
    {
        return Fetch(stage, kUpdateFailed, infoAddress_.resolved(QUrl(address)), kMaxProgramSize);
    }

    std::optional<QByteArray> Fetch(const QString& stage, const QString& failure, const QUrl& address,
                                    qsizetype maxSize)
    {
        const auto watch = [&](int percent) {
            view_.ShowProgress(stage, percent);
            return !view_.CancelRequested();
        };
        const TransferResult result = DownloadFile({address, maxSize, check_.TrustedCertificates}, watch);
        if (result.How == TransferResult::End::Failed)
            Warn(failure, result.Reason);
        return result ? std::optional(result.Content) : std::nullopt;
    }

    bool Warn(const QString& failure, const QString& reason)
    {
        view_.ShowOutcome(MessageIcon::Warning, failure + '\n' + reason);
        return false;
    }

    UpdateView& view_;
    const UpdateCheck& check_;
    const QUrl infoAddress_{check_.UpdateInfoURL};
};

} // namespace

bool CheckForUpdate(UpdateView& view, const UpdateCheck& check)
{
    return Update(view, check).Run();
}

} // namespace tamiq
