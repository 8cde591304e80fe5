#pragma once

#include "base/bytes.h"
#include "base/error_code.h"
#include "device/flash_geometry.h"

#include <optional>

namespace tamiq {

/// An image in memory whose pages are enciphered and sealed in blocks. Keeps the block deciphered last,
/// since pages are mostly read in order.
class PagedImage {
public:
    virtual ~PagedImage() = default;

    /// A page of a damaged block comes as zeros, with `ImageDamaged`.
    ErrorCode ReadPage(int page, Bytes& bytes);

protected:
    PagedImage(Bytes file, FlashGeometry geometry, std::size_t blockSize);

    ByteReader File() const { return file_; }
    int LastPage() const { return geometry_.PageCount - 1; }

private:
    /// `plain` has the size of a block.
    virtual ErrorCode DecipherBlock(std::size_t index, Bytes& plain) const = 0;

    Bytes file_;
    FlashGeometry geometry_;
    Bytes block_;
    std::optional<std::size_t> blockIndex_;
    ErrorCode blockCode_ = ErrorCode::Ok;
};

} // namespace tamiq
