#pragma once

#include <cstdint>

namespace tamiq::test {

/// How far, in m³, a reading at an end of a period may lie from the meter's where the damage destroyed it at
/// a moment at which no day record reads the counters: the counters' steps around it hold it only to within
/// the whole cubic metres that each of the two counters keeps. A bill whose end is held so may lie off by as
/// much in its standard volume and in its total, for each such end.
inline constexpr std::int64_t kHeldByTheSteps = 2;

} // namespace tamiq::test
