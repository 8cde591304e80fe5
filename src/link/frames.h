#pragma once

#include "base/bytes.h"

#include <optional>

// How a message (address, function, data) looks on the wire.
namespace tamiq {

constexpr std::size_t kCrcSize = 2;
/// Transaction, protocol and length.
constexpr std::size_t kMbTcpHeaderSize = 6;

/// The message and its CRC.
Bytes EncodeRtu(ByteView message);
/// Nothing when the CRC is wrong.
std::optional<Bytes> DecodeRtu(ByteView frame);

/// ":", the message and its LRC in hexadecimal, CR LF. Empty unless the message has 2 to 512 bytes.
Bytes EncodeModBusAscii(ByteView message);
/// Nothing when the LRC is wrong or a character before the line's end is no hexadecimal digit.
std::optional<Bytes> DecodeModBusAscii(ByteView text);
/// The bytes that the text spells so far, up to the first pair that is no hexadecimal number.
Bytes AsciiPairs(ByteView text);

Bytes EncodeMbTcp(std::uint16_t transactionId, ByteView message);

} // namespace tamiq
