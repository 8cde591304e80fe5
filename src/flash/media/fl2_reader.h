#pragma once

#include "flash/media/fl_file.h"
#include "flash/media/paged_image.h"
#include "flash/media/twofish.h"

namespace tamiq {

/// Fills the type and the geometry from a file's first bytes and `result.FileSize`.
ErrorCode DetectFl2File(ByteReader header, FlFileResult& result);

class Fl2Reader : public PagedImage {
public:
    Fl2Reader(Bytes file, const FlFileResult& detected);

    /// Checks the service block and takes the recorder's identification from it.
    ErrorCode CheckFl2File(FlFileResult& result);

private:
    ErrorCode DecipherBlock(std::size_t index, Bytes& plain) const override;
    ByteReader Block(std::size_t index) const;

    TwofishKeyInstance key_;
    bool hasKey_ = false;
};

} // namespace tamiq
