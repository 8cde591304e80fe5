#pragma once

#include "device/answer.h"
#include "device/exchange_log.h"
#include "device/request.h"

#include <optional>

// One request and its answer, in any of the four framings. Commands deal in messages: address, function and
// data, without check bytes, ASCII coding or TCP header. All positions and lengths here count in a message.
namespace tamiq {

enum class Framing { Rtu, Ascii, MbTcp, TcpDirect };

Framing FramingOf(ConnectionCode code);

constexpr std::uint8_t kReadRegisters = 0x03;
constexpr std::uint8_t kWriteRegisters = 0x10;
constexpr std::uint8_t kRelayFunction = 0x37;
constexpr std::uint8_t kNativeFunction = 0x46;

// The numbers of ModBus exceptions.
constexpr int kIllegalFunction = 1;
constexpr int kIllegalDataAddress = 2;
constexpr int kIllegalDataValue = 3;

struct RequestMessage {
    Bytes Content;
    /// The log hides these bytes, and then the check bytes too, which would give them away.
    Secrets Hidden;
};

/// Address, function 70, the sub-function, its arguments and the password.
RequestMessage NativeRequest(const sRequest& request, std::uint8_t subFunction, ByteView arguments = {});
/// Address, function 3, the first register and their number.
RequestMessage ReadRegistersRequest(std::uint8_t address, int firstRegister, int count);

/// `Fixed` bytes, and `Unit` more for each that the count byte at `CountAt` announces.
struct AnswerLength {
    std::size_t Fixed = 0;
    std::size_t CountAt = 0; ///< 0 for an answer without a count
    std::size_t Unit = 1;
    /// A larger count is refused as `ShortAnswer`, as is any answer beyond 256 bytes over TCP.
    std::size_t MaxCount = 255;
    /// The count tells only whether one `Unit` follows or none.
    bool OneUnitAtMost = false;
};

/// Address, function, a byte count and that many bytes.
constexpr AnswerLength kCountedAnswer{.Fixed = 3, .CountAt = 2};

// `Echo` is the number of leading bytes in which an answer must repeat its request, or be `WrongAnswer`.

struct SerialRules {
    /// Where the reads before the last one end: `{3, 6}` reads three bytes, three more, and the rest. The
    /// count byte must lie in them. None reads the whole answer at once.
    std::vector<std::size_t> Heads{3};
    /// Compared after the first read. What is to be compared after the check bytes belongs in `Check`.
    std::size_t Echo = 2;
    /// The last read brought nothing.
    ErrorCode SilentTail = ErrorCode::NoAnswer;
    /// Where they differ for an answer whose count is 0: its check bytes are missing, or cut short.
    std::optional<std::pair<ErrorCode, ErrorCode>> EmptyTail;
};

struct MbTcpRules {
    std::size_t Echo = 2;
    /// A shorter answer is `ShortAnswer` before its echo is compared.
    std::size_t LengthBeforeEcho = 0;
    /// Nothing came.
    ErrorCode Silence = ErrorCode::GatewayNoAnswer;
};

struct TcpDirectRules {
    std::size_t Echo = 2;
    std::size_t LengthBeforeEcho = 0;
    /// Every answer is awaited until it is complete. A gathered one is also logged piece by piece, and an
    /// exception is tried again; otherwise the answer is one line of the log and an exception is final.
    bool Gathered = true;
    /// Fewer bytes came than an exception has.
    ErrorCode Fragment = ErrorCode::TcpNoHeader;
    /// An exception is tried again although the answer is not gathered.
    bool RetriesException = false;
};

/// A request, and what makes its answer good in each framing.
struct Command {
    RequestMessage Message;
    AnswerLength Length;

    SerialRules Serial;
    std::optional<SerialRules> Ascii; ///< where it differs from `Serial`
    MbTcpRules MbTcp;
    TcpDirectRules TcpDirect;

    /// The command's own tests of a complete and intact answer. Anything but `Ok` costs an attempt.
    std::function<ErrorCode(ByteReader answer)> Check;
    /// What goes out after a failed attempt, when not `Message` again.
    std::optional<RequestMessage> Repeat;
    /// The pairs of address and `kRelayFunction` that lead the message. Each level may answer with an
    /// exception; only the first level's number gets `kTcpExceptionBase`. The serial `Heads` must be 2, 4, …
    /// for the hops and then three bytes more; a further hop that stays silent has its own codes.
    int RelayHops = 0;
    /// What the log hides of the answer, with its check bytes.
    Secrets HiddenInAnswer;
};

/// Makes up to `RetryCount` attempts over the request's link, and leaves the outcome's code in `answer`.
/// The message returned has exactly the length that `command.Length` gives it.
std::optional<Bytes> Transact(sRequest& request, sAnswer& answer, const Command& command);

/// For transactions that share one budget of `RetryCount` requests, and count them in `requestsSent`. Once
/// the budget is spent, each has a single attempt.
std::optional<Bytes> Transact(sRequest& request, sAnswer& answer, const Command& command, int& requestsSent);

/// True when the last transaction ended with this ModBus exception from the recorder itself.
bool RefusedWith(const sRequest& request, const sAnswer& answer, int exception);

} // namespace tamiq
