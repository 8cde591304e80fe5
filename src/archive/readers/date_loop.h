#pragma once

#include "archive/readers/reading_steps.h"

#include <functional>

namespace tamiq {

/// One archive request for each date of the chosen period.
struct DateLoop {
    bool (*Request)(sRequest&, sAnswer&, Date);
    ErrorCode Fault;

    // The log rows. "%1" stands for the date.
    const char* Asking;
    const char* Received;
    const char* Missing;
    const char* Interrupted;

    /// The row `Received` shows the gauge and the others no progress, instead of 0 and 100 for each date.
    bool LogsGauge = false;
    bool GaugeSkipsEmptyDates = false;
};

/// Only a recorder answers requests: a card or an image is `NotSupported`.
bool CanSendRequests(RunContext& run);

/// `stored` counts the records received so far. After each date that brought some, `take` gets the index of
/// each new one, and then `afterDate` shows them.
bool RunDateLoop(RunContext& run, const DateLoop& loop, const std::function<std::size_t()>& stored,
                 const std::function<void(int index)>& take, const std::function<void()>& afterDate);
/// The same over `dates` alone, in their order.
bool RunDateLoop(RunContext& run, const DateLoop& loop, const std::vector<Date>& dates,
                 const std::function<std::size_t()>& stored, const std::function<void(int index)>& take,
                 const std::function<void()>& afterDate);

} // namespace tamiq
