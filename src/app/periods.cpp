#include "app/periods.h"

namespace tamiq {

using namespace std::chrono;

Date DefaultMonth(DateTime now)
{
    constexpr int kReportingDays = 5;
    constexpr int kReportingDaysOfJanuary = 10; // the New Year holidays
    const CivilTime today = ToCivil(now);
    const Date first = FirstOfMonth(DateOf(now));
    const bool early = today.Day <= (today.Month == 1 ? kReportingDaysOfJanuary : kReportingDays);
    return early ? FirstOfMonth(first - days(1)) : first;
}

DateTime MonthEnd(Date start, DateTime now)
{
    const year_month_day next = year_month_day(start) + months(1);
    const Date end = next.ok() ? Date(next) - days(1) : Date(next.year() / next.month() / last);
    return std::min<DateTime>(end, now);
}

std::vector<ErrorCode> PeriodWarnings(PeriodKind kind, Period period, DateTime now)
{
    using enum ErrorCode;
    const struct {
        PeriodKind Kind;
        bool Applies;
        ErrorCode Warning;
    } checks[] = {
        {PeriodKind::Month, period.From == FirstOfMonth(kNoDate), NoMonthChosen},
        {PeriodKind::Month, period.To > now, MonthEndInFuture},
        {PeriodKind::Month, period.From > now, MonthStartInFuture},
        {PeriodKind::Period, period.From == kNoDate, NoPeriodStartChosen},
        {PeriodKind::Period, period.To == kNoDate, NoPeriodEndChosen},
        {PeriodKind::Period, period.From > now, PeriodStartInFuture},
        {PeriodKind::Period, period.To > now, PeriodEndInFuture},
        {PeriodKind::OneDay, period.From == kNoDate, NoDayChosen},
        {PeriodKind::OneDay, period.From > now, DayInFuture},
    };

    std::vector<ErrorCode> warnings;
    for (const auto& check : checks) {
        if (check.Kind == kind && check.Applies)
            warnings.push_back(check.Warning);
    }
    return warnings;
}

} // namespace tamiq
