#pragma once

#include "base/date_time.h"

namespace tamiq {

/// Time and waiting, behind an interface so that tests never sleep.
class Clock {
public:
    virtual ~Clock() = default;

    /// The local wall-clock time.
    virtual DateTime Now() const = 0;
    /// A steady time, for measuring and for time-outs.
    virtual std::chrono::microseconds Elapsed() const = 0;
    /// Waits without using the processor, while the window stays alive.
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

Clock& SystemClock();

} // namespace tamiq
