#include "flash/media/twofish.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace tamiq {
namespace {

using Block = std::array<std::uint8_t, kTwofishBlockSize>;

enum class Direction { Encrypt, Decrypt };

constexpr std::size_t kRounds = 16;
constexpr std::size_t kInputWhiteningAt = 0;
constexpr std::size_t kOutputWhiteningAt = 4;
constexpr std::size_t kRoundSubkeysAt = 8;

inline std::uint32_t G(const TwofishKeyInstance& key, std::uint32_t x)
{
    return key.SBoxes[0][x & 0xFF] ^ key.SBoxes[1][x >> 8 & 0xFF] ^ key.SBoxes[2][x >> 16 & 0xFF] ^
           key.SBoxes[3][x >> 24];
}

/// Enciphers or deciphers one block.
template <Direction kDirection>
Block Transform(const TwofishKeyInstance& key, const Block& input)
{
    constexpr bool kForward = kDirection == Direction::Encrypt;
    const auto load = [&](std::size_t word) {
        return qFromLittleEndian<std::uint32_t>(&input[4 * word]) ^
               key.Subkeys[(kForward ? kInputWhiteningAt : kOutputWhiteningAt) + word];
    };
    std::uint32_t a = load(0), b = load(1), c = load(2), d = load(3);

#pragma GCC unroll 16
    for (std::size_t round = 0; round < kRounds; ++round) {
        const std::size_t subkey = kRoundSubkeysAt + 2 * (kForward ? round : kRounds - 1 - round);
        const std::uint32_t t0 = G(key, a);
        const std::uint32_t t1 = G(key, std::rotl(b, 8));
        const std::uint32_t f0 = t0 + t1 + key.Subkeys[subkey];
        const std::uint32_t f1 = t0 + 2 * t1 + key.Subkeys[subkey + 1];
        c = std::exchange(a, kForward ? std::rotr(c ^ f0, 1) : std::rotl(c, 1) ^ f0);
        d = std::exchange(b, kForward ? std::rotl(d, 1) ^ f1 : std::rotr(d ^ f1, 1));
    }

    Block output;
    std::size_t word = 0;
    for (const std::uint32_t value : {c, d, a, b}) {
        qToLittleEndian(value ^ key.Subkeys[(kForward ? kOutputWhiteningAt : kInputWhiteningAt) + word],
                        &output[4 * word]);
        ++word;
    }
    return output;
}

Block Xor(Block block, const Block& other)
{
    std::ranges::transform(block, other, block.begin(), std::bit_xor());
    return block;
}

template <Direction kDirection>
Block TransformChained(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, const Block& input)
{
    if constexpr (kDirection == Direction::Encrypt)
        return cipher.Vector = Transform<kDirection>(key, Xor(input, cipher.Vector));
    else
        return Xor(Transform<kDirection>(key, input), std::exchange(cipher.Vector, input));
}

/// Shifts the register left as one big-endian number.
void ShiftIn(Block& shiftRegister, bool bit)
{
    for (auto byte = shiftRegister.rbegin(); byte != shiftRegister.rend(); ++byte)
        *byte = static_cast<std::uint8_t>(*byte << 1 | std::exchange(bit, *byte >> 7));
}

template <Direction kDirection>
void RunCfb1(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input, std::size_t bits,
             std::span<std::uint8_t> output)
{
    for (std::size_t n = 0; n < bits; ++n) {
        const unsigned mask = 0x80u >> n % 8;
        const bool in = input[n / 8] & mask;
        const bool out = in != (Transform<Direction::Encrypt>(key, cipher.Vector)[0] >> 7);
        output[n / 8] = static_cast<std::uint8_t>((output[n / 8] & ~mask) | (out ? mask : 0));
        ShiftIn(cipher.Vector, kDirection == Direction::Encrypt ? out : in);
    }
}

template <Direction kDirection>
std::size_t Run(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input,
                std::size_t bits, std::span<std::uint8_t> output)
{
    if (bits > 8 * std::min(input.size(), output.size()))
        throw ShortBuffer();
    if (cipher.Mode == TwofishMode::Cfb1) {
        RunCfb1<kDirection>(cipher, key, input, bits, output);
        return bits;
    }

    const std::size_t size = bits / 8 / kTwofishBlockSize * kTwofishBlockSize;
    for (std::size_t at = 0; at < size; at += kTwofishBlockSize) {
        Block block;
        std::copy_n(&input[at], block.size(), block.begin());
        block = cipher.Mode == TwofishMode::Cbc ? TransformChained<kDirection>(cipher, key, block)
                                                : Transform<kDirection>(key, block);
        std::ranges::copy(block, &output[at]);
    }
    return 8 * size;
}

} // namespace

std::size_t TwofishBlockEncrypt(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input,
                                std::size_t bits, std::span<std::uint8_t> output)
{
    return Run<Direction::Encrypt>(cipher, key, input, bits, output);
}

std::size_t TwofishBlockDecrypt(TwofishCipherInstance& cipher, const TwofishKeyInstance& key, ByteView input,
                                std::size_t bits, std::span<std::uint8_t> output)
{
    return Run<Direction::Decrypt>(cipher, key, input, bits, output);
}

bool TwofishEncryptUnits(const TwofishKeyInstance& key, ByteView units, std::span<std::uint8_t> output)
{
    TwofishCipherInstance ecb;
    TwofishBlockEncrypt(ecb, key, units, 8 * units.size(), output);

    Bytes restored(units.size());
    TwofishDecryptUnits(key, output.first(units.size()), restored);
    return std::ranges::equal(units, restored);
}

void TwofishDecryptUnits(const TwofishKeyInstance& key, ByteView units, std::span<std::uint8_t> output)
{
    TwofishCipherInstance ecb;
    TwofishBlockDecrypt(ecb, key, units, 8 * units.size(), output);
}

} // namespace tamiq
