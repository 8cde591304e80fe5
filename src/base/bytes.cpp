#include "base/bytes.h"

#include "base/conversions.h"

#include <algorithm>

namespace tamiq {

float ByteReader::F24(std::size_t at) const
{
    return Float24ToFloat(View(at, 3).first<3>());
}

std::uint8_t ByteReader::Bcd(std::size_t at) const
{
    return BcdToByte(U8(at));
}

ByteWriter& ByteWriter::U8(std::uint32_t value)
{
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

ByteWriter& ByteWriter::Append(ByteView bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

void CopyBytes(ByteView source, std::span<std::uint8_t> target, std::size_t at)
{
    if (at > target.size() || source.size() > target.size() - at)
        throw ShortBuffer();
    std::ranges::copy(source, target.subspan(at).begin());
}

} // namespace tamiq
