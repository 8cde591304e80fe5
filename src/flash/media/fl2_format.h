#pragma once

#include "device/connection_code.h"
#include "flash/media/twofish.h"

// An FL2 image is an origin code followed by blocks. A block holds enciphered pages, an enciphered check unit
// that starts with their seal, and two spare bytes; those of the first blocks spell the key.
namespace tamiq::fl2 {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kDataSize = 132 * kTwofishUnitSize;
constexpr std::size_t kSpareAt = kDataSize + kTwofishUnitSize;
constexpr std::size_t kSpareSize = 2;
constexpr std::size_t kBlockSize = kSpareAt + kSpareSize;

constexpr int kKeyBits = 256;
constexpr std::size_t kKeyTextSize = kKeyBits / 4;
constexpr std::size_t kKeyBlockCount = kKeyTextSize / kSpareSize;

/// The kind of an image, by the medium it was read from; `None` for a code that no image carries.
constexpr ConnectionCode FileTypeOf(ConnectionCode origin)
{
    using enum ConnectionCode;
    if (IsOneOf(origin, {ComAdapter, CardDump}))
        return Fl2Card;
    if (IsOneOf(origin,
                {RtuRegisters, ServiceFE, RecorderDump, MbTcpRegisters, TcpDirectRegisters, AsciiRegisters}))
        return Fl2Recorder;
    return None;
}

} // namespace tamiq::fl2
