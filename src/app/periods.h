#pragma once

#include "base/error_code.h"
#include "run/run_options.h"

#include <vector>

namespace tamiq {

struct Period {
    DateTime From{};
    DateTime To{};

    bool operator==(const Period&) const = default;
};

/// The day from which the calendars count, and which stands for "no date".
constexpr Date kNoDate{std::chrono::year{1899} / 12 / 30};

/// The first day of the month that the window offers: early in a month, the one that has just ended.
Date DefaultMonth(DateTime now);

/// The last day of a month that begins on any day, but never later than now.
DateTime MonthEnd(Date start, DateTime now);

/// What the user is warned of, in order, before a run over this period starts.
std::vector<ErrorCode> PeriodWarnings(PeriodKind kind, Period period, DateTime now);

} // namespace tamiq
