#include "link/transaction.h"

#include "link/attempt.h"
#include "link/waits.h"

namespace tamiq {
namespace {

Outcome Attempt(sRequest& request, const Command& command, const RequestMessage& message)
{
    switch (FramingOf(request.ConnectionCode)) {
    case Framing::MbTcp: return AttemptMbTcp(request, command, message);
    case Framing::TcpDirect: return AttemptTcpDirect(request, command, message);
    default: return AttemptSerial(request, command, message);
    }
}

/// What the failure's own text does not say.
QString WhatFailed(const sRequest& request, const sAnswer& answer, const Command& command)
{
    // A silent line is most often the wrong one, or the recorder has another address.
    if (answer.ErrorCode == ErrorCode::NoAnswer && IsSerialLink(request.ConnectionCode))
        return QString("COM-порт № %1, адрес %2").arg(request.ComPortNumber).arg(request.DeviceAddress);
    // A recorder refuses a wrong password as it refuses a wrong address or value of data. The password is
    // what a request hides from the log.
    const bool carriesPassword = !command.Message.Hidden.empty();
    if (carriesPassword && (RefusedWith(request, answer, kIllegalDataAddress) ||
                            RefusedWith(request, answer, kIllegalDataValue)))
        return "прибор отверг запрос с паролем: возможно, неверно указан пароль";
    return {};
}

} // namespace

Framing FramingOf(ConnectionCode code)
{
    if (IsMbTcpLink(code))
        return Framing::MbTcp;
    if (IsTcpDirectLink(code))
        return Framing::TcpDirect;
    return IsAsciiLink(code) ? Framing::Ascii : Framing::Rtu;
}

RequestMessage NativeRequest(const sRequest& request, std::uint8_t subFunction, ByteView arguments)
{
    ByteWriter message;
    message.U8(request.DeviceAddress).U8(kNativeFunction).U8(subFunction).Append(arguments);
    const ByteRange password{message.View().size(), sizeof request.Password};
    return {message.U16(request.Password).Take(), {password}};
}

RequestMessage ReadRegistersRequest(std::uint8_t address, int firstRegister, int count)
{
    return {.Content = ByteWriter().U8(address).U8(kReadRegisters).U16Be(firstRegister).U16Be(count).Take()};
}

std::optional<Bytes> Transact(sRequest& request, sAnswer& answer, const Command& command)
{
    int requestsSent = 0;
    return Transact(request, answer, command, requestsSent);
}

std::optional<Bytes> Transact(sRequest& request, sAnswer& answer, const Command& command, int& requestsSent)
{
    const std::chrono::microseconds began = request.Clock->Elapsed();
    for (int attempt = 1;; ++attempt) {
        ++requestsSent;
        Outcome outcome =
            Attempt(request, command, attempt > 1 && command.Repeat ? *command.Repeat : command.Message);
        if (outcome.Code == ErrorCode::Ok && command.Check)
            outcome.Code = command.Check(outcome.Message);

        const bool ends =
            outcome.Code == ErrorCode::Ok || outcome.Final || requestsSent >= request.RetryCount;
        // What has come may answer the first attempt, and the answers to the others be on their way.
        if (ends && (outcome.Code == ErrorCode::Ok || outcome.Code == ErrorCode::ModBusException))
            LetLateAnswersPass(request, attempt - 1, request.Clock->Elapsed() - began);

        if (outcome.Code == ErrorCode::Ok) {
            Succeed(answer);
            return std::move(outcome.Message);
        }
        if (ends) {
            Fail(answer, outcome.Code, outcome.SubCode);
            answer.FailedOn = WhatFailed(request, answer, command);
            return std::nullopt;
        }
    }
}

bool RefusedWith(const sRequest& request, const sAnswer& answer, int exception)
{
    const int base = IsTcpLink(request.ConnectionCode) ? kTcpExceptionBase : 0;
    return answer.ErrorCode == ErrorCode::ModBusException && answer.SubCode == base + exception;
}

} // namespace tamiq
