#pragma once

#include "report/data/builders/daily_rows.h"
#include "report/data/builders/head_text.h"
#include "report/data/days/day_sums.h"

// The counters of the day records that open and close a period, judged by the hours that the ring keeps.
namespace tamiq {

/// The ends of a period of days, the counters of each day that disagree with the days beside it judged by the
/// hours that `judgeOf()` judge: the period closes with its last day's readings judged so, and opens with
/// the readings that the line held as its first day opened, which are those that closed the day before. A
/// day's volume is what its recorder measured, so that a counter set within it leaves its readings apart by
/// more than the day's volume: only the line tells where it opened. The hours are asked for only where a day
/// is doubted, so that a head of days that agree judges none.
template <typename Day, typename Ask>
PeriodEnds EndsOfJudgedDays(const std::vector<Day>& days, const Ask& judgeOf, RecordIndex first,
                            RecordIndex last, const CounterRange& range)
{
    const auto doubted = [&](RecordIndex index) {
        return index && DoubtsCounters(days, static_cast<int>(*index)) && !judgeOf().Hours().empty();
    };
    std::vector<Day> judged;
    const auto judgedDay = [&](RecordIndex index) -> RecordIndex {
        if (!index)
            return std::nullopt;
        const Day& day = days.at(*index);
        judged.push_back(doubted(index) ? JudgedByHours(day, judgeOf(), range) : day);
        return judged.size() - 1;
    };
    const RecordIndex opening = judgedDay(first);
    const RecordIndex closing = judgedDay(last);
    PeriodEnds ends = EndsOfDays(judged, opening, closing, range);
    if (doubted(first)) {
        const Day& day = days.at(*first);
        const int reportHour = ReportHourOf(day);
        const std::optional<Date> date = DateOf(day.Stamp);
        if (date && reportHour < kHoursPerDay) {
            if (const auto opens = LineAtEdge(judgeOf(), AtHour(*date, reportHour), reportHour, range)) {
                ends.Start->Standard = opens->V;
                ends.Start->Working = opens->Vru;
            }
        }
    }
    return ends;
}

} // namespace tamiq
