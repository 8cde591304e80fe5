#include "report/data/days/hours_without_records.h"

namespace tamiq {

std::vector<HourWithoutRecord> HoursWithoutRecords(DateTime since, DateTime last, std::int64_t seconds)
{
    std::vector<HourWithoutRecord> hours;
    for (DateTime end = since + std::chrono::hours(1); end <= last && seconds > 0;
         end += std::chrono::hours(1)) {
        const int within = static_cast<int>(std::min<std::int64_t>(seconds, kSecondsPerHour));
        hours.push_back({end, within});
        seconds -= within;
    }
    return hours;
}

std::vector<HourWithoutRecord> RequestedHoursWithout::Before(const sHourRec52& hour, int secondsOn,
                                                             int downSeconds)
{
    const std::optional<DateTime> at = ToDateTime(hour.Stamp);
    if (!at || *at <= since_)
        return {};
    return ClockSpan{.Since = std::exchange(since_, *at), .Until = *at}.HoursBefore(std::int64_t{secondsOn} +
                                                                                    downSeconds);
}

std::vector<HourWithoutRecord> RequestedHoursWithout::After(int secondsOn, DateTime closes) const
{
    return ClockSpan{.Since = since_, .Until = closes}.HoursUpTo(secondsOn);
}

} // namespace tamiq
