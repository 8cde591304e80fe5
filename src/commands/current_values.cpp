#include "commands/current_values.h"

#include "commands/registers.h"

namespace tamiq {
namespace {

constexpr std::uint8_t kCurrentValues = 3;
constexpr std::size_t kNativeDataAt = 4;
constexpr std::size_t kNativeLength = kNativeDataAt + 31;

constexpr int kFirstValueRegister = 0x86;
constexpr int kValueRegisterCount = 17;
constexpr std::chrono::milliseconds kSelectPauseOverTcp{100};

ErrorCode WrongUnless(bool right)
{
    return right ? ErrorCode::Ok : ErrorCode::WrongAnswer;
}

} // namespace

bool RequestCurrentValues(sRequest& request, sAnswer& answer)
{
    const Command read{
        .Message = NativeRequest(request, kCurrentValues, ByteWriter().U8(request.PPNumber).View()),
        .Length = {kNativeLength},
        .Serial = {.Echo = 0},
        .MbTcp = {.Echo = 3, .LengthBeforeEcho = kNativeLength},
        .TcpDirect = {.Echo = 3, .Fragment = ErrorCode::ShortAnswer},
        // On a serial line either the function or the sub-function will do.
        .Check = [&](ByteReader reply) {
            return WrongUnless(reply.U8(0) == request.DeviceAddress &&
                               (reply.U8(1) == kNativeFunction || reply.U8(2) == kCurrentValues));
        }};
    const auto reply = Transact(request, answer, read);
    if (reply)
        answer.CurrentValues = CurrentValues::FromNative(ByteReader(*reply).From(kNativeDataAt));
    return reply.has_value();
}

bool ReadCurrentValuesStd(sRequest& request, sAnswer& answer)
{
    if (SelectsTransducer(answer.Firmware) &&
        !Transact(request, answer, SelectTransducerCommand(request, request.PPNumber)))
        return false;
    request.Clock->Pause(IsTcpLink(request.ConnectionCode) ? kSelectPauseOverTcp : kSelectPause);

    constexpr std::size_t kByteCount = 2 * kValueRegisterCount;
    const Framing framing = FramingOf(request.ConnectionCode);
    Command read{.Message =
                     ReadRegistersRequest(request.DeviceAddress, kFirstValueRegister, kValueRegisterCount),
                 .Length = kCountedAnswer,
                 .Serial = {.Echo = 0}};
    read.Check = [&](ByteReader reply) {
        if (!RepeatsStartOf(read.Message.Content, reply, 2))
            return ErrorCode::WrongAnswer;
        // TCP-Direct lets registers beyond those asked for pass.
        if (framing == Framing::TcpDirect)
            return WrongUnless(reply.U8(kCountedAnswer.CountAt) >= kByteCount);
        return CheckByteCount(framing, reply, kByteCount);
    };
    const auto reply = Transact(request, answer, read);
    if (reply)
        answer.CurrentValues = CurrentValues::FromRegisters(RegistersOf(*reply));
    return reply.has_value();
}

} // namespace tamiq
