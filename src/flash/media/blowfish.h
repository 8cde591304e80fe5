#pragma once

#include "base/bytes.h"

#include <array>

namespace tamiq {

/// The standard Blowfish cipher, except that a block's halves lie little-endian in memory and that a key may
/// have any length.
class CBlowFish {
public:
    static constexpr std::size_t kBlockSize = 8;

    /// Whether a key text holds a byte before its end. The constructor raises `invalid_argument` otherwise.
    static bool IsKey(ByteView keyText) { return !keyText.empty() && keyText.front() != 0; }

    /// A zero byte ends the key.
    explicit CBlowFish(ByteView keyText);

    void EncipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecipherBlock(std::uint32_t& left, std::uint32_t& right) const;

    /// Deciphers in ECB mode. Bytes after the last whole block cannot be deciphered and are left out.
    Bytes DecodeBuffer(ByteView source) const;

private:
    static constexpr std::size_t kRounds = 16;
    static constexpr std::size_t kSubkeyCount = kRounds + 2;
    static constexpr std::size_t kSBoxSize = 256;

    void SetKey(ByteView key);
    std::uint32_t F(std::uint32_t x) const;

    /// The P-array, then the four S-boxes.
    std::array<std::uint32_t, kSubkeyCount + 4 * kSBoxSize> tables_;
};

} // namespace tamiq
