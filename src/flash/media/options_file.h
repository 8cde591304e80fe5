#pragma once

#include "base/bytes.h"
#include "base/error_code.h"

namespace tamiq {

constexpr std::int64_t kMaxOptionsFileSize = 1056;

/// Checks and deciphers the bytes of an FTP options file. A failure leaves `text` as it was.
ErrorCode DecodeOptionsFile(ByteView file, Bytes& text);

} // namespace tamiq
