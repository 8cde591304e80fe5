#pragma once

#include "report/data/build/daily_rows.h"
#include "report/data/build/head_lines.h"
#include "report/data/days/day_sums.h"

// The counters of the day records that open and close a period, judged by the hours that the ring keeps.
namespace tamiq {

/// A day record reads its counters at the moment that closes its day, as the hourly record stamped then does.
/// Where the ring still holds that record and the hours' line takes its step across the record's reading of a
/// counter as no reading, the day's same reading is none either: it gives way to the reading at the edge at
/// which the days' bills share that step. Where the ring no longer holds the hour, the day's counters stand.
template <typename Day, typename Hour>
Day JudgedByHours(Day day, const HourSteps<Hour>& steps, const CounterRange& range)
{
    int reportHour = 0;
    if constexpr (requires { day.ContractHour; })
        reportHour = day.ContractHour;
    else
        reportHour = day.ReportHour;
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || reportHour >= kHoursPerDay)
        return day;
    const DateTime closes = NextDayAt(*date, reportHour);
    const std::vector<Hour>& hours = steps.Hours();
    for (int index = 0; index < std::ssize(hours); ++index) {
        const Hour& hour = hours[index];
        if (ToDateTime(hour.Stamp) != closes || !steps.IsRecord(index))
            continue;
        const bool standard = !steps.IsValid(index) && hour.V == day.V;
        const bool working = steps.WorkingReadingAtOrBefore(index) != index && hour.Vru == day.Vru;
        if (!standard && !working)
            continue;
        if (!standard) {
            // The standard counter's step ends at the record.
            if (const std::optional<Hour> working = WorkingAtEdge(steps, index, reportHour, range))
                day.Vru = working->Vru;
            return day;
        }
        const std::optional<Hour> edge = ClosingAtEdge(steps, index, reportHour, range);
        if (!edge)
            return day;
        day.V = edge->V;
        if (working)
            day.Vru = edge->Vru;
        return day;
    }
    return day;
}

/// The ends of a period of days, the counters of each day that disagree with the days beside it judged by the
/// hours that `hours` keeps of them.
template <typename Day, typename Hour>
PeriodEnds EndsOfJudgedDays(const std::vector<Day>& days, const std::vector<Hour>& hours, RecordIndex first,
                            RecordIndex last, const CounterRange& range, FlowLimit limit)
{
    std::optional<HourSteps<Hour>> steps;
    std::vector<Day> judged;
    const auto judge = [&](RecordIndex index) -> RecordIndex {
        if (!index)
            return std::nullopt;
        const Day& day = days.at(*index);
        if (!DoubtsCounters(days, static_cast<int>(*index)) || hours.empty()) {
            judged.push_back(day);
        } else {
            if (!steps)
                steps.emplace(hours, limit);
            judged.push_back(JudgedByHours(day, *steps, range));
        }
        return judged.size() - 1;
    };
    const RecordIndex opening = judge(first);
    const RecordIndex closing = judge(last);
    return EndsOfDays(judged, opening, closing, range);
}

} // namespace tamiq
