#include "base/code_page.h"
#include "link/connect_device.h"
#include "link/frames.h"
#include "link/transaction.h"

namespace tamiq {
namespace {

constexpr std::uint8_t kHubAddress = 0;

ErrorCode AsHubError(ErrorCode code)
{
    switch (code) {
    case ErrorCode::TcpTransferError: return ErrorCode::HubReadError;
    case ErrorCode::TcpDirectNoAnswer: return ErrorCode::HubNoAnswer;
    case ErrorCode::ModBusException: return ErrorCode::HubLoginRefused;
    case ErrorCode::TcpNoHeader:
    case ErrorCode::ShortAnswer: return ErrorCode::HubWrongLength;
    case ErrorCode::BadCrc: return ErrorCode::HubBadCrc;
    default: return code;
    }
}

std::optional<Bytes> AskHub(sRequest& request, sAnswer& answer, RequestMessage message, std::size_t length,
                            std::size_t echo)
{
    const Command command{
        .Message = std::move(message),
        .Length = {.Fixed = length},
        .TcpDirect = {.Echo = echo, .LengthBeforeEcho = length + kCrcSize, .Gathered = false}};
    std::optional<Bytes> reply = Transact(request, answer, command);
    answer.ErrorCode = AsHubError(answer.ErrorCode);
    return reply;
}

Bytes ZeroPadded(const QString& text, std::size_t size)
{
    Bytes bytes = ToCp1251(text);
    bytes.resize(size);
    return bytes;
}

} // namespace

bool HubLogin(sRequest& request, sAnswer& answer)
{
    constexpr std::size_t kLoginSize = kNotifierImeiSize + kNotifierSerialSize;

    // The hub takes the registers without the byte count that ModBus puts before them.
    ByteWriter login;
    login.U8(kHubAddress).U8(kWriteRegisters).U16Be(0).U16Be(kLoginSize / 2);
    const std::size_t headSize = login.View().size();
    login.Append(ZeroPadded(request.NotifierImei, kNotifierImeiSize));
    login.Append(ZeroPadded(request.NotifierSerial, kNotifierSerialSize));
    return AskHub(request, answer, {login.Take(), {{headSize, kLoginSize}}}, headSize, headSize).has_value();
}

bool HubReadStatus(sRequest& request, sAnswer& answer)
{
    constexpr std::size_t kAddressAndFunction = 2;
    constexpr std::size_t kFirstRegisterAt = kCountedAnswer.Fixed;

    auto& registers = answer.HubRegisters;
    const RequestMessage message = ReadRegistersRequest(kHubAddress, 0, static_cast<int>(registers.size()));
    const auto status =
        AskHub(request, answer, message, kFirstRegisterAt + 2 * registers.size(), kAddressAndFunction);
    if (!status)
        return false;
    for (std::size_t i = 0; i < registers.size(); ++i)
        registers[i] = ByteReader(*status).U16Be(kFirstRegisterAt + 2 * i);
    return registers[0] != 0 || Fail(answer, ErrorCode::NotifierOffline);
}

} // namespace tamiq
