#pragma once

#include <cstdint>

namespace tamiq {

/// In a volume or a time: the value cannot be determined. It prints as "*".
constexpr int kNotAvailable = -1;

/// A contract flow of all ones is not available, and neither is the volume of any time billed at it.
constexpr bool IsAvailableFlow(std::uint32_t perHour)
{
    return perHour != static_cast<std::uint32_t>(kNotAvailable);
}

} // namespace tamiq
