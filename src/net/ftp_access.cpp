#include "net/ftp_access.h"

#include "base/code_page.h"
#include "flash/media/fl_file.h"
#include "net/transfer.h"

#include <algorithm>
#include <limits>

namespace tamiq {
namespace {

QString Readable(const QByteArray& text)
{
    return FromCp1251(Bytes(text.begin(), text.end()));
}

/// Takes the field that follows `name` off the front of `text`. It ends before `next`, or with the text.
std::optional<QByteArray> TakeField(QByteArray& text, QByteArrayView name, QByteArrayView next)
{
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return std::nullopt;
    text.remove(0, at + name.size());
    return text.contains(next) ? text.left(text.indexOf(next)) : text;
}

/// "Data Source=host;Port=21;ID=user;Password=secret"
ErrorCode ParseAccount(ByteView options, FtpAccount& account)
{
    // One line alone: the server would take a second one for a command.
    const auto lineEnd = std::ranges::find_first_of(options, std::string_view("\r\n"));
    QByteArray text = QByteArrayView(options.data(), lineEnd - options.begin()).toByteArray();

    account.Host = Readable(TakeField(text, "Data Source=", ";Port=").value_or("")).trimmed();
    if (account.Host.isEmpty())
        return ErrorCode::FtpNoHost;
    account.Port = TakeField(text, ";Port=", ";").value_or("").toInt();
    if (account.Port < 1 || account.Port > std::numeric_limits<std::uint16_t>::max())
        return ErrorCode::FtpNoPort;
    account.User = TakeField(text, ";ID=", ";Password=").value_or("");
    if (account.User.isEmpty())
        return ErrorCode::FtpNoUser;
    const auto password = TakeField(text, ";Password=", ";");
    account.Password = password.value_or("");
    return password ? ErrorCode::Ok : ErrorCode::FtpNoPassword;
}

bool ReadAccount(const QString& optionsFile, FtpAccount& account, sAnswer& answer)
{
    FlFile file;
    file.Context.FileName = optionsFile;
    if (_fl_DecodeFTPConnOptFile(file.Context, file.Result) != ErrorCode::Ok)
        return Fail(answer, file.Result.ErrorCode, file.Result.SystemError);
    const ErrorCode code = ParseAccount(file.Result.Data, account);
    return code == ErrorCode::Ok || Fail(answer, code);
}

} // namespace

std::optional<FtpLogin> TestFtpAccess(RunContext& run, const QString& optionsFile)
{
    BeginRun(run, WorkPage::AddActionLog);
    LogStep(run, "Читаем настройки подключения к FTP", kStepBegun, optionsFile);
    FtpAccount account;
    if (!ReadAccount(optionsFile, account, run.Answer)) {
        ReportFailure(run, "Настройки подключения к FTP НЕ прочитаны");
        return std::nullopt;
    }

    const FtpLogin login{account.Host, Readable(account.User)};
    const QString whom =
        QString("%1:%2, пользователь %3").arg(login.Server, QString::number(account.Port), login.User);
    LogStep(run, "Подключаемся к FTP-серверу", kNoProgress, whom);
    const TransferResult result =
        LogInToFtp(account, [&](int) { return !Cancelled(run, "Подключение прервано пользователем"); });
    if (result.How == TransferResult::End::Failed) {
        const QString stage = "Подключение к FTP-серверу НЕ установлено";
        LogStep(run, stage, kNoProgress, result.Reason);
        run.View.ShowMessage(MessageIcon::Error, stage, result.Reason);
    }
    if (!result)
        return std::nullopt;
    LogStep(run, "Подключение к FTP-серверу установлено", kStepDone);
    return login;
}

} // namespace tamiq
