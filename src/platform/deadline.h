#pragma once

#include "platform/clock.h"

#include <algorithm>

namespace tamiq {

/// The end of a wait that began at construction.
class Deadline {
public:
    Deadline(const Clock& clock, std::chrono::milliseconds limit)
        : clock_(clock), end_(clock.Elapsed() + limit)
    {
    }

    bool Passed() const { return clock_.Elapsed() >= end_; }

    std::chrono::milliseconds Left() const
    {
        return std::chrono::ceil<std::chrono::milliseconds>(std::max(end_ - clock_.Elapsed(), {}));
    }

private:
    const Clock& clock_;
    std::chrono::microseconds end_;
};

} // namespace tamiq
