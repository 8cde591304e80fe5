#include "base/md5.h"

#include <cmath>
#include <utility>

namespace tamiq {
namespace {

constexpr std::size_t kBlockSize = 64;
constexpr std::size_t kLengthSize = 8;
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

using State = std::array<std::uint32_t, 4>;

const std::array<std::uint32_t, 64> kSines = [] {
    std::array<std::uint32_t, 64> sines{};
    for (std::size_t i = 0; i < sines.size(); ++i)
        sines[i] = static_cast<std::uint32_t>(std::fabs(std::sin(static_cast<double>(i + 1))) * 0x1p32);
    return sines;
}();

void MD5Transform(State& state, ByteReader block)
{
    std::uint32_t words[16];
#pragma GCC unroll 16
    for (std::size_t i = 0; i < 16; ++i)
        words[i] = block.U32(4 * i);

    auto [a, b, c, d] = state;
#pragma GCC unroll 64
    for (std::size_t step = 0; step < 64; ++step) {
        std::uint32_t sum = a + kSines[step];
        switch (step / 16) {
        case 0: sum += words[step] + (d ^ (b & (c ^ d))); break;
        case 1: sum += words[(5 * step + 1) % 16] + (c ^ (d & (b ^ c))); break;
        case 2: sum += words[(3 * step + 5) % 16] + (b ^ c ^ d); break;
        default: sum += words[7 * step % 16] + (c ^ (b | ~d)); break;
        }
        a = std::exchange(d, std::exchange(c, b));
        b += std::rotl(sum, kRotations[step / 16][step % 4]);
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

/// Digests the whole blocks and returns the rest.
ByteView MD5Update(State& state, ByteView bytes)
{
    for (; bytes.size() >= kBlockSize; bytes = bytes.subspan(kBlockSize))
        MD5Transform(state, bytes.first(kBlockSize));
    return bytes;
}

} // namespace

Md5Digest MD5Of(ByteView bytes)
{
    State state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

    ByteWriter tail;
    tail.Append(MD5Update(state, bytes)).U8(0x80);
    while (tail.View().size() % kBlockSize != kBlockSize - kLengthSize)
        tail.U8(0);
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    tail.U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
    MD5Update(state, tail.View());

    Md5Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
    return digest;
}

std::string MD5HexOf(ByteView bytes)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : MD5Of(bytes))
        hex.append({kDigits[byte >> 4], kDigits[byte & 0x0F]});
    return hex;
}

} // namespace tamiq
