#pragma once

#include "report/data/days/day_figures.h"
#include "report/data/judge/line_at_edge.h"

// The clock's time that a record's row, and the hours without a record around it, stand for, and what stands
// through those hours.
namespace tamiq {

/// An hour that has no record, as a recorder without power leaves it, and its time without power.
struct HourWithoutRecord {
    DateTime End;
    int Seconds = 0;
};

/// The hours that end after `since` and no later than `last`, each with as much of `seconds` of time
/// without power as an hour holds, from the earliest on, until they are spent.
std::vector<HourWithoutRecord> HoursWithoutRecords(DateTime since, DateTime last, std::int64_t seconds);

/// A stretch of the clock's time within a day, from one moment to a later one: what the run time that the
/// recorder counted in it lacks of it is its time without power.
struct ClockSpan {
    DateTime Since;
    DateTime Until;
    /// The clock shows the record that ends it no later than the one that began it, as after it was set back:
    /// the recorder's counters went on, and it holds as much time as its run time.
    bool ClockWentBack = false;

    std::int64_t Seconds() const { return (Until - Since).count(); }

    /// The hours without a record that end within it and before its end, where a record closes it: the
    /// time that neither its run time nor its last row hold, `held` seconds in all, is theirs.
    std::vector<HourWithoutRecord> HoursBefore(std::int64_t held) const
    {
        return HoursWithin(Until - std::chrono::hours(1), held);
    }
    /// The hours without a record that end within it, up to its end, where no record closes it.
    std::vector<HourWithoutRecord> HoursUpTo(std::int64_t held) const { return HoursWithin(Until, held); }

private:
    std::vector<HourWithoutRecord> HoursWithin(DateTime last, std::int64_t held) const
    {
        return ClockWentBack ? std::vector<HourWithoutRecord>{}
                             : HoursWithoutRecords(Since, last, Seconds() - held);
    }
};

/// The clock's time that the row of the record at `index` closes, within the day that opens at `opens`: from
/// the valid record before it, or from the day's opening where that is later or no record is before it (the
/// hours of the recorder's first day before its first record, and those of the day of a wrapped ring's oldest
/// record before it, have none).
template <typename Hour>
ClockSpan SpanOfRow(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    const std::optional<int> before = judge.Valid().Before(index);
    const DateTime earlier = before ? *judge.TimeOf(*before) : opens;
    const DateTime since = std::max(earlier, opens);
    // A record whose stamp tells no time closes none.
    const DateTime at = judge.TimeOf(index).value_or(since);
    return {.Since = since, .Until = at, .ClockWentBack = before && earlier >= at};
}

/// The clock's time from the record at `last`, as a run of a day ends, to as much of the day of `run` as had
/// come, where the next valid record lies later.
template <typename Hour>
ClockSpan SpanAfterRecord(const HourJudge<Hour>& judge, int last, HourRun run)
{
    const DateTime from = *judge.TimeOf(last);
    const std::optional<int> next = judge.Valid().After(last);
    return {.Since = from,
            .Until = run.Opens + std::chrono::seconds(run.DaySeconds),
            .ClockWentBack = next && *judge.TimeOf(*next) <= from};
}

/// How long the row of the valid record at `index` lasts, within the day that opens at `opens`: an hour, or
/// the time since the record before it where that is shorter, as for a record written between the ends of
/// its hours. What its run time lacks of it is its time without power. A record that the clock shows no
/// later than the one before it, as after it was set back, is taken for an hour.
template <typename Hour>
int SecondsOfRow(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    const std::int64_t seconds = SpanOfRow(judge, index, opens).Seconds();
    return seconds > 0 && seconds < kSecondsPerHour ? static_cast<int>(seconds) : kSecondsPerHour;
}

/// The hours without a record before the valid one at `index`, within the day that opens at `opens`: the
/// time of the step into it that neither its run time of `stepSeconds` nor its own row's `rowSeconds` of
/// time without power hold is theirs.
template <typename Hour>
std::vector<HourWithoutRecord> HoursBeforeRecord(const HourJudge<Hour>& judge, int index, DateTime opens,
                                                 int stepSeconds, int rowSeconds)
{
    return SpanOfRow(judge, index, opens).HoursBefore(std::int64_t{stepSeconds} + rowSeconds);
}

/// Whether the valid record at `index` lies more than an hour after the one before it, within the day that
/// opens at `opens`, so that hours without a record may lie between them.
template <typename Hour>
bool FollowsHoursWithoutRecords(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    return SpanOfRow(judge, index, opens).Seconds() > kSecondsPerHour;
}

/// The last valid record of `run`, if it has one.
template <typename Hour>
std::optional<int> LastValidOf(const HourJudge<Hour>& judge, HourRun run)
{
    return LastValidOf(judge, run.LastIndex, run.FirstIndex);
}

/// The hours without a record after the last valid one of `run`, up to as much of its day as had come,
/// where no step after it carries a part of the day. A clock set back leaves none.
template <typename Hour>
std::vector<HourWithoutRecord> HoursAfterRun(const HourJudge<Hour>& judge, HourRun run)
{
    const std::optional<int> last = LastValidOf(judge, run);
    if (!last || CarriedFrom(judge, run))
        return {};
    return SpanAfterRecord(judge, *last, run).HoursUpTo(0);
}

/// The valid record at whose readings the counters stood through the day from `opens` to `closes`, where no
/// record lies within the day and the step from that record to the next one gives the day no run time, as a
/// recorder without power leaves it: the day lies between two records, which tell that nothing passed in
/// it. None for a day before the oldest record or after the newest, which no reading bounds.
template <typename Hour>
std::optional<int> StoodThroughDay(const HourJudge<Hour>& judge, DateTime opens, DateTime closes)
{
    using Among = typename HourJudge<Hour>::Among;
    const std::span<const int> atClose = judge.AtOrBefore(closes);
    if (atClose.empty() || *judge.TimeOf(atClose.front()) > opens)
        return std::nullopt;
    const std::span<const int> before = judge.AtOrBefore(opens, Among::Readings);
    if (before.empty())
        return std::nullopt;
    const int stood = before.back();
    const std::optional<int> next = judge.Valid().After(stood);
    if (!next || *judge.TimeOf(*next) <= closes || SplitAt(judge, stood, *next, closes))
        return std::nullopt;
    return stood;
}

/// The record `stood` at whose readings the counters stood, with each counter's own last reading on its
/// line: a working counter, or a heat meter's counter of heat, whose reading there is none stood at its
/// sound reading before, and the run time that the recorder had counted there.
template <typename Hour>
Hour StoodReadings(const HourJudge<Hour>& judge, int stood)
{
    Hour hour = judge.Hours()[stood];
    hour.Tnar = CountedRunTimeAt(judge, stood);
    const Hour& working = judge.Hours()[judge.WorkingReadingAtOrBefore(stood)];
    hour.Vru = working.Vru;
    if constexpr (requires { hour.Heat; })
        hour.Heat = working.Heat;
    return hour;
}

/// The run time at which a recorder stood through a day without records: what it had counted at its newest
/// record up to the day's opening, else at its oldest one, as the judge counts it. Sorted by time once, when
/// it is first asked.
template <typename Hour>
class StandingRunTime {
public:
    /// `judge` has to outlast it.
    explicit StandingRunTime(const HourJudge<Hour>& judge) : judge_(judge) {}

    double At(DateTime opens)
    {
        if (!sorted_) {
            for (int index = 0; index < std::ssize(judge_.Hours()); ++index) {
                if (judge_.IsRecord(index))
                    kept_.emplace_back(*judge_.TimeOf(index), index);
            }
            std::ranges::stable_sort(kept_, {}, &std::pair<DateTime, int>::first);
            sorted_ = true;
        }
        if (kept_.empty())
            return 0;
        const auto after = std::ranges::upper_bound(kept_, opens, {}, &std::pair<DateTime, int>::first);
        const int index = (after == kept_.begin() ? after : std::prev(after))->second;
        return CountedRunHoursAt(judge_, index);
    }

private:
    const HourJudge<Hour>& judge_;
    std::vector<std::pair<DateTime, int>> kept_; ///< by time, the records' indices
    bool sorted_ = false;
};

/// The hours without a record of a day whose hours came by request, walked in order from its opening at
/// `opens`: before each record, what of the time since the one before neither its run time nor its own time
/// without power hold; after the last one, what of the rest of the day the day's run time does not.
class RequestedHoursWithout {
public:
    explicit RequestedHoursWithout(DateTime opens) : since_(opens) {}

    std::vector<HourWithoutRecord> Before(const sHourRec52& hour, int secondsOn, int downSeconds);
    /// `secondsOn` is what the run time counted from the last record to the day's end at `closes`.
    std::vector<HourWithoutRecord> After(int secondsOn, DateTime closes) const;

private:
    DateTime since_;
};

} // namespace tamiq
