#pragma once

#include "base/bytes.h"

#include <array>
#include <string>

namespace tamiq {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest MD5Of(ByteView bytes);

/// The digest as 32 lower-case hexadecimal digits.
std::string MD5HexOf(ByteView bytes);

} // namespace tamiq
