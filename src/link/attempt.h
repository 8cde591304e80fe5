#pragma once

#include "link/frames.h"
#include "link/transaction.h"

// Inside `Transact`: one attempt in each framing, and what the framings share.
namespace tamiq {

/// Address, function with its top bit set, and the exception's number.
constexpr std::size_t kExceptionSize = 3;
/// What each relay hop puts before a message: its address and the relay function.
constexpr std::size_t kHopSize = 2;

struct Outcome {
    ErrorCode Code = ErrorCode::Ok;
    int SubCode = 0;
    bool Final = false; ///< no further attempt can mend it
    Bytes Message;
};

Outcome AttemptSerial(sRequest& request, const Command& command, const RequestMessage& message);
Outcome AttemptMbTcp(sRequest& request, const Command& command, const RequestMessage& message);
Outcome AttemptTcpDirect(sRequest& request, const Command& command, const RequestMessage& message);

// `head` is as much of the answer's message as has arrived.

/// The length of the whole answer, or its least length while the count is not yet in.
std::size_t LengthOf(const AnswerLength& length, ByteView head);
bool CountTooLarge(const AnswerLength& length, ByteView head);
bool EchoDiffers(ByteView request, ByteView head, std::size_t echo);
/// True when relay level `level` (0 for the recorder) answers with an exception.
bool IsException(ByteView request, ByteView head, int level = 0);

/// Where the bytes of a message lie in a frame.
struct FrameLayout {
    std::size_t Lead = 0;
    std::size_t ByteWidth = 1;
    std::size_t CheckSize = 0;
    std::size_t Trailer = 0;

    constexpr std::size_t Position(std::size_t messageBytes) const { return Lead + ByteWidth * messageBytes; }
    constexpr std::size_t FrameSize(std::size_t messageBytes) const
    {
        return Position(messageBytes) + CheckSize + Trailer;
    }

    /// A message's secrets and its check bytes, as places in the piece of its frame that begins at
    /// `pieceStart`.
    Secrets Locate(const Secrets& hidden, std::size_t messageSize, std::size_t pieceStart = 0) const;
};

constexpr FrameLayout kRtuLayout{.CheckSize = kCrcSize};
constexpr FrameLayout kAsciiLayout{.Lead = 1, .ByteWidth = 2, .CheckSize = 2, .Trailer = 2};
constexpr FrameLayout kMbTcpLayout{.Lead = kMbTcpHeaderSize};

} // namespace tamiq
