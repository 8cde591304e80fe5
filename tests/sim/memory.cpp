#include "sim/memory.h"

#include <algorithm>
#include <stdexcept>

namespace tamiq::sim {

namespace {

constexpr std::uint8_t kErased = 0xFF;

} // namespace

Memory::Memory(int flashType, Layout layout)
    : pageSize_(flashType == 3 ? 264 : 1056), pageCount_(flashType == 3 ? 2048 : 8192), layout_(layout)
{
}

bool Memory::IsErased(int firstPage, int pages) const
{
    return pages_.lower_bound(firstPage) == pages_.lower_bound(firstPage + pages);
}

Bytes Memory::Peek(int page, int offset, int count) const
{
    CheckRange(page, offset, count);
    const auto found = pages_.find(page);
    if (found == pages_.end())
        return Bytes(count, kErased);
    const auto first = found->second.begin() + offset;
    return {first, first + count};
}

void Memory::Poke(int page, int offset, const Bytes& bytes)
{
    CheckRange(page, offset, static_cast<int>(bytes.size()));
    Bytes& contents = pages_.try_emplace(page, pageSize_, kErased).first->second;
    std::ranges::copy(bytes, contents.begin() + offset);
}

void Memory::CheckRange(int page, int offset, int count) const
{
    if (page < 0 || page >= pageCount_ || offset < 0 || count < 0 || offset + count > pageSize_)
        throw std::out_of_range("beyond a page of the simulated flash");
}

} // namespace tamiq::sim
