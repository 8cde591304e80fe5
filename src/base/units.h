#pragma once

namespace tamiq {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;
constexpr int kMinutesPerDay = kHoursPerDay * kMinutesPerHour;
constexpr int kSecondsPerDay = kHoursPerDay * kSecondsPerHour;

constexpr double kMmInMetre = 1000;

} // namespace tamiq
