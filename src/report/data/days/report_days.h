#pragma once

#include "report/data/days/billing.h"
#include "report/data/judge/day_edges.h"
#include "report/data/judge/hour_checks.h"
#include "run/run_options.h"

#include <algorithm>
#include <functional>
#include <vector>

// Sorts the records of an archive into the days of the chosen period, in one pass.
namespace tamiq {

/// An index into an archive of the answer; none when the archive lacks that end of the period.
using RecordIndex = std::optional<std::size_t>;

/// `Found` is in the archive's order, and has several entries after the recorder's clock was set back.
template <typename Entry>
struct ReportDay {
    Date Day;
    std::vector<Entry> Found;
};

template <typename Entry>
using ReportDays = std::vector<ReportDay<Entry>>;

/// Hourly records that follow each other in the archive and belong to one reporting day. Both ends are
/// valid records.
struct HourRun {
    int FirstIndex = 0;
    int LastIndex = 0;
    int DaySeconds = kSecondsPerDay; ///< of its day that had come when the recorder was read
    DateTime Opens{};                ///< the beginning of its day

    DateTime Closes() const { return Opens + std::chrono::days(1); }

    /// A day whose hours had not all come is no finished period, however many of them were kept.
    bool DayHadEnded() const { return DaySeconds == kSecondsPerDay; }
};

inline RecordIndex IndexIf(bool present, int index)
{
    return present ? RecordIndex(index) : std::nullopt;
}

/// The run's last record, when it ends a day that had ended: a head calls the period finished by it.
inline RecordIndex ClosingIndex(HourRun run)
{
    return IndexIf(run.DayHadEnded(), run.LastIndex);
}

/// A record stamped at the reporting hour itself closes the day that ends there.
inline bool IsAtReportHour(DateTime time, int reportHour)
{
    const DateTime sinceHour = time - std::chrono::hours(reportHour);
    return DateOf(sinceHour) == sinceHour;
}

/// How much of the day that begins at `start` had come by `until`: none, a part or all of it.
constexpr int PassedOfDay(DateTime start, DateTime until)
{
    if (until >= start + std::chrono::days(1))
        return kSecondsPerDay;
    return until <= start ? 0 : static_cast<int>((until - start).count());
}

/// Every day of the period, with nothing found yet.
template <typename Entry>
ReportDays<Entry> DaysOfPeriod(const RunOptions& options)
{
    ReportDays<Entry> days;
    for (Date day = DateOf(options.PeriodFrom); day <= DateOf(options.PeriodTo); ++day)
        days.push_back({day});
    return days;
}

/// Null outside the period.
template <typename Entry>
std::vector<Entry>* FoundOn(ReportDays<Entry>& days, Date day)
{
    if (days.empty() || day < days.front().Day || day > days.back().Day)
        return nullptr;
    return &days[(day - days.front().Day).count()].Found;
}

/// Both are null when the period has nothing.
template <typename Entry>
const ReportDay<Entry>* FirstWithData(const ReportDays<Entry>& days)
{
    const auto day = std::ranges::find_if(days, [](const auto& each) { return !each.Found.empty(); });
    return day == days.end() ? nullptr : &*day;
}

template <typename Entry>
const ReportDay<Entry>* LastWithData(const ReportDays<Entry>& days)
{
    const auto day =
        std::find_if(days.rbegin(), days.rend(), [](const auto& each) { return !each.Found.empty(); });
    return day == days.rend() ? nullptr : &*day;
}

/// A daily record whose reporting hour is no time of day is as damaged as one without a real date.
template <typename Record, typename HourOf>
std::optional<Date> DateOfDay(const Record& record, HourOf hourOf)
{
    return std::invoke(hourOf, record) < kHoursPerDay ? DateOf(record.Stamp) : std::nullopt;
}

/// The indices of the daily records, by their dates.
template <typename Record, typename HourOf>
ReportDays<int> SortDays(const RunOptions& options, const std::vector<Record>& records, HourOf hourOf)
{
    ReportDays<int> days = DaysOfPeriod<int>(options);
    for (int index = 0; index < std::ssize(records); ++index) {
        const std::optional<Date> date = DateOfDay(records[index], hourOf);
        if (std::vector<int>* const found = date ? FoundOn(days, *date) : nullptr)
            found->push_back(index);
    }
    return days;
}

/// A day begins at the hour at which the record before it was closed.
template <typename Record, typename HourOf>
int OpeningHour(const std::vector<Record>& records, int index, HourOf hourOf)
{
    const int before = std::invoke(hourOf, records[std::max(index - 1, 0)]);
    return before < kHoursPerDay ? before : std::invoke(hourOf, records[index]);
}

/// Cuts the hourly records of `judge` into reporting days. The record stamped at `reportHour` closes the day
/// that ends there. One that is no valid record, by its time or by its counters, neither starts nor ends a
/// run, and the run is taken across it. A day is cut short at `until`.
template <typename Record>
ReportDays<HourRun> CutHours(const RunOptions& options, const HourJudge<Record>& judge, int reportHour,
                             DateTime until)
{
    using namespace std::chrono_literals;

    const std::vector<Record>& records = judge.Hours();
    const ValidHours<Record>& valid = judge.Valid();
    ReportDays<HourRun> days = DaysOfPeriod<HourRun>(options);
    std::vector<HourRun>* open = nullptr;
    std::optional<DateTime> before;
    for (int index = 0; index < std::ssize(records); ++index) {
        if (!valid(index))
            continue;
        const DateTime time = *judge.TimeOf(index);
        // A clock set back at the day's edge shows the hour that closed a day again, or one before it: the
        // day that it shows had closed, and the record, no later than the one before it, belongs to the day
        // after, as the recorder's own day does.
        const std::optional<DateTime> previous = std::exchange(before, time);
        const bool closed = previous && time <= *previous && IsAtReportHour(time, reportHour);
        const Date day = DateOf(OpeningOfDay(closed ? time + 1s : time, reportHour));
        std::vector<HourRun>* const found = FoundOn(days, day);
        if (found && found != open)
            found->push_back({.FirstIndex = index,
                              .DaySeconds = PassedOfDay(AtHour(day, reportHour), until),
                              .Opens = AtHour(day, reportHour)});
        open = found;
        if (open)
            open->back().LastIndex = index;
    }
    return days;
}

} // namespace tamiq
