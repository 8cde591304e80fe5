#pragma once

#include "report/data/build/daily_rows.h"
#include "report/data/build/head_lines.h"
#include "report/data/days/day_sums.h"

// The counters of the day records that open and close a period, judged by the hours that the ring keeps.
namespace tamiq {

/// The hour at which a day record's day closes.
template <typename Day>
int ReportHourOf(const Day& day)
{
    if constexpr (requires { day.ContractHour; })
        return day.ContractHour;
    else
        return day.ReportHour;
}

/// A day record reads its counters at the moment that closes its day, as the hourly record stamped then does.
/// Where the ring still holds that record and the hours' line takes its step across the record's reading of a
/// counter as no reading, the day's same reading is none either: it gives way to the reading at the edge at
/// which the days' bills share that step. Where the ring no longer holds the hour, the day's counters stand.
template <typename Day, typename Hour>
Day JudgedByHours(Day day, const HourSteps<Hour>& steps, const CounterRange& range)
{
    const int reportHour = ReportHourOf(day);
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || reportHour >= kHoursPerDay)
        return day;
    const DateTime closes = NextDayAt(*date, reportHour);
    const std::span<const int> atClose = steps.AtOrBefore(closes);
    if (atClose.empty() || ToDateTime(steps.Hours()[atClose.front()].Stamp) != closes)
        return day;
    for (const int index : atClose) {
        const Hour& hour = steps.Hours()[index];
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

/// The counters on the hours' line at `edge`, a moment at which a day cut at `reportHour` opens or closes:
/// those of the valid record stamped then, or those at which the days' bills share the step that crosses it.
/// None where the ring holds no step at the edge.
template <typename Hour>
std::optional<Hour> LineAtEdge(const HourSteps<Hour>& steps, DateTime edge, int reportHour,
                               const CounterRange& range)
{
    const std::vector<Hour>& hours = steps.Hours();
    if (const std::span<const int> at = steps.AtOrBefore(edge);
        !at.empty() && ToDateTime(hours[at.front()].Stamp) == edge) {
        const int index = at.front();
        if (!steps.IsValid(index))
            return ClosingAtEdge(steps, index, reportHour, range);
        return WorkingAtEdge(steps, index, reportHour, range).value_or(hours[index]);
    }
    using Among = typename HourSteps<Hour>::Among;
    const std::span<const int> before = steps.AtOrBefore(edge, Among::Readings);
    return before.empty() ? std::nullopt : RecordAtEdge(steps, before.front(), edge, range);
}

/// The steps of a ring's hours, judged when first asked for: a head of days asks for them only where a day is
/// doubted.
template <typename Hour>
class StepsWhenAsked {
public:
    /// `hours` have to outlast it.
    StepsWhenAsked(const std::vector<Hour>& hours, FlowLimit limit) : hours_(hours), limit_(limit) {}

    const HourSteps<Hour>& operator()() const
    {
        if (!steps_)
            steps_.emplace(hours_, limit_);
        return *steps_;
    }

private:
    const std::vector<Hour>& hours_;
    FlowLimit limit_;
    mutable std::optional<HourSteps<Hour>> steps_;
};

/// The ends of a period of days, the counters of each day that disagree with the days beside it judged by the
/// hours that `stepsOf()` judge: the period closes with its last day's readings judged so, and opens with
/// the readings that the line held as its first day opened, which are those that closed the day before. A
/// day's volume is what its recorder measured, so that a counter set within it leaves its readings apart by
/// more than the day's volume: only the line tells where it opened. The hours are asked for only where a day
/// is doubted, so that a head of days that agree judges none.
template <typename Day, typename StepsOf>
PeriodEnds EndsOfJudgedDays(const std::vector<Day>& days, const StepsOf& stepsOf, RecordIndex first,
                            RecordIndex last, const CounterRange& range)
{
    const auto doubted = [&](RecordIndex index) {
        return index && DoubtsCounters(days, static_cast<int>(*index)) && !stepsOf().Hours().empty();
    };
    std::vector<Day> judged;
    const auto judge = [&](RecordIndex index) -> RecordIndex {
        if (!index)
            return std::nullopt;
        const Day& day = days.at(*index);
        judged.push_back(doubted(index) ? JudgedByHours(day, stepsOf(), range) : day);
        return judged.size() - 1;
    };
    const RecordIndex opening = judge(first);
    const RecordIndex closing = judge(last);
    PeriodEnds ends = EndsOfDays(judged, opening, closing, range);
    if (doubted(first)) {
        const Day& day = days.at(*first);
        const int reportHour = ReportHourOf(day);
        const std::optional<Date> date = DateOf(day.Stamp);
        if (date && reportHour < kHoursPerDay) {
            if (const auto opens = LineAtEdge(stepsOf(), AtHour(*date, reportHour), reportHour, range)) {
                ends.Start->Standard = opens->V;
                ends.Start->Working = opens->Vru;
            }
        }
    }
    return ends;
}

} // namespace tamiq
