#include "link/attempt.h"
#include "platform/deadline.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr std::size_t kLargestTcpAnswer = 256;
/// Transaction, protocol and the length's high byte: what a gateway must repeat.
constexpr std::size_t kMbTcpEchoedHeader = 5;

/// The answer to one request over TCP, however it is split.
class TcpAnswer {
public:
    TcpAnswer(sRequest& request, const Command& command, const RequestMessage& message, FrameLayout layout)
        : request_(request), command_(command), message_(message), layout_(layout)
    {
    }

    bool Send(ByteView frame)
    {
        if (!request_.TcpClient.WriteRequest(frame, request_.Timeout))
            return false;
        LogFrame(request_, Direction::Sent, frame, frame.size(),
                 layout_.Locate(message_.Hidden, message_.Content.size()));
        return true;
    }

    /// Receives until the answer is complete, `hopeless` says that more cannot help, or the time is up.
    template <typename Hopeless>
    void Gather(bool logPieces, const Hopeless& hopeless)
    {
        const Deadline deadline(*request_.Clock, request_.Timeout);
        while (frame_.size() < std::min(FrameSize(), kLargestTcpAnswer) && !hopeless()) {
            const Bytes piece = request_.TcpClient.Receive(deadline.Left());
            if (piece.empty())
                return;
            frame_.insert(frame_.end(), piece.begin(), piece.end());
            if (logPieces)
                Log(piece.size(), frame_.size() - piece.size());
        }
    }

    void Log(std::size_t expected, std::size_t start = 0) const
    {
        LogFrame(request_, Direction::Received, Frame().subspan(start), expected,
                 layout_.Locate(command_.HiddenInAnswer, MessageSize(), start));
    }

    ByteView Frame() const { return frame_; }
    ByteView Head() const { return Frame().subspan(std::min(layout_.Lead, frame_.size())); }
    std::size_t FrameSize() const { return layout_.FrameSize(MessageSize()); }

    /// The relay level that answers with an exception; 0 is the recorder.
    std::optional<int> RefusingLevel() const
    {
        for (int level = 0; level <= command_.RelayHops; ++level) {
            if (IsException(message_.Content, Head(), level))
                return level;
        }
        return std::nullopt;
    }

    /// What is wrong with the echo or the length.
    ErrorCode Judge(std::size_t echo, std::size_t lengthBeforeEcho) const
    {
        const std::optional<int> level = RefusingLevel();
        if (!level && Head().size() < lengthBeforeEcho)
            return ErrorCode::ShortAnswer;
        if (EchoDiffers(message_.Content, Head(), level ? std::min(echo, kHopSize * *level) : echo))
            return ErrorCode::WrongAnswer;
        return frame_.size() >= FrameSize() && !Oversized() ? ErrorCode::Ok : ErrorCode::ShortAnswer;
    }

    /// The message of a complete answer, or its exception.
    Outcome Result(bool exceptionIsFinal) const
    {
        const ByteView message = Head().first(MessageSize());
        const std::optional<int> level = RefusingLevel();
        if (!level)
            return {.Message = {message.begin(), message.end()}};
        const int base = *level == 0 ? kTcpExceptionBase : 0;
        return {
            .Code = ErrorCode::ModBusException, .SubCode = base + message.back(), .Final = exceptionIsFinal};
    }

private:
    std::size_t MessageSize() const
    {
        const std::optional<int> level = RefusingLevel();
        return level ? kHopSize * *level + kExceptionSize : LengthOf(command_.Length, Head());
    }

    bool Oversized() const
    {
        return !RefusingLevel() &&
               (CountTooLarge(command_.Length, Head()) || FrameSize() > kLargestTcpAnswer);
    }

    sRequest& request_;
    const Command& command_;
    const RequestMessage& message_;
    const FrameLayout layout_;
    Bytes frame_;
};

std::uint16_t TakeTransactionId(sRequest& request)
{
    const std::uint16_t id = request.TransactionId++;
    if (request.TransactionId == 0)
        request.TransactionId = 1;
    return id;
}

} // namespace

Outcome AttemptMbTcp(sRequest& request, const Command& command, const RequestMessage& message)
{
    const Bytes sent = EncodeMbTcp(TakeTransactionId(request), message.Content);
    TcpAnswer answer(request, command, message, kMbTcpLayout);
    if (!answer.Send(sent))
        return {.Code = ErrorCode::TcpTransferError, .Final = true};

    const auto hasHeader = [&] { return answer.Frame().size() >= kMbTcpHeaderSize; };
    const auto foreign = [&] { return EchoDiffers(sent, answer.Frame(), kMbTcpEchoedHeader); };
    answer.Gather(false, [&] {
        return hasHeader() && (foreign() || answer.Head().size() >= answer.Frame()[kMbTcpHeaderSize - 1]);
    });

    if (answer.Frame().empty())
        return {command.MbTcp.Silence};
    if (!hasHeader()) {
        answer.Log(kMbTcpHeaderSize);
        return {ErrorCode::TcpNoHeader};
    }
    if (foreign())
        return {ErrorCode::GatewayOutOfOrder};
    answer.Log(answer.FrameSize());
    const ErrorCode code = answer.Judge(command.MbTcp.Echo, command.MbTcp.LengthBeforeEcho);
    return code == ErrorCode::Ok ? answer.Result(true) : Outcome{code};
}

Outcome AttemptTcpDirect(sRequest& request, const Command& command, const RequestMessage& message)
{
    constexpr std::size_t kShortestFrame = kRtuLayout.FrameSize(kExceptionSize);
    const TcpDirectRules& rules = command.TcpDirect;
    TcpAnswer answer(request, command, message, kRtuLayout);
    if (!answer.Send(EncodeRtu(message.Content)))
        return {.Code = ErrorCode::TcpTransferError, .Final = true};

    const auto judge = [&] { return answer.Judge(rules.Echo, rules.LengthBeforeEcho); };
    answer.Gather(rules.Gathered, [&] {
        return answer.Frame().size() >= kShortestFrame && judge() == ErrorCode::WrongAnswer;
    });

    if (answer.Frame().empty())
        return {ErrorCode::TcpDirectNoAnswer};
    const bool fragment = answer.Frame().size() < kShortestFrame;
    if (!rules.Gathered)
        answer.Log(fragment ? kShortestFrame : answer.FrameSize());
    if (fragment)
        return {rules.Fragment};
    if (const ErrorCode code = judge(); code != ErrorCode::Ok)
        return {code};
    // The recorder's own exception is believed without its CRC.
    if (answer.RefusingLevel() != 0 && !DecodeRtu(answer.Frame().first(answer.FrameSize())))
        return {ErrorCode::BadCrc};
    return answer.Result(!rules.Gathered && !rules.RetriesException);
}

} // namespace tamiq
