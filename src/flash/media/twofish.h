#pragma once

#include "base/bytes.h"

#include <array>
#include <string_view>

// The standard Twofish cipher. Keys and initialisation vectors are hexadecimal texts, in either case.
namespace tamiq {

constexpr std::size_t kTwofishBlockSize = 16;
/// FL2 images are enciphered in units of four independent blocks.
constexpr std::size_t kTwofishUnitSize = 64;

enum class TwofishStatus { Ok = 1, BadKeyText = -2, BadVectorText = -8 };
enum class TwofishMode { Ecb = 1, Cbc = 2, Cfb1 = 3 };

/// A key schedule. It serves both directions.
struct TwofishKeyInstance {
    std::array<std::uint32_t, 40> Subkeys{};
    /// The keyed S-box of each byte position, already multiplied by its MDS column.
    std::array<std::array<std::uint32_t, 256>, 4> SBoxes{};
};

struct TwofishCipherInstance {
    TwofishMode Mode = TwofishMode::Ecb;
    /// CBC's chaining value or CFB1's shift register, carried from call to call.
    std::array<std::uint8_t, kTwofishBlockSize> Vector{};
};

/// `keyBits` is 128, 192 or 256, and the text must have the digits for them.
TwofishStatus TwofishMakeKey(TwofishKeyInstance& key, int keyBits, std::string_view keyText);
TwofishStatus TwofishCipherInit(TwofishCipherInstance& cipher, TwofishMode mode,
                                std::string_view vectorText = {});

// Both return the number of bits processed: ECB and CBC take whole blocks only. The output may be the input.
// They raise `ShortBuffer` when either is shorter than that.
std::size_t TwofishBlockEncrypt(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input,
                                std::size_t bits, std::span<std::uint8_t> output);
std::size_t TwofishBlockDecrypt(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input,
                                std::size_t bits, std::span<std::uint8_t> output);

/// ECB over whole units, into another buffer. False when the result does not decipher back to the input.
bool TwofishEncryptUnits(const TwofishKeyInstance& key, ByteView units, std::span<std::uint8_t> output);
void TwofishDecryptUnits(const TwofishKeyInstance& key, ByteView units, std::span<std::uint8_t> output);

} // namespace tamiq
