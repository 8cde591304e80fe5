#pragma once

#include "base/md5.h"

#include <algorithm>

// The FL files seal their pieces with an MD5 digest in lower-case hexadecimal digits.
namespace tamiq {

constexpr std::size_t kSealSize = 32;

inline bool MatchesSeal(ByteView bytes, ByteView seal)
{
    return std::ranges::equal(MD5HexOf(bytes), seal);
}

/// For bytes that end with their own seal.
inline bool IsSealed(ByteView bytes)
{
    return bytes.size() >= kSealSize &&
           MatchesSeal(bytes.first(bytes.size() - kSealSize), bytes.last(kSealSize));
}

} // namespace tamiq
