#include "flash/media/com_adapter.h"

#include "base/crc.h"
#include "flash/media/card_geometry.h"

namespace tamiq {
namespace {

using namespace std::chrono_literals;

// A frame is the mark, a command letter, its data and the CRC.
constexpr std::uint8_t kMark = 'f';
constexpr std::uint8_t kProbe = '`';
constexpr std::uint8_t kSetRate = 'd';
constexpr std::uint8_t kUnknownCommand = 'e';
constexpr std::uint8_t kIdentify = 'f';
constexpr std::uint8_t kReadPage = 'r';
constexpr std::size_t kDataAt = 2;
constexpr std::size_t kFrameOverhead = 4;

constexpr int kWorkingBaudRate = 57600;

Bytes Frame(std::uint8_t command, ByteView data = {})
{
    ByteWriter frame;
    frame.U8(kMark).U8(command).Append(data);
    return frame.U16(Crc16ModBus(frame.View())).Take();
}

bool StartsAs(ByteView frame, std::uint8_t command)
{
    return frame.size() >= kDataAt && frame[0] == kMark && frame[1] == command;
}

ErrorCode CheckAnswer(ByteView frame, std::uint8_t command, std::size_t size)
{
    if (frame.empty())
        return ErrorCode::NoAnswer;
    if (frame.size() >= kDataAt && !StartsAs(frame, command))
        return ErrorCode::WrongAnswer;
    if (frame.size() < size)
        return ErrorCode::ShortAnswer;
    return Crc16ModBus(frame) == 0 ? ErrorCode::Ok : ErrorCode::BadCrc;
}

void Purge(TComPort& port)
{
    if (!port.IsOpen())
        return;
    port.PurgeTx();
    port.PurgeRx();
}

bool WriteLogged(sRequest& request, ByteView frame)
{
    const bool written = request.Port.Write(frame);
    LogFrame(request, Direction::Sent, written ? frame : ByteView(), frame.size());
    return written;
}

bool GiveUpPort(sRequest& request, sAnswer& answer)
{
    request.Port.Close();
    return Fail(answer, ErrorCode::PortWriteFailed);
}

void PauseIfSlow(const sRequest& request, std::chrono::milliseconds pause)
{
    if (!request.FastAdapter && pause > 0ms)
        request.Clock->Pause(pause);
}

OpenStatus OpenPort(sRequest& request, int baudRate)
{
    return request.Port.Open(
        {.PortNumber = request.ComPortNumber, .Ports = request.Ports, .BaudRate = baudRate, .Timeout = 1s},
        request.Wiring, *request.Clock);
}

/// The port of an adapter vanishes for a moment when its USB plug moves. True when it had.
bool ReopenIfLost(sRequest& request)
{
    if (request.Port.IsOpen())
        return false;
    OpenPort(request, request.BaudRate);
    return true;
}

ErrorCode TryPage(sRequest& request, sAnswer& answer, int page, const Secrets& frameSecrets)
{
    constexpr auto kRecovery = 500ms;
    const auto pause = request.BaudRate == kWorkingBaudRate ? 15ms : 5ms;

    Purge(request.Port);
    PauseIfSlow(request, request.BaudRate == kComAdapterBaudRate ? 0ms : pause);
    const auto began = request.Clock->Elapsed();
    if (!WriteLogged(request, Frame(kReadPage, ByteWriter().U16(page).View()))) {
        ReopenIfLost(request);
        return ErrorCode::PortWriteFailed;
    }

    PauseIfSlow(request, pause);
    const std::size_t size = request.PageSize + kFrameOverhead;
    const Bytes frame = request.Port.Read(size);
    LogFrame(request, Direction::Received, frame, size, frameSecrets);
    if (frame.size() < size && ReopenIfLost(request)) {
        request.Clock->Pause(kRecovery);
        return ErrorCode::NoAnswer;
    }
    if (const ErrorCode code = CheckAnswer(frame, kReadPage, size); code != ErrorCode::Ok)
        return code;

    answer.Payload.assign(frame.begin() + kDataAt, frame.begin() + kDataAt + request.PageSize);
    LogTimeSince(request, began);
    return ErrorCode::Ok;
}

} // namespace

bool ComAdapterConnect(sRequest& request, sAnswer& answer)
{
    constexpr auto kSettling = 100ms;
    const QString port = QString::number(request.ComPortNumber);
    request.FastAdapter = true;
    if (const OpenStatus status = OpenPort(request, kComAdapterBaudRate); !status) {
        LogExchange(request, "Ошибка при открытии COM-порта № " + port + ':' + ErrorText(status.Code));
        return Fail(answer, status.Code, status.SystemReason);
    }
    LogExchange(request, "Открыт COM-порт № " + port);

    request.BaudRate = kWorkingBaudRate;
    request.Clock->Pause(kSettling);
    return ComAdapterSetBaud(request, answer) || Fail(answer, ErrorCode::BaudRateRefused);
}

ProbeResult ComAdapterProbe(sRequest& request, sAnswer& answer)
{
    constexpr std::size_t kAnswerSize = kFrameOverhead + sizeof(std::uint16_t);
    constexpr std::uint16_t kNeedsNoPauses = 1;

    Succeed(answer);
    for (int tries = 0; tries < request.RetryCount; ++tries) {
        Purge(request.Port);
        if (!request.Port.Write(Frame(kProbe))) {
            GiveUpPort(request, answer);
            return ProbeResult::NotSent;
        }
        PauseIfSlow(request, 1ms);
        const Bytes frame = request.Port.Read(kAnswerSize);
        const bool knowsProbe = CheckAnswer(frame, kProbe, kAnswerSize) == ErrorCode::Ok;
        if (knowsProbe || StartsAs(frame, kUnknownCommand)) {
            request.FastAdapter = knowsProbe && ByteReader(frame).U16(kDataAt) == kNeedsNoPauses;
            return ProbeResult::Answered;
        }
    }
    return ProbeResult::Silent;
}

bool ComAdapterIdentify(sRequest& request, sAnswer& answer)
{
    constexpr std::size_t kAnswerSize = kFrameOverhead + 1;
    for (int tries = 0; tries < request.RetryCount; ++tries) {
        Purge(request.Port);
        if (!WriteLogged(request, Frame(kIdentify)))
            return GiveUpPort(request, answer);
        PauseIfSlow(request, 1ms);
        const Bytes frame = request.Port.Read(kAnswerSize);
        LogFrame(request, Direction::Received, frame, kAnswerSize);
        if (CheckAnswer(frame, kIdentify, kAnswerSize) != ErrorCode::Ok)
            continue;

        const FlashType type{frame[kDataAt]};
        request.FlashType = answer.FlashType = type;
        answer.ChannelCount = 0;
        if (type >= FlashType::Type1 && type <= FlashType::Type7)
            TakeFlashType(request, answer, type);
        return Succeed(answer);
    }
    return Fail(answer, ErrorCode::NoAnswer);
}

bool ComAdapterSetBaud(sRequest& request, sAnswer& answer)
{
    constexpr std::array kRates{9600, 19200, 38400, 57600, 115200}; // their codes count from 1
    constexpr auto kSwitching = 10ms;

    const auto rate = std::ranges::find(kRates, request.BaudRate);
    if (rate == kRates.end())
        return Fail(answer, ErrorCode::BaudRateUnsupported);
    Purge(request.Port);
    if (!request.Port.Write(Frame(kSetRate, ByteWriter().U8(rate - kRates.begin() + 1).View())))
        return Fail(answer, ErrorCode::PortWriteFailed);
    request.Clock->Pause(kSwitching);
    return request.Port.SetBaudRate(request.BaudRate) ? Succeed(answer)
                                                      : Fail(answer, ErrorCode::BaudRateRefused);
}

bool ComAdapterReadPage(sRequest& request, sAnswer& answer, int page, const Secrets& secrets)
{
    if (page < 0 || page >= request.PageCount)
        return Fail(answer, ErrorCode::FlPageOutOfRange);
    Secrets frameSecrets = secrets;
    for (ByteRange& secret : frameSecrets)
        secret.At += kDataAt;

    for (int tries = 1;; ++tries) {
        const ErrorCode code = TryPage(request, answer, page, frameSecrets);
        if (code == ErrorCode::Ok)
            return Succeed(answer);
        if (tries >= request.RetryCount)
            return Fail(answer, code);
    }
}

} // namespace tamiq
