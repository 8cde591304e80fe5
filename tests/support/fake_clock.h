#pragma once

#include "platform/clock.h"

namespace tamiq::test {

/// A clock that only pauses move on.
class FakeClock : public Clock {
public:
    DateTime Start = *MakeDateTime({2024, 4, 10, 12, 0, 0});

    DateTime Now() const override { return Start + std::chrono::floor<std::chrono::seconds>(elapsed_); }
    std::chrono::microseconds Elapsed() const override { return elapsed_; }
    void Pause(std::chrono::milliseconds duration) override { elapsed_ += duration; }

private:
    std::chrono::microseconds elapsed_{};
};

} // namespace tamiq::test
