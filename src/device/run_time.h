#pragma once

#include "base/bytes.h"

namespace tamiq {

/// The recorder's operating time "Tнар".
struct RunTime {
    std::uint8_t Seconds = 0;
    std::uint8_t Minutes = 0;
    std::uint16_t Hours = 0;

    constexpr int TotalSeconds() const { return (Hours * 60 + Minutes) * 60 + Seconds; }
    bool operator==(const RunTime&) const = default;
};

// Where the recorder's counters start again from 0.
constexpr int kRunTimeWrapHours = 65'536;
constexpr int kVolumeCounterWrap = 10'000'000;

inline RunTime ReadRunTime(ByteReader bytes, std::size_t at)
{
    return {.Seconds = bytes.U8(at), .Minutes = bytes.U8(at + 1), .Hours = bytes.U16(at + 2)};
}

constexpr double TimeToHours(RunTime time)
{
    return time.TotalSeconds() / 3600.0;
}

} // namespace tamiq
