#include "service/modem_setup.h"

#include "base/code_page.h"
#include "device/exchange_log.h"
#include "platform/deadline.h"
#include "service/port_operation.h"

namespace tamiq {
namespace {

using namespace std::chrono_literals;

constexpr auto kAnswerPause = 500ms;
constexpr auto kAnswerWait = 3000ms;
constexpr int kLongestCommand = 1055;
constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};

enum class ModemEcho { Unknown, Off, On };

/// Empties the port's buffers and writes a command line.
bool WriteLine(sRequest& request, ByteView command)
{
    request.Port.PurgeTx();
    request.Port.PurgeRx();
    const bool written = request.Port.Write(command);
    LogAsciiFrame(request, Direction::Sent, written ? command : ByteView(), command.size());
    if (!written)
        return false;
    const bool ended = request.Port.Write(kLineEnd);
    LogFrame(request, Direction::Sent, ended ? ByteView(kLineEnd) : ByteView(), std::size(kLineEnd));
    return ended;
}

QString ReadText(sRequest& request, std::size_t count)
{
    const Bytes bytes = request.Port.Read(count);
    if (!bytes.empty())
        LogAsciiFrame(request, Direction::Received, bytes, count);
    return FromCp1251(bytes);
}

ModemEcho DetectModemEcho(sRequest& request, sAnswer& answer)
{
    const auto unknown = [&](ErrorCode code) {
        Fail(answer, code);
        return ModemEcho::Unknown;
    };
    if (!WriteLine(request, ToCp1251(u"AT")))
        return unknown(ErrorCode::PortWriteFailed);
    request.Clock->Pause(kAnswerPause);

    const QString start = ReadText(request, 2);
    if (start == "AT") {
        request.Port.PurgeRx();
        return ModemEcho::On;
    }
    if (start == "\r\n" && ReadText(request, 2) == "OK")
        return ModemEcho::Off;
    return unknown(start.isEmpty() ? ErrorCode::NoAnswer : ErrorCode::WrongAnswer);
}

/// Nothing while the modem may still say more. A result counts once its line is about complete.
std::optional<ErrorCode> Verdict(const QString& heard, const QString& command, ModemEcho echo)
{
    const bool echoes = echo == ModemEcho::On;
    if (echoes && heard.size() >= command.size() && !heard.contains(command))
        return ErrorCode::WrongAnswer;

    const QString result = echoes ? heard.mid(command.size()) : heard;
    const auto says = [&](const QString& word) {
        const qsizetype lineEnds = (echoes ? 2 : 1) * std::ssize(kLineEnd);
        return result.size() >= word.size() + lineEnds && result.contains(word);
    };
    if (says("OK"))
        return ErrorCode::Ok;
    return says("ERROR") ? std::optional(ErrorCode::WrongAnswer) : std::nullopt;
}

ErrorCode AwaitVerdict(sRequest& request, const QString& command, ModemEcho echo)
{
    const Deadline deadline(*request.Clock, kAnswerWait);
    QString heard;
    while (!deadline.Passed()) {
        request.Port.SetTimeoutsEx({.ReadConstant = deadline.Left()});
        const QString next = ReadText(request, 1);
        if (next.isEmpty())
            break;
        heard += next;
        if (const std::optional<ErrorCode> verdict = Verdict(heard, command, echo))
            return *verdict;
    }
    return ErrorCode::NoAnswer;
}

bool SendModemCommand(sRequest& request, sAnswer& answer, const QString& line, ModemEcho echo)
{
    const Bytes command = ToCp1251(line.left(kLongestCommand));
    if (!WriteLine(request, command))
        return Fail(answer, ErrorCode::PortWriteFailed);
    request.Clock->Pause(kAnswerPause);

    const ErrorCode code = AwaitVerdict(request, FromCp1251(command), echo);
    request.Port.SetTimeouts(request.Timeout);
    return code == ErrorCode::Ok ? Succeed(answer) : Fail(answer, code);
}

bool SendScript(RunContext& run, const QStringList& script, ModemEcho echo,
                const std::function<void(int)>& showLine)
{
    constexpr int kFirstProgress = 30;
    const int lineCount = static_cast<int>(script.size());
    for (int line = 0; line < lineCount; ++line) {
        if (Cancelled(run, "Процесс настройки модема прерван!"))
            return false;
        if (showLine)
            showLine(line);
        LogStep(run, "Посылаем команду", (kStepDone - kFirstProgress) / lineCount * line + kFirstProgress,
                script[line]);
        if (!SendModemCommand(run.Request, run.Answer, script[line], echo))
            return LogFailure(run, "В процессе настройки модема произошла ошибка!");
    }
    LogStep(run, "Процесс настройки вызываемого модема завершен успешно", kStepDone);
    return true;
}

} // namespace

QStringList ModemScript(const ModemOptions& options)
{
    if (options.Type == ModemType::None)
        return {};
    QStringList script{QString("ATS0=%1").arg(options.AutoAnswer),
                       "AT&D0",
                       options.Type == ModemType::SonyEricssonGr47 ? "AT+IFC=0,0" : "AT\\Q0",
                       QString("AT+IPR=%1").arg(options.PortSpeed),
                       "AT+CBST=7,0,1",
                       "AT&W"};
    if (options.Type == ModemType::SiemensTc35)
        script << "AT+CSNS=4"
               << "AT^SMSO";
    return script;
}

QStringList ModemWarnings(const ModemOptions& options)
{
    constexpr int kUnstableSpeed = 9600;
    QStringList warnings;
    if (options.PortSpeed == kUnstableSpeed)
        warnings << "При скорости между модемом и прибором 9600 стабильная скорость не гарантируется!";
    if (options.AutoAnswer == 0)
        warnings << "Автоответ будет выключен!";
    return warnings;
}

bool TuneModem(RunContext& run, const QStringList& script, const std::function<void(int)>& showLine)
{
    enum { kConnected = 10, kDetecting = 20, kDetected = 25 };

    BeginPortOperation(run);
    if (script.isEmpty()) {
        LogStep(run, "Список команд для настройки пустой!");
        return Fail(run.Answer, ErrorCode::BadLinkText);
    }

    // The modem to set up is the one on this port, not one to be dialled.
    run.Request.PhoneNumber.clear();
    run.Request.GreetingWait = {};
    if (!ConnectToPort(run))
        return ReportNoConnection(run);
    LogStep(run, "Соединение по порту установлено", kConnected);

    LogStep(run, "Определяем наличие/отсутствие \"эха\" у модема!", kDetecting);
    const ModemEcho echo = DetectModemEcho(run.Request, run.Answer);
    if (echo == ModemEcho::Unknown) {
        LogStep(run, "Не удалось определить/отсутствие \"эха\" у модема!");
        return false;
    }
    if (echo == ModemEcho::On)
        LogStep(run, "\"Эхо\" включено.", kDetected);
    return SendScript(run, script, echo, showLine);
}

} // namespace tamiq
