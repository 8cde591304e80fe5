#pragma once

#include "report/data/builders/daily_rows.h"
#include "report/data/builders/head_text.h"
#include "report/data/days/day_sums.h"

#include <functional>

// The counters that open and close a period: of its hours, or of its day records judged by the hours.
namespace tamiq {

/// What tells one family's ends of a period of hours from another's.
template <typename Hour>
struct HoursEnds {
    const HourJudge<Hour>& Judge;
    CounterRange Range;
    /// At which the days are cut, where a step across an end is shared as the days' bills share it; none for
    /// records that keep volumes of the hour in place of counters.
    std::optional<int> ReportHour;
    /// Where a family opens a period with what its first record had before its own hour, worked back from
    /// the record: none where it opens with the readings of the record before.
    std::function<std::optional<Readings>(int first)> WorkedBack = {};
};

template <typename Hour>
Readings ReadingsOf(const Hour& hour)
{
    Readings readings{TimeToHours(hour.Tnar), hour.V, hour.Vru};
    if constexpr (requires { hour.Heat; })
        readings.Heat = hour.Heat;
    return readings;
}

/// The record whose readings stand for those of the one at `index` at an end of a period: itself, where the
/// judgement takes its counters for readings; else the valid record before it, where the step from that one
/// to the valid one after it is sound, as across a record that lost its counters alone. A counter set
/// within it leaves no sound step across it, and the record's own readings, which print as "*" where they lie
/// beyond the counter's range.
template <typename Hour>
int StandingFor(const HourJudge<Hour>& judge, int index)
{
    if (judge.IsReading(index))
        return index;
    const std::optional<int> before = judge.Valid().Before(index);
    const std::optional<int> after = judge.Valid().After(index);
    return before && after && !judge.Between(*before, *after).Fault ? *before : index;
}

/// The record at `index`, where it is stamped at an edge of the days cut at the family's report hour and
/// read no working counter, with the working readings at the edge.
template <typename Hour>
std::optional<Hour> WorkingAt(const HoursEnds<Hour>& family, int index)
{
    return family.ReportHour && family.Judge.IsReading(index)
               ? WorkingAtEdge(family.Judge, index, *family.ReportHour, family.Range)
               : std::nullopt;
}

template <typename Hour>
Readings AtRecord(const HoursEnds<Hour>& family, int index)
{
    const HourJudge<Hour>& judge = family.Judge;
    Readings taken = ReadingsOf(WorkingAt(family, index).value_or(judge.Hours()[index]));
    // A run-time reading off its line is none: the run time is the one that the readings around it tell.
    taken.RunHours = SecondsToHours(static_cast<int>(CountedRunSecondsAt(judge, index)));
    return taken;
}

/// The readings at which the days' bills share the step from the valid record `before` across the edge of
/// the days cut at the family's report hour that opens, or closes, the day of the record at `index`.
///
/// The step across an edge is always the one from a valid record to the next in the ring, as the bills take
/// it: after a clock set back, the record latest by time before an edge may be one from before the set,
/// whose step crosses no edge of the days that are billed.
template <typename Hour>
std::optional<Readings> SharedAtEdge(const HoursEnds<Hour>& family, std::optional<int> before, int index,
                                     bool closes)
{
    const std::optional<DateTime> time = ToDateTime(family.Judge.Hours()[index].Stamp);
    if (!before || !time || !family.ReportHour)
        return std::nullopt;
    const DateTime opens = OpeningOfDay(*time, *family.ReportHour);
    const std::optional<Hour> shared =
        RecordAtEdge(family.Judge, *before, closes ? opens + std::chrono::days(1) : opens, family.Range);
    return shared ? std::optional(ReadingsOf(*shared)) : std::nullopt;
}

/// An hour begins with the readings of the valid record before it, and the oldest valid one with its own,
/// unless the family works them back from the record itself; where the record before is stamped at the edge
/// and read no working counter, its working readings are then the line's.
template <typename Hour>
Readings OpeningOf(const HoursEnds<Hour>& family, int first)
{
    const std::optional<int> before = family.Judge.Valid().Before(first);
    if (const std::optional<Readings> shared = SharedAtEdge(family, before, first, false))
        return *shared;
    std::optional<Readings> worked = family.WorkedBack ? family.WorkedBack(first) : std::nullopt;
    if (!worked)
        return AtRecord(family, family.Judge.Valid().ReferenceOf(first));
    if (const std::optional<Hour> working = before ? WorkingAt(family, *before) : std::nullopt) {
        worked->Working = ReadingsOf(*working).Working;
        worked->Heat = ReadingsOf(*working).Heat;
    }
    return *worked;
}

/// The ends of the period of hours from `first` to `last`, each taken across a record that lost its
/// counters. Where a step crosses an end of the days cut at the report hour, that end's readings are those
/// that the days' bills share the step at, as where the record of the edge is lost or no reading.
template <typename Hour>
PeriodEnds EndsOfHours(const HoursEnds<Hour>& family, RecordIndex first, RecordIndex last)
{
    PeriodEnds ends{.Range = family.Range};
    if (first)
        ends.Start = OpeningOf(family, static_cast<int>(*first));
    if (last) {
        const int index = static_cast<int>(*last);
        const std::optional<Readings> shared =
            SharedAtEdge(family, LastValidOf(family.Judge, index), index, true);
        ends.End = shared ? *shared : AtRecord(family, StandingFor(family.Judge, index));
    }
    return ends;
}

/// A day that is cut from its hours opens or closes its period with their readings, as its bill does: where
/// a step crosses the edge at which it is cut, with the readings that the days' bills share it at.
template <typename Hour>
void TakeCutEnds(PeriodEnds& ends, HoursEnds<Hour> family, CutEnds cut)
{
    if (cut.FirstHour) {
        family.ReportHour = cut.OpeningHour;
        ends.Start = EndsOfHours(family, cut.FirstHour, {}).Start;
    }
    if (cut.LastHour) {
        family.ReportHour = cut.ClosingHour;
        ends.End = EndsOfHours(family, {}, cut.LastHour).End;
    }
}

/// For the daily records of every family.
template <typename Day>
PeriodEnds EndsOfDays(const std::vector<Day>& days, RecordIndex first, RecordIndex last,
                      const CounterRange& range = {})
{
    PeriodEnds ends{.Range = range};
    if (first) {
        const Day& day = days.at(*first);
        ends.Start = {TimeToHours(day.Tnar) - day.Ton, ReadingBefore(day.V, day.Q, range.Standard),
                      ReadingBefore(day.Vru, day.Qru, range.Working)};
    }
    if (last) {
        const Day& day = days.at(*last);
        ends.End = {TimeToHours(day.Tnar), day.V, day.Vru};
    }
    return ends;
}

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
    // A day whose run time lies off the days beside it takes the run time that the hours' line holds at its
    // close, where the hours take its reading for none.
    const auto judgedRunTime = [&](RecordIndex index) {
        if (index && DoubtsRunTime(days, static_cast<int>(*index)))
            judged.back().Tnar = ClosingRunTimeOf(days, static_cast<int>(*index), judgeOf());
    };
    const RecordIndex opening = judgedDay(first);
    judgedRunTime(first);
    const RecordIndex closing = judgedDay(last);
    judgedRunTime(last);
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
