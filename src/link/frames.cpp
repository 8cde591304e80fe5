#include "link/frames.h"

#include "base/crc.h"

#include <charconv>
#include <numeric>

namespace tamiq {
namespace {

std::uint8_t Sum(ByteView bytes)
{
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0U));
}

} // namespace

Bytes EncodeRtu(ByteView message)
{
    return ByteWriter().Append(message).U16(Crc16ModBus(message)).Take();
}

std::optional<Bytes> DecodeRtu(ByteView frame)
{
    if (frame.size() < kCrcSize || Crc16ModBus(frame) != 0)
        return std::nullopt;
    return Bytes(frame.begin(), frame.end() - kCrcSize);
}

Bytes EncodeModBusAscii(ByteView message)
{
    constexpr std::size_t kShortest = 2;
    constexpr std::size_t kLongest = 512;
    constexpr char kDigits[] = "0123456789ABCDEF";
    if (message.size() < kShortest || message.size() > kLongest)
        return {};

    ByteWriter text;
    text.U8(':');
    for (const std::uint8_t byte : ByteWriter().Append(message).U8(-Sum(message)).Take())
        text.U8(kDigits[byte >> 4]).U8(kDigits[byte & 0x0F]);
    return text.U8('\r').U8('\n').Take();
}

Bytes AsciiPairs(ByteView text)
{
    Bytes bytes;
    for (std::size_t at = 1; at + 2 <= text.size(); at += 2) {
        const char* const pair = reinterpret_cast<const char*>(&text[at]);
        std::uint8_t byte = 0;
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
            break;
        bytes.push_back(byte);
    }
    return bytes;
}

std::optional<Bytes> DecodeModBusAscii(ByteView text)
{
    Bytes bytes = AsciiPairs(text);
    if (bytes.empty() || Sum(bytes) != 0)
        return std::nullopt;
    // Either character of the line's end is enough to mark it.
    const ByteView rest = text.subspan(1 + 2 * bytes.size());
    if (!rest.empty() && rest[0] != '\r' && (rest.size() < 2 || rest[1] != '\n'))
        return std::nullopt;
    bytes.pop_back();
    return bytes;
}

Bytes EncodeMbTcp(std::uint16_t transactionId, ByteView message)
{
    constexpr std::uint16_t kModBusProtocol = 0;
    const auto length = static_cast<std::uint16_t>(message.size());
    return ByteWriter().U16Be(transactionId).U16Be(kModBusProtocol).U16Be(length).Append(message).Take();
}

} // namespace tamiq
