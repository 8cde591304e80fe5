#include "link/attempt.h"

#include <algorithm>

namespace tamiq {
namespace {

/// What sets RTU and ASCII apart on a serial line.
struct SerialCoding {
    FrameLayout Layout;
    Bytes (*Encode)(ByteView message);
    std::optional<Bytes> (*Decode)(ByteView frame);
    /// The message bytes of an unfinished frame.
    Bytes (*Peek)(ByteView frame);
    decltype(&LogFrame) Log;
};

constexpr SerialCoding kRtu{kRtuLayout, EncodeRtu, DecodeRtu,
                            [](ByteView frame) { return Bytes(frame.begin(), frame.end()); }, LogFrame};
constexpr SerialCoding kAscii{kAsciiLayout, EncodeModBusAscii, DecodeModBusAscii, AsciiPairs, LogAsciiFrame};

/// The codes of relay level k count down from those of level 1.
ErrorCode AtRelayLevel(ErrorCode levelOne, int level)
{
    return static_cast<ErrorCode>(static_cast<int>(levelOne) - (level - 1));
}

class SerialAttempt {
public:
    SerialAttempt(sRequest& request, const Command& command, const RequestMessage& message)
        : request_(request), command_(command), message_(message),
          ascii_(IsAsciiLink(request.ConnectionCode)), coding_(ascii_ ? kAscii : kRtu),
          layout_(coding_.Layout), rules_(ascii_ && command.Ascii ? *command.Ascii : command.Serial)
    {
    }

    Outcome Run()
    {
        if (!Send())
            return {.Code = ErrorCode::PortWriteFailed, .Final = true};
        if (std::optional<Outcome> failure = ReadFirstPiece())
            return *failure;
        for (int piece = 1; piece < std::ssize(rules_.Heads); ++piece) {
            if (std::optional<Outcome> failure = ReadFurtherHead(piece))
                return *failure;
        }
        return ReadTail();
    }

private:
    bool Send()
    {
        const Bytes frame = coding_.Encode(message_.Content);
        request_.Port.PurgeTx();
        request_.Port.PurgeRx();
        const bool written = !frame.empty() && request_.Port.Write(frame);
        coding_.Log(request_, Direction::Sent, written ? ByteView(frame) : ByteView(), frame.size(),
                    layout_.Locate(message_.Hidden, message_.Content.size()));
        return written;
    }

    /// Reads on until the frame has `size` bytes or the time is up.
    void Receive(std::size_t size)
    {
        const Bytes piece = request_.Port.Read(size - frame_.size());
        frame_.insert(frame_.end(), piece.begin(), piece.end());
        head_ = coding_.Peek(frame_);
    }

    void LogPiece(std::size_t start, std::size_t end) const
    {
        coding_.Log(request_, Direction::Received, ByteView(frame_).subspan(start), end - start,
                    layout_.Locate(command_.HiddenInAnswer, LengthOf(command_.Length, head_), start));
    }

    /// Returns `silent` when nothing came, `cut` when too little did, else `Ok`.
    ErrorCode ReadPiece(std::size_t end, ErrorCode silent = ErrorCode::NoAnswer,
                        ErrorCode cut = ErrorCode::ShortAnswer)
    {
        const std::size_t start = frame_.size();
        if (start >= end)
            return ErrorCode::Ok;
        Receive(end);
        LogPiece(start, end);
        return frame_.size() == end ? ErrorCode::Ok : frame_.size() == start ? silent : cut;
    }

    /// Stops at an exception, which is complete although shorter than the answer asked for.
    ErrorCode ReadWholeAnswer()
    {
        const std::size_t size = layout_.FrameSize(command_.Length.Fixed);
        const std::size_t exceptionSize = std::min(size, layout_.FrameSize(kExceptionSize));
        Receive(exceptionSize);
        if (frame_.size() == exceptionSize && !IsException(message_.Content, head_))
            Receive(size);
        LogPiece(0, size);
        return frame_.size() == size ? ErrorCode::Ok
               : frame_.empty()      ? ErrorCode::NoAnswer
                                     : ErrorCode::ShortAnswer;
    }

    std::optional<Outcome> ReadFirstPiece()
    {
        const bool whole = rules_.Heads.empty();
        const ErrorCode code = whole ? ReadWholeAnswer() : ReadPiece(layout_.Position(rules_.Heads.front()));
        if (IsException(message_.Content, head_) &&
            (code == ErrorCode::Ok || frame_.size() >= kExceptionSize))
            return ReadException();
        if (code != ErrorCode::Ok)
            return Outcome{code};
        const bool lacksColon = ascii_ && rules_.Echo > 0 && frame_.front() != ':';
        if (lacksColon || EchoDiffers(message_.Content, head_, rules_.Echo))
            return Outcome{ErrorCode::WrongAnswer};
        return std::nullopt;
    }

    Outcome ReadException()
    {
        ReadPiece(layout_.FrameSize(kExceptionSize));
        const std::optional<Bytes> exception = Decoded(kExceptionSize);
        if (!exception)
            return {ErrorCode::ExceptionBadCrc};
        return {.Code = ErrorCode::ModBusException, .SubCode = exception->back(), .Final = true};
    }

    /// In a relayed answer, head k belongs to relay level k.
    std::optional<Outcome> ReadFurtherHead(int piece)
    {
        const std::size_t end = layout_.Position(rules_.Heads[piece]);
        const ErrorCode silentHop = AtRelayLevel(ErrorCode::RelayNoAnswer1, piece);
        const ErrorCode code =
            piece < command_.RelayHops
                ? ReadPiece(end, silentHop, AtRelayLevel(ErrorCode::RelayShortAnswer1, piece))
                : ReadPiece(end);
        if (code != ErrorCode::Ok)
            return Outcome{code};
        if (piece > command_.RelayHops || !IsException(message_.Content, head_, piece))
            return std::nullopt;

        const std::size_t size = kHopSize * piece + kExceptionSize;
        ReadPiece(layout_.FrameSize(size));
        const int number = head_.size() >= size ? head_[size - 1] : -static_cast<int>(silentHop);
        return Outcome{.Code = ErrorCode::ModBusException, .SubCode = number, .Final = true};
    }

    Outcome ReadTail()
    {
        const bool unreadableCount =
            command_.Length.CountAt != 0 && !rules_.Heads.empty() && head_.size() < rules_.Heads.back();
        if (unreadableCount)
            return {ErrorCode::BadCrc};
        if (CountTooLarge(command_.Length, head_))
            return {ErrorCode::ShortAnswer};
        const std::size_t size = LengthOf(command_.Length, head_);
        const auto [silent, cut] = rules_.EmptyTail && size == command_.Length.Fixed
                                       ? *rules_.EmptyTail
                                       : std::pair(rules_.SilentTail, ErrorCode::ShortAnswer);
        if (const ErrorCode code = ReadPiece(layout_.FrameSize(size), silent, cut); code != ErrorCode::Ok)
            return {code};
        std::optional<Bytes> message = Decoded(size);
        return message ? Outcome{.Message = std::move(*message)} : Outcome{ErrorCode::BadCrc};
    }

    /// The message, when the frame begins with an intact one of this size.
    std::optional<Bytes> Decoded(std::size_t size) const
    {
        if (frame_.size() < layout_.FrameSize(size))
            return std::nullopt;
        std::optional<Bytes> message = coding_.Decode(ByteView(frame_).first(layout_.FrameSize(size)));
        return message && message->size() == size ? message : std::nullopt;
    }

    sRequest& request_;
    const Command& command_;
    const RequestMessage& message_;
    const bool ascii_;
    const SerialCoding& coding_;
    const FrameLayout& layout_;
    const SerialRules& rules_;
    Bytes frame_; ///< as received
    Bytes head_;  ///< the bytes that `frame_` stands for
};

} // namespace

Outcome AttemptSerial(sRequest& request, const Command& command, const RequestMessage& message)
{
    return SerialAttempt(request, command, message).Run();
}

} // namespace tamiq
