#include "base/conversions.h"

#include <bit>
#include <cmath>

namespace tamiq {

float Float24ToFloat(std::span<const std::uint8_t, 3> stored)
{
    const std::uint32_t sign = stored[1] & 0x80U;
    const std::uint32_t exponent = stored[2];
    const std::uint32_t fraction = (stored[1] & 0x7FU) << 8 | stored[0];
    return std::bit_cast<float>(sign << 24 | exponent << 23 | fraction << 8);
}

void UInt32ToDecimalDigits(std::uint32_t value, std::span<std::uint8_t> digits)
{
    for (std::uint8_t& digit : digits) {
        digit = static_cast<std::uint8_t>(value % 10);
        value /= 10;
    }
}

std::int64_t Truncate(long double value)
{
    return std::fabs(value) < 0x1p63L ? static_cast<std::int64_t>(value) : 0;
}

} // namespace tamiq
