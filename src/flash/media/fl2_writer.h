#pragma once

#include "device/connection_code.h"
#include "flash/media/image_output.h"
#include "flash/media/twofish.h"

#include <string>

namespace tamiq {

/// 64 upper-case hexadecimal digits.
using Fl2KeyText = std::string;

Fl2KeyText RandomFl2KeyText();

/// Writes an FL2 image block by block. Give it every page of the memory in order; for a recorder the last one
/// comes from `MakeServicePage`. A file left early ends after its last complete block.
class Fl2Writer {
public:
    /// Whether an image can name this medium as its origin.
    static bool Accepts(ConnectionCode source);

    /// `source` is the medium being read; one that is not accepted is `ConnectionUnsupported`.
    ErrorCode Create(const QString& path, ConnectionCode source, Fl2KeyText keyText = RandomFl2KeyText());
    ErrorCode WritePage(ByteView page);
    ErrorCode Close() { return output_.Close(); }

    QString SystemReason() const { return output_.SystemReason(); }

private:
    ErrorCode WriteBlock(ByteView plain);
    Bytes SpareBytes() const;

    ImageOutput output_;
    Fl2KeyText keyText_;
    TwofishKeyInstance key_;
    Bytes pending_;
    std::size_t blockCount_ = 0;
};

} // namespace tamiq
