#include "platform/com_port.h"

#include "base/code_page.h"
#include "platform/deadline.h"

#include <string>

namespace tamiq {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kGreeting = "PRIVET";
constexpr std::size_t kLongestModemAnswer = 80;
constexpr auto kDialPause = 1000ms;
/// The silence by which a modem tells its escape sequence from data.
constexpr auto kGuardTime = 3000ms;

struct ModemVerdict {
    std::string_view Word;
    ErrorCode Code;
};

// The first that the answer contains decides.
constexpr ModemVerdict kModemVerdicts[] = {
    {"NO CARRIER", ErrorCode::ModemNoCarrier},
    {"BUSY", ErrorCode::ModemBusy},
    {"CONNECT", ErrorCode::Ok},
    {"NO ANSWER", ErrorCode::ModemNoAnswer},
};

const ModemVerdict* FindVerdict(const std::string& answer)
{
    for (const ModemVerdict& verdict : kModemVerdicts) {
        if (answer.find(verdict.Word) != std::string::npos)
            return &verdict;
    }
    return nullptr;
}

ComTimeouts TimeoutsOf(std::chrono::seconds timeout)
{
    const std::chrono::milliseconds perByte(timeout.count());
    return {.ReadConstant = timeout,
            .ReadPerByte = perByte,
            .WriteConstant = 100 * perByte,
            .WritePerByte = perByte};
}

} // namespace

OpenStatus TComPort::Open(ComPortSettings settings, std::shared_ptr<Wiring> wiring, Clock& clock)
{
    Close();
    settings_ = std::move(settings);
    wiring_ = std::move(wiring);
    clock_ = &clock;
    return Reopen();
}

OpenStatus TComPort::Reopen()
{
    Close();
    if (!wiring_)
        return {.Code = ErrorCode::ComOpenFailed};
    Opened<SerialLine> opened =
        wiring_->OpenSerial(settings_.PortNumber, settings_.Ports, settings_.BaudRate);
    if (!opened.Status)
        return opened.Status;
    line_ = std::move(opened.Line);
    timeouts_ = TimeoutsOf(settings_.Timeout);

    if (settings_.PhoneNumber.isEmpty()) {
        AwaitGreeting();
        return {};
    }
    const ErrorCode code = Dial();
    if (code != ErrorCode::Ok)
        Close();
    return {.Code = code};
}

void TComPort::AwaitGreeting()
{
    const Deadline deadline(*clock_, settings_.GreetingWait);
    std::string heard;
    while (!deadline.Passed() && !heard.ends_with(kGreeting)) {
        const Bytes next = line_->Receive(1, deadline.Left());
        if (next.empty())
            return;
        heard += static_cast<char>(next.front());
    }
}

ErrorCode TComPort::Dial()
{
    if (!SendText("AT&C1\r\n"))
        return ErrorCode::ModemInitFailed;
    clock_->Pause(kDialPause);
    line_->DiscardInput();
    if (!SendText(QString("ATD") + settings_.DialType + settings_.PhoneNumber + "\r\n"))
        return ErrorCode::ModemDialFailed;

    const Deadline deadline(*clock_, settings_.ConnectionTimeWait);
    clock_->Pause(kDialPause);
    std::string answer;
    const ModemVerdict* verdict = nullptr;
    // Once a verdict is in, the rest of its line ("CONNECT 9600") is awaited, so that it is not taken for
    // data.
    do {
        const Bytes piece =
            line_->Receive(kLongestModemAnswer, verdict ? timeouts_.ReadConstant : deadline.Left());
        if (piece.empty())
            break;
        answer.append(piece.begin(), piece.end());
        answer.resize(std::min(answer.size(), kLongestModemAnswer));
        verdict = FindVerdict(answer);
    } while (!deadline.Passed() && !(verdict && answer.ends_with('\n')));

    line_->DiscardOutput();
    line_->DiscardInput();
    return verdict ? verdict->Code : ErrorCode::ModemTimeout;
}

void TComPort::HangUp()
{
    for (const char* const command : {"+++", "ATH\r\n"}) {
        line_->DiscardOutput();
        line_->DiscardInput();
        SendText(command);
        clock_->Pause(kGuardTime);
    }
}

void TComPort::Close()
{
    if (IsOpen() && !settings_.PhoneNumber.isEmpty())
        HangUp();
    line_.reset();
}

bool TComPort::IsOpen() const
{
    return line_ && line_->IsAlive();
}

bool TComPort::SendText(const QString& text)
{
    return line_->Send(ToCp1251(text), timeouts_.WriteConstant + timeouts_.WritePerByte * text.size());
}

Bytes TComPort::Read(std::size_t count)
{
    if (!line_ && !Reopen())
        return {};
    const Deadline deadline(*clock_, timeouts_.ReadConstant + timeouts_.ReadPerByte * count);
    Bytes bytes;
    while (bytes.size() < count) {
        const Bytes piece = line_->Receive(count - bytes.size(), deadline.Left());
        if (piece.empty())
            break;
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

bool TComPort::Write(ByteView bytes)
{
    if (!line_ && !Reopen())
        return false;
    if (!line_->Send(bytes, timeouts_.WriteConstant + timeouts_.WritePerByte * bytes.size()))
        return false;
    if (settings_.PortNoWaitTXEmpty)
        return true;
    // The longest request takes under a second at the slowest rate; the limit only guards against a dead
    // driver.
    constexpr auto kDrainLimit = 5s;
    return settings_.PhoneNumber.isEmpty() ? line_->Drain(kDrainLimit) : line_->ClearToSend();
}

SerialLine& TComPort::Line()
{
    if (!line_)
        throw PortNotOpen();
    return *line_;
}

void TComPort::PurgeRx()
{
    Line().DiscardInput();
}

void TComPort::PurgeTx()
{
    Line().DiscardOutput();
}

bool TComPort::SetBaudRate(int rate)
{
    if (line_ && line_->SetBaudRate(rate))
        return true;
    Close();
    return false;
}

bool TComPort::SetTimeouts(std::chrono::seconds timeout)
{
    return SetTimeoutsEx(TimeoutsOf(timeout));
}

bool TComPort::SetTimeoutsEx(ComTimeouts timeouts)
{
    timeouts_ = timeouts;
    return IsOpen();
}

} // namespace tamiq
