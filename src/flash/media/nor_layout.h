#pragma once

#include "device/flash_geometry.h"

// The NOR card stands in for a DataFlash of 8192 pages of 1056 bytes, which is more than its 8 MiB hold.
// The pages lie back to back as far as they fit, and the chip's end keeps the start of the last page.
namespace tamiq::nor {

constexpr int kChipSize = 0x800000;
constexpr int kProgramPageSize = 256;
constexpr int kLastPage = GeometryOf(FlashType::Nor).PageCount - 1;
constexpr int kLastPageAddress = kChipSize - kProgramPageSize;

constexpr int AddressOf(int page)
{
    return page == kLastPage ? kLastPageAddress : page * GeometryOf(FlashType::Nor).PageSize;
}

} // namespace tamiq::nor
