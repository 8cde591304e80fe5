#include "commands/registers.h"

#include <algorithm>

namespace tamiq {

Command WriteRegistersCommand(const sRequest& request, int firstRegister, ByteView values)
{
    constexpr std::size_t kEchoLength = 6;
    ByteWriter message;
    message.U8(request.DeviceAddress).U8(kWriteRegisters).U16Be(firstRegister).U16Be(values.size() / 2);
    message.U8(values.size()).Append(SwapRegisterBytes(values));
    return {.Message = {message.Take()},
            .Length = {kEchoLength},
            .Serial = {.Echo = 0},
            .MbTcp = {.Echo = kEchoLength, .LengthBeforeEcho = kEchoLength},
            .TcpDirect = {.Gathered = false}};
}

Command SelectCommand(const sRequest& request, int selectRegister, int value)
{
    return WriteRegistersCommand(request, selectRegister, ByteWriter().U16(value).View());
}

Command SelectTransducerCommand(const sRequest& request, int transducer)
{
    constexpr int kTransducerSelectRegister = 0x85;
    Command select = SelectCommand(request, kTransducerSelectRegister, (transducer - 1) & 0xFF);
    if (!IsTcpLink(request.ConnectionCode)) {
        select.Check = [sent = select.Message.Content](ByteReader reply) {
            return RepeatsStartOf(sent, reply, reply.Size()) ? ErrorCode::Ok : ErrorCode::WrongAnswer;
        };
    }
    return select;
}

Bytes SwapRegisterBytes(ByteView registers)
{
    Bytes swapped(registers.begin(), registers.end());
    for (std::size_t at = 0; at + 1 < swapped.size(); at += 2)
        std::swap(swapped[at], swapped[at + 1]);
    return swapped;
}

Bytes RegistersOf(ByteReader countedAnswer)
{
    return SwapRegisterBytes(countedAnswer.From(kCountedAnswer.Fixed).View());
}

ErrorCode CheckByteCount(Framing framing, ByteReader countedAnswer, std::size_t expected)
{
    if (countedAnswer.U8(kCountedAnswer.CountAt) == expected)
        return ErrorCode::Ok;
    return framing == Framing::MbTcp ? ErrorCode::ShortAnswer : ErrorCode::WrongAnswer;
}

bool RepeatsStartOf(ByteView request, ByteReader answer, std::size_t count)
{
    return std::ranges::equal(request.first(count), answer.View(0, count));
}

} // namespace tamiq
