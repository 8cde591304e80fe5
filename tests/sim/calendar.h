#pragma once

#include <chrono>

namespace tamiq::sim {

/// The same type as the program's `DateTime`.
using Time = std::chrono::local_seconds;

constexpr Time At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    using namespace std::chrono;
    return local_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} +
           seconds{second};
}

constexpr Time MidnightOf(Time time)
{
    return std::chrono::floor<std::chrono::days>(time);
}

/// A time in the fields that a recorder keeps.
struct Stamp {
    constexpr explicit Stamp(Time time)
    {
        const auto midnight = std::chrono::floor<std::chrono::days>(time);
        const std::chrono::year_month_day date{midnight};
        const std::chrono::hh_mm_ss clock{time - midnight};
        Year = int{date.year()} - 2000;
        Month = static_cast<int>(unsigned{date.month()});
        Day = static_cast<int>(unsigned{date.day()});
        Weekday = static_cast<int>(std::chrono::weekday{midnight}.c_encoding()) + 1;
        Hour = static_cast<int>(clock.hours().count());
        Minute = static_cast<int>(clock.minutes().count());
        Second = static_cast<int>(clock.seconds().count());
    }

    int Year; ///< From 2000.
    int Month;
    int Day;
    int Weekday; ///< Sunday is 1.
    int Hour;
    int Minute;
    int Second;
};

} // namespace tamiq::sim
