#include "flash/media/blowfish.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tamiq {
namespace {

/// A fixed-point number in base 2^32, its whole part first. Digits may leave their range until they are
/// carried.
using Digits = std::vector<std::int64_t>;

/// Adds factor * arctan(1 / kX) by its power series.
template <std::uint64_t kX>
void AddArcTangent(Digits& sum, int factor)
{
    std::vector<std::uint64_t> power(sum.size());
    power[0] = std::abs(factor) * kX;
    std::int64_t sign = factor < 0 ? -1 : 1;

    std::size_t first = 0;
    for (std::uint64_t divisor = 1; first < power.size(); divisor += 2, sign = -sign) {
        std::uint64_t powerRest = 0;
        std::uint64_t termRest = 0;
        for (std::size_t i = first; i < power.size(); ++i) {
            powerRest = powerRest << 32 | power[i];
            power[i] = powerRest / (kX * kX);
            powerRest %= kX * kX;
            termRest = termRest << 32 | power[i];
            sum[i] += sign * static_cast<std::int64_t>(termRest / divisor);
            termRest %= divisor;
        }
        while (first < power.size() && power[first] == 0)
            ++first;
    }
}

/// The first words of the fraction of pi, by Machin's formula.
std::vector<std::uint32_t> FractionOfPi(std::size_t count)
{
    constexpr std::size_t kGuardDigits = 2;
    Digits pi(1 + count + kGuardDigits);
    AddArcTangent<5>(pi, 16);
    AddArcTangent<239>(pi, -4);
    for (std::size_t i = pi.size() - 1; i > 0; --i)
        pi[i - 1] += pi[i] >> 32;

    std::vector<std::uint32_t> words(count);
    for (std::size_t i = 0; i < count; ++i)
        words[i] = static_cast<std::uint32_t>(pi[i + 1]);
    return words;
}

} // namespace

CBlowFish::CBlowFish(ByteView keyText)
{
    if (!IsKey(keyText))
        throw std::invalid_argument("empty Blowfish key");
    SetKey({keyText.begin(), std::ranges::find(keyText, 0)});
}

void CBlowFish::SetKey(ByteView key)
{
    static const std::vector<std::uint32_t> kInitialTables = FractionOfPi(tables_.size());
    std::ranges::copy(kInitialTables, tables_.begin());

    for (std::size_t i = 0; i < 4 * kSubkeyCount; ++i)
        tables_[i / 4] ^= std::uint32_t{key[i % key.size()]} << (24 - 8 * (i % 4));

    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < tables_.size(); i += 2) {
        EncipherBlock(left, right);
        tables_[i] = left;
        tables_[i + 1] = right;
    }
}

std::uint32_t CBlowFish::F(std::uint32_t x) const
{
    const auto box = [&](std::size_t n) {
        return tables_[kSubkeyCount + n * kSBoxSize + (x >> (24 - 8 * n) & 0xFF)];
    };
    return ((box(0) + box(1)) ^ box(2)) + box(3);
}

void CBlowFish::EncipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    for (std::size_t i = 0; i < kRounds; ++i) {
        left ^= tables_[i];
        right = std::exchange(left, right ^ F(left));
    }
    right = std::exchange(left, right ^ tables_[kRounds + 1]) ^ tables_[kRounds];
}

void CBlowFish::DecipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    for (std::size_t i = kRounds + 1; i > 1; --i) {
        left ^= tables_[i];
        right = std::exchange(left, right ^ F(left));
    }
    right = std::exchange(left, right ^ tables_[0]) ^ tables_[1];
}

Bytes CBlowFish::DecodeBuffer(ByteView source) const
{
    const ByteReader blocks = source;
    ByteWriter plain;
    for (std::size_t at = 0; at + kBlockSize <= blocks.Size(); at += kBlockSize) {
        std::uint32_t left = blocks.U32(at);
        std::uint32_t right = blocks.U32(at + 4);
        DecipherBlock(left, right);
        plain.U32(left).U32(right);
    }
    return plain.Take();
}

} // namespace tamiq
