#pragma once

#include "report/data/days/day_figures.h"

// The hours that have no record, as a recorder without power leaves them, and what stands through them.
namespace tamiq {

/// An hour that has no record, as a recorder without power leaves it, and its time without power.
struct HourWithoutRecord {
    DateTime End;
    int Seconds = 0;
};

/// The hours that end after `since` and no later than `last`, each with as much of `seconds` of time
/// without power as an hour holds, from the earliest on, until they are spent.
std::vector<HourWithoutRecord> HoursWithoutRecords(DateTime since, DateTime last, std::int64_t seconds);

/// The time of the valid record before the one at `index`, or the opening of its day at `opens` where that
/// is later or no record is before it: the hours of the recorder's first day before its first record, and
/// those of the day of a wrapped ring's oldest record before it, have none.
template <typename Hour>
DateTime SinceRecordBefore(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    const std::optional<int> before = judge.Valid().Before(index);
    return before ? std::max(*ToDateTime(judge.Hours()[*before].Stamp), opens) : opens;
}

/// How long the row of the valid record at `index` lasts, within the day that opens at `opens`: an hour, or
/// the time since the record before it where that is shorter, as for a record written between the ends of
/// its hours. What its run time lacks of it is its time without power. A record that the clock shows no
/// later than the one before it, as after it was set back, is taken for an hour.
template <typename Hour>
int SecondsOfRow(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    const std::optional<DateTime> at = ToDateTime(judge.Hours()[index].Stamp);
    const std::int64_t seconds = at ? (*at - SinceRecordBefore(judge, index, opens)).count() : 0;
    return seconds > 0 && seconds < kSecondsPerHour ? static_cast<int>(seconds) : kSecondsPerHour;
}

/// The hours without a record before the valid one at `index`, within the day that opens at `opens`: the
/// time of the step into it that neither its run time of `stepSeconds` nor its own row's `rowSeconds` of
/// time without power hold is theirs.
template <typename Hour>
std::vector<HourWithoutRecord> HoursBeforeRecord(const HourJudge<Hour>& judge, int index, DateTime opens,
                                                 int stepSeconds, int rowSeconds)
{
    const DateTime since = SinceRecordBefore(judge, index, opens);
    const DateTime at = *ToDateTime(judge.Hours()[index].Stamp);
    return HoursWithoutRecords(since, at - std::chrono::hours(1),
                               (at - since).count() - stepSeconds - rowSeconds);
}

/// Whether the valid record at `index` lies more than an hour after the one before it, within the day that
/// opens at `opens`, so that hours without a record may lie between them.
template <typename Hour>
bool FollowsHoursWithoutRecords(const HourJudge<Hour>& judge, int index, DateTime opens)
{
    return *ToDateTime(judge.Hours()[index].Stamp) - SinceRecordBefore(judge, index, opens) >
           std::chrono::hours(1);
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
    const DateTime from = *ToDateTime(judge.Hours()[*last].Stamp);
    if (const std::optional<int> next = judge.Valid().After(*last);
        next && *ToDateTime(judge.Hours()[*next].Stamp) <= from)
        return {};
    const DateTime end = run.Opens + std::chrono::seconds(run.DaySeconds);
    return HoursWithoutRecords(from, end, (end - from).count());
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
    if (atClose.empty() || *ToDateTime(judge.Hours()[atClose.front()].Stamp) > opens)
        return std::nullopt;
    const std::span<const int> before = judge.AtOrBefore(opens, Among::Readings);
    if (before.empty())
        return std::nullopt;
    const int stood = before.back();
    const std::optional<int> next = judge.Valid().After(stood);
    if (!next || *ToDateTime(judge.Hours()[*next].Stamp) <= closes || SplitAt(judge, stood, *next, closes))
        return std::nullopt;
    return stood;
}

/// The record `stood` at whose readings the counters stood, with each counter's own last reading on its
/// line: a working counter, or a heat meter's counter of heat, whose reading there is none stood at its
/// sound reading before.
template <typename Hour>
Hour StoodReadings(const HourJudge<Hour>& judge, int stood)
{
    Hour hour = judge.Hours()[stood];
    const Hour& working = judge.Hours()[judge.WorkingReadingAtOrBefore(stood)];
    hour.Vru = working.Vru;
    if constexpr (requires { hour.Heat; })
        hour.Heat = working.Heat;
    return hour;
}

/// The run time at which a recorder stood through a day without records: that of its newest valid record up
/// to the day's opening, else that of its oldest one. The records are judged once, when it is first asked.
template <typename Hour>
class StandingRunTime {
public:
    /// `hours` have to outlast it.
    explicit StandingRunTime(const std::vector<Hour>& hours) : hours_(hours) {}

    double At(DateTime opens)
    {
        if (!judged_) {
            const ValidHours valid(hours_);
            for (int index = 0; index < std::ssize(hours_); ++index) {
                if (valid(index))
                    kept_.emplace_back(*ToDateTime(hours_[index].Stamp), hours_[index].Tnar);
            }
            std::ranges::stable_sort(kept_, {}, &std::pair<DateTime, RunTime>::first);
            judged_ = true;
        }
        if (kept_.empty())
            return 0;
        const auto after = std::ranges::upper_bound(kept_, opens, {}, &std::pair<DateTime, RunTime>::first);
        return TimeToHours((after == kept_.begin() ? after : std::prev(after))->second);
    }

private:
    const std::vector<Hour>& hours_;
    std::vector<std::pair<DateTime, RunTime>> kept_; ///< by time
    bool judged_ = false;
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
