#pragma once

#include "report/data/day_figures.h"
#include "report/data/set_builder.h"

// What the builders of hourly reports share.
namespace tamiq {

/// `withData(day, entry)` makes a set of each entry that was found, `withoutData(day)` that of an empty day.
/// A day that had not begun by `until` has no set.
template <typename Entry, typename WithData, typename WithoutData>
BuiltReport SetsOfDays(const ReportDays<Entry>& days, DateTime until, WithData withData,
                       WithoutData withoutData)
{
    BuiltReport report;
    const auto add = [&report](ReportSet set) {
        if (report.Sets.size() == kMaxReportSets) {
            report.Ended = BuiltReport::Outcome::CutShort;
            return false;
        }
        report.Sets.push_back(std::move(set));
        return true;
    };
    for (const auto& [day, found] : days) {
        if (found.empty()) {
            ReportSet set = withoutData(day);
            if (set.Totals.StartDateTime < until && !add(std::move(set)))
                return report;
        }
        for (const Entry& entry : found) {
            if (!add(withData(day, entry)))
                return report;
        }
    }
    return report;
}

/// The reporting hour before the period: that of the newest record that is one and closed a day before
/// it, else the recorder's present one.
template <typename HourOf>
int HourBeforePeriod(const ReportSource& source, const ReportDays<int>& days, HourOf hourOf)
{
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    for (int index = static_cast<int>(records.size()) - 1; index >= 0; --index) {
        const std::optional<Date> date = DateOfDay(records[index], hourOf);
        if (date && !days.empty() && *date < days.front().Day &&
            IsSoundDay(source.Answer, source.Channel(), index))
            return hourOf(records[index]);
    }
    const int present = source.Answer.Common800.ReportHour;
    return present < kHoursPerDay ? present : 0;
}

/// The sets of the days of `pDay800Arch`. Each is opened with `head(index)`, then finished by
/// `withData(set, index)` or `withoutData(set)`. A day without a record keeps the last reporting hour seen.
template <typename Head, typename WithData, typename WithoutData>
BuiltReport SetsOfStoredDays(const ReportSource& source, Head head, WithData withData,
                             WithoutData withoutData)
{
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    const auto hourOf = [](const sDay800Arch& day) { return day.Stamp.Hour; };
    ReportDays<int> days = SortDays(source.Options, records, hourOf);
    DropUnsoundDays(days, source.Answer, source.Channel(), DayCheck::Readings);
    int hour = HourBeforePeriod(source, days, hourOf);
    return SetsOfDays(
        days, BillableUntil(source.Answer),
        [&](Date day, int index) {
            hour = hourOf(records[index]);
            return withData(
                SetBuilder::ForDay(source, day, OpeningHour(records, index, hourOf), hour, head(index)),
                index);
        },
        [&](Date day) {
            return withoutData(SetBuilder::ForDay(source, day, hour, hour, head(std::nullopt)));
        });
}

/// A row with its time. A stamp that is no real time prints as the bare numbers.
sDay800ReportCD HourRow(RecordStamp stamp, RunTime tnar);
/// With the measurements of an hour that came by request.
sDay800ReportCD HourRow(const sHourRec52& hour, const Sensors& sensors);

/// The places in `pHour800Arch` of the hours that a day points to; nothing for one that the ring has lost.
std::vector<std::optional<int>> HoursOfDay(const sAnswer& answer, const sDay800Arch& day);
/// Of those, the hours that the ring still holds.
std::vector<int> KeptHoursOf(const sAnswer& answer, const sDay800Arch& day);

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

/// What an hour of the records of `steps`, the channel's own or a member's, gained since the valid record
/// before it, within the day of `run` where one is given. Nothing tells what the first hour of a recorder's
/// life gained but the `opening` readings of its day, where the recorder closed that day; the hour before
/// the oldest one of a wrapped ring is lost.
std::optional<HourStep> StepOfHour(const sAnswer& answer, const HourSteps<sHour800Arch>& steps, int index,
                                   HourRun run = {},
                                   const std::optional<EdgeReadings>& opening = std::nullopt);

/// The part of the step `whole` from the record `from` up to a day's edge, as the recorder's readings there
/// give it, where they lie within the step. The recorder knew the edge's readings, and so its record of the
/// day holds them rather than a share by run time; its run time, though, is no more than the clock allows
/// from the record to the edge.
std::optional<HourStep> PartUpTo(const sHour800Arch& from, const HourStep& whole, EdgeReadings edge,
                                 const CounterRange& range);

/// The part of the step `whole` from the record `from` up to the end of a day that the recorder closed, as
/// `PartUpTo` gives it from the day's record. Where that record's counter is as wrong as the bad readings of
/// the hours before its end, the day's volume tells the part instead: what of it the hours before had not
/// `measured`, where that is known. Either way the day's rows add up to its totals.
std::optional<HourStep> ClosingPart(const sHour800Arch& from, const HourStep& whole, const DayFigures& day,
                                    DateTime closes, const std::optional<HourStep>& measured,
                                    const CounterRange& range);

/// What of the volumes of a day that the recorder closed its rows had not `measured`, where they measured no
/// more than its record holds. Its run time is not told.
std::optional<HourStep> RestOfDay(const DayFigures& day, const HourStep& measured);

/// A record whose counters moved in a way that nothing explains is billed as an hour without a record: all
/// of it without power, and nothing else.
void BillAsMissing(sDay800ReportCD& row);

/// An hour that has no record, as a recorder without power leaves it, and its time without power.
struct HourWithoutRecord {
    DateTime End;
    int Seconds = 0;
};

/// The hours that end after `since` and no later than `last`, each with as much of `seconds` of time
/// without power as an hour holds, from the earliest on, until they are spent.
std::vector<HourWithoutRecord> HoursWithoutRecords(DateTime since, DateTime last, std::int64_t seconds);

/// The time of the valid record before the one at `index`, or the opening of its day at `opens` where that
/// is later.
template <typename Hour>
std::optional<DateTime> SinceRecordBefore(const HourSteps<Hour>& steps, int index, DateTime opens)
{
    const std::optional<int> before = steps.Valid().Before(index);
    if (!before)
        return std::nullopt;
    return std::max(*ToDateTime(steps.Hours()[*before].Stamp), opens);
}

/// How long the row of the valid record at `index` lasts, within the day that opens at `opens`: an hour, or
/// the time since the record before it where that is shorter, as for a record written between the ends of
/// its hours. What its run time lacks of it is its time without power. A record that the clock shows no
/// later than the one before it, as after it was set back, is taken for an hour.
template <typename Hour>
int SecondsOfRow(const HourSteps<Hour>& steps, int index, DateTime opens)
{
    const std::optional<DateTime> since = SinceRecordBefore(steps, index, opens);
    const std::int64_t seconds = since ? (*ToDateTime(steps.Hours()[index].Stamp) - *since).count() : 0;
    return seconds > 0 && seconds < kSecondsPerHour ? static_cast<int>(seconds) : kSecondsPerHour;
}

/// The hours without a record before the valid one at `index`, within the day that opens at `opens`: the
/// time of the step into it that neither its run time of `stepSeconds` nor its own row's `rowSeconds` of
/// time without power hold is theirs.
template <typename Hour>
std::vector<HourWithoutRecord> HoursBeforeRecord(const HourSteps<Hour>& steps, int index, DateTime opens,
                                                 int stepSeconds, int rowSeconds)
{
    const std::optional<DateTime> since = SinceRecordBefore(steps, index, opens);
    if (!since)
        return {};
    const DateTime at = *ToDateTime(steps.Hours()[index].Stamp);
    return HoursWithoutRecords(*since, at - std::chrono::hours(1),
                               (at - *since).count() - stepSeconds - rowSeconds);
}

/// Whether the valid record at `index` lies more than an hour after the one before it, within the day that
/// opens at `opens`, so that hours without a record may lie between them.
template <typename Hour>
bool FollowsHoursWithoutRecords(const HourSteps<Hour>& steps, int index, DateTime opens)
{
    const std::optional<DateTime> since = SinceRecordBefore(steps, index, opens);
    return since && *ToDateTime(steps.Hours()[index].Stamp) - *since > std::chrono::hours(1);
}

/// The last valid record of `run`, if it has one.
template <typename Hour>
std::optional<int> LastValidOf(const HourSteps<Hour>& steps, HourRun run)
{
    const std::optional<int> last =
        steps.IsValid(run.LastIndex) ? std::optional(run.LastIndex) : steps.Valid().Before(run.LastIndex);
    return last && *last >= run.FirstIndex ? last : std::nullopt;
}

/// The hours without a record after the last valid one of `run`, up to as much of its day as had come,
/// where no step after it carries a part of the day. A clock set back leaves none.
template <typename Hour>
std::vector<HourWithoutRecord> HoursAfterRun(const HourSteps<Hour>& steps, HourRun run)
{
    const std::optional<int> last = LastValidOf(steps, run);
    if (!last || CarriedFrom(steps, run))
        return {};
    const DateTime from = *ToDateTime(steps.Hours()[*last].Stamp);
    if (const std::optional<int> next = steps.Valid().After(*last);
        next && *ToDateTime(steps.Hours()[*next].Stamp) <= from)
        return {};
    const DateTime end = run.Opens + std::chrono::seconds(run.DaySeconds);
    return HoursWithoutRecords(from, end, (end - from).count());
}

/// The row of an hour without a record, in which the counters stood at the readings of `standing`: wholly
/// or partly without power, which `flow` bills.
template <typename Hour>
sDay800ReportCD RowWithoutRecord(const HourWithoutRecord& hour, const Hour& standing, ContractFlow flow)
{
    sDay800ReportCD row = HourRow(StampAt(hour.End), standing.Tnar);
    row.Temperature = row.Pressure = kNoMean;
    row.Vnorm = Low32(standing.V);
    row.Vrab = Low32(standing.Vru);
    row.TimeOn = 0;
    row.Tns0 = hour.Seconds;
    row.Vns0 = flow.OverSeconds(hour.Seconds);
    return row;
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
    std::vector<HourWithoutRecord> After(const sHourRec52& last, const DayFigures& day,
                                         DateTime closes) const;

private:
    DateTime since_;
};

/// Records that came by request name no day: a day's hours are those whose run time lies within its own.
class HoursByRunTime {
public:
    explicit HoursByRunTime(const std::vector<sHourRec52>& hours);

    /// In the archive's order.
    std::vector<int> Of(const DayFigures& day) const;

private:
    std::vector<std::pair<int, int>> sorted_; ///< run time in seconds, and index
};

} // namespace tamiq
