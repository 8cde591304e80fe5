#include "report/data/days/billable_time.h"

#include "report/data/days/report_days.h"

namespace tamiq {
namespace {

template <typename Day, typename HourOf>
void TakeNewestDay(DateTime& newest, const std::vector<Day>& days, HourOf hourOf)
{
    for (const Day& day : days) {
        if (const std::optional<Date> date = DateOfDay(day, hourOf))
            newest = std::max(newest, NextDayAt(*date, std::invoke(hourOf, day)));
    }
}

/// A record that is dated outside the ring tells nothing of the time that had come.
template <typename Hour>
void TakeNewestHour(DateTime& newest, const std::vector<Hour>& hours)
{
    const ValidHours valid(hours);
    for (int index = 0; index < std::ssize(hours); ++index) {
        if (valid(index))
            newest = std::max(newest, *ToDateTime(hours[index].Stamp));
    }
}

} // namespace

DateTime BillableUntil(const sAnswer& answer)
{
    if (answer.ImageTime == DateTime{})
        return DateTime::max();
    DateTime until = std::chrono::floor<std::chrono::hours>(answer.ImageTime);
    TakeNewestDay(until, answer.pDay800Arch, &sDay800Arch::ContractHour);
    TakeNewestDay(until, answer.DailyAvgRecords61, &sDayAvgRec61::ReportHour);
    TakeNewestHour(until, answer.pHour800Arch);
    TakeNewestHour(until, answer.pHour400Arch);
    TakeNewestHour(until, answer.HourlyRecords52);
    return until;
}

} // namespace tamiq
