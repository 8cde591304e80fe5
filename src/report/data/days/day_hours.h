#pragma once

#include "report/data/days/day_figures.h"
#include "report/data/judge/line_at_edge.h"

// Which hours a day holds, and what their steps gain up to and across the day's edges.
namespace tamiq {

/// The places in `pHour800Arch` of the hours that a day points to; nothing for one that the ring has lost.
std::vector<std::optional<int>> HoursOfDay(const sAnswer& answer, const sDay800Arch& day);
/// Of those, the hours that the ring still holds.
std::vector<int> KeptHoursOf(const sAnswer& answer, const sDay800Arch& day);

/// The hours of the period that a record dated before it holds: `FirstHour` to `LastHour`, of the day `Day`.
struct PartInPeriod {
    int FirstHour = 0;
    int LastHour = 0;
    Date Day;
};

/// A clock set back whole days at the reporting hour makes the recorder close a day of an earlier date again,
/// with the hours since the record before it closed, which its clock stamped after that record: the record
/// `index` is one, dated before the period's first day `first`, that closes no later than the record before
/// it and is no copy of it.
bool ClosesAgainBeforePeriod(const std::vector<sDay800Arch>& days, int index, Date first);

/// Of such a record of `pDay800Arch`: the first of its hours that `judge` takes for valid and that its clock
/// stamped within the period, the last of those that follow it there, and the day that the first one's stamp
/// tells. None of any other record.
std::optional<PartInPeriod> PartInPeriodOf(const sAnswer& answer, const HourJudge<sHour800Arch>& judge,
                                           int index, Date first);

/// Puts each record of `pDay800Arch` that holds hours of the period, by `PartInPeriodOf`, under the date of
/// their day, in the archive's order among the records found there.
void TakeRepeatedDaysIntoPeriod(ReportDays<int>& days, const sAnswer& answer,
                                const HourJudge<sHour800Arch>& judge);

inline bool HourRingHasWrapped(const sAnswer& answer)
{
    return answer.Common800.HoursRing.Lap != 0;
}

/// What a transducer's counters read at an edge of a day that the recorder closed, and when the edge was.
struct EdgeReadings {
    long double Standard = 0;
    long double Working = 0;
    int RunSeconds = 0;
    DateTime Time;
};

EdgeReadings AtEnd(const DayFigures& day, DateTime closes);
EdgeReadings AtStart(const DayFigures& day, const CounterRange& range, DateTime opens);

/// The run time from the record `from` to the `edge`, no more than the clock allows between them.
int RunSecondsUpTo(const sHour800Arch& from, EdgeReadings edge);

/// What an hour of the records of `judge`, the channel's own or a member's, gained since the valid record
/// before it, within the day of `run` where one is given. Nothing tells what the first hour of a recorder's
/// life gained but the `opening` readings of its day, where the recorder closed that day; the hour before
/// the oldest one of a wrapped ring is lost.
std::optional<HourStep> StepOfHour(const sAnswer& answer, const HourJudge<sHour800Arch>& judge, int index,
                                   HourRun run = {},
                                   const std::optional<EdgeReadings>& opening = std::nullopt);

/// The part of the step `whole` from the record `from` up to a day's edge, as the recorder's readings there
/// give it, where they lie within the step. The recorder knew the edge's readings, and so its record of the
/// day holds them rather than a share by run time; its run time, though, is no more than the clock allows
/// from the record to the edge.
std::optional<HourStep> PartUpTo(const sHour800Arch& from, const HourStep& whole, EdgeReadings edge,
                                 const CounterRange& range);

/// Whether a day record's readings at its end lie on the hours' line.
enum class ReadingsAtClose : std::uint8_t { OnTheLine, OffTheLine };

template <typename Day, typename Hour>
ReadingsAtClose ReadingsAtCloseOf(const Day& record, const HourJudge<Hour>& judge)
{
    return ReadingsOffTheLineAtClose(record, judge) ? ReadingsAtClose::OffTheLine
                                                    : ReadingsAtClose::OnTheLine;
}

/// The part of the step `whole` from the record `from` up to the end of a day that the recorder closed, as
/// `PartUpTo` gives it from the day's record. Where that record's counters lie off the hours' line, or are as
/// wrong as the bad readings of the hours before its end, the day's volume tells the part instead: what of
/// it the hours before had not `measured`, where that is known. Either way the day's rows add up to its
/// totals.
std::optional<HourStep> ClosingPart(const sHour800Arch& from, const HourStep& whole, const DayFigures& day,
                                    DateTime closes, const std::optional<HourStep>& measured,
                                    const CounterRange& range, ReadingsAtClose readings);

/// What of the volumes of a day that the recorder closed its rows had not `measured`, where they measured no
/// more than its record holds. Its run time is not told.
std::optional<HourStep> RestOfDay(const DayFigures& day, const HourStep& measured);

/// Records that came by request name no day: a day's hours are those whose run time lies within its own, on
/// the scale of the run time that the recorder counted (`HourJudge::CountedRunTime`), so that a run-time
/// counter started again from 0 as power came back shows no time twice.
class HoursByRunTime {
public:
    template <typename Hour>
    explicit HoursByRunTime(const HourJudge<Hour>& judge)
    {
        const std::vector<Hour>& hours = judge.Hours();
        for (int index = 0; index < std::ssize(hours); ++index) {
            hours_.push_back({.Reading = hours[static_cast<std::size_t>(index)].Tnar.TotalSeconds(),
                              .Counted = judge.CountedRunTime(index),
                              .Time = judge.IsRecord(index) && judge.ReadsRunTime(index)
                                          ? judge.Valid().TimeOf(index)
                                          : std::nullopt});
            sorted_.emplace_back(hours_.back().Counted, index);
            byReading_.emplace_back(hours_.back().Reading, index);
        }
        std::ranges::sort(sorted_);
        std::ranges::sort(byReading_);
    }

    /// In the archive's order, of the day that closed at `closes`.
    std::vector<int> Of(const DayFigures& day, DateTime closes) const;
    /// The run time that the recorder had counted as the day closed, on the hours' scale: its reading, at
    /// the scale of the hour nearest to its close that read as much within an hour.
    std::int64_t AtEndOf(const DayFigures& day, DateTime closes) const;
    /// From the hour `index` to the end of the day.
    int SecondsUntilEnd(int index, const DayFigures& day, DateTime closes) const;

private:
    struct Reading {
        std::int64_t Reading = 0;
        std::int64_t Counted = 0;
        std::optional<DateTime> Time; ///< of a record whose run time lies on its line
    };
    std::vector<Reading> hours_;
    std::vector<std::pair<std::int64_t, int>> sorted_;    ///< counted run time in seconds, and index
    std::vector<std::pair<std::int64_t, int>> byReading_; ///< the run-time reading in seconds, and index
};

} // namespace tamiq
