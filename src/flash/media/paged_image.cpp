#include "flash/media/paged_image.h"

#include <algorithm>

namespace tamiq {

PagedImage::PagedImage(Bytes file, FlashGeometry geometry, std::size_t blockSize)
    : file_(std::move(file)), geometry_(geometry), block_(blockSize)
{
}

ErrorCode PagedImage::ReadPage(int page, Bytes& bytes)
{
    if (page < 0 || page > LastPage())
        return ErrorCode::FlPageOutOfRange;

    const std::size_t at = static_cast<std::size_t>(page) * geometry_.PageSize;
    if (const std::size_t index = at / block_.size(); index != blockIndex_) {
        blockCode_ = DecipherBlock(index, block_);
        blockIndex_ = index;
        if (blockCode_ != ErrorCode::Ok)
            std::ranges::fill(block_, 0);
    }
    const ByteView plain = ByteReader(block_).View(at % block_.size(), geometry_.PageSize);
    bytes.assign(plain.begin(), plain.end());
    return blockCode_;
}

} // namespace tamiq
