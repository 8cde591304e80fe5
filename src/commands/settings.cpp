#include "commands/settings.h"

#include "commands/date_argument.h"
#include "link/transaction.h"

namespace tamiq {
namespace {

constexpr std::uint8_t kSetClock = 0x0B;
constexpr std::uint8_t kSetReportHour = 0x0C;
constexpr std::uint8_t kConnect = 0x0D;
constexpr std::uint8_t kDisconnect = 0x0E;

/// Address, function and sub-function. A serial line does not compare the last.
constexpr std::size_t kEchoLength = 3;

Command SettingCommand(const sRequest& request, std::uint8_t subFunction, const ByteWriter& arguments,
                       std::size_t answerLength = kEchoLength)
{
    return {.Message = NativeRequest(request, subFunction, arguments.View()),
            .Length = {answerLength},
            .Serial = {.Heads = {}},
            .MbTcp = {.Echo = kEchoLength, .LengthBeforeEcho = answerLength},
            .TcpDirect = {.Echo = kEchoLength, .Gathered = false}};
}

} // namespace

bool SetDateTime(sRequest& request, sAnswer& answer, DateTime time)
{
    const CivilTime civil = ToCivil(time);
    ByteWriter arguments;
    arguments.U8(civil.Second).U8(civil.Minute).U8(civil.Hour).Append(DateArgument(DateOf(time)));
    return Transact(request, answer, SettingCommand(request, kSetClock, arguments)).has_value();
}

bool SetReportHour(sRequest& request, sAnswer& answer, int hour)
{
    return Transact(request, answer, SettingCommand(request, kSetReportHour, ByteWriter().U8(hour)))
        .has_value();
}

std::optional<int> ConnectPP(sRequest& request, sAnswer& answer, int transducer, int address)
{
    constexpr std::size_t kFactoryNumberAt = 4;
    constexpr std::size_t kExceptionFrame = 5;
    Command connect =
        SettingCommand(request, kConnect, ByteWriter().U8(transducer).U8(address), kFactoryNumberAt + 2);
    connect.Serial.Heads = {kExceptionFrame};
    const auto reply = Transact(request, answer, connect);
    if (!reply)
        return std::nullopt;
    return ByteReader(*reply).U16(kFactoryNumberAt);
}

bool DisconnectPP(sRequest& request, sAnswer& answer, int transducer)
{
    Command disconnect = SettingCommand(request, kDisconnect, ByteWriter().U8(transducer));
    // Through a gateway this one request goes without the password.
    if (IsMbTcpLink(request.ConnectionCode)) {
        Bytes& content = disconnect.Message.Content;
        content.resize(content.size() - sizeof request.Password);
        disconnect.Message.Hidden.clear();
    }
    return Transact(request, answer, disconnect).has_value();
}

} // namespace tamiq
