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

/// What an hour of the records of `steps`, the channel's own or a member's, gained since the valid record
/// before it, within the day of `run` where one is given. The first hour of a recorder's life began at 0,
/// whereas the hour before the oldest one of a wrapped ring is lost.
std::optional<HourStep> StepOfHour(const sAnswer& answer, const HourSteps<sHour800Arch>& steps, int index,
                                   HourRun run = {});

/// What a transducer's counters read at an edge of a day that the recorder closed.
struct EdgeReadings {
    long double Standard = 0;
    long double Working = 0;
    int RunSeconds = 0;
};

EdgeReadings AtEnd(const DayFigures& day);
EdgeReadings AtStart(const DayFigures& day, const CounterRange& range);

/// The part of the step `whole` from the record `from` up to a day's edge, as the recorder's readings there
/// give it, where they lie within the step. The recorder knew the edge's readings, and so its record of the
/// day holds them rather than a share by run time.
std::optional<HourStep> PartUpTo(const sHour800Arch& from, const HourStep& whole, EdgeReadings edge,
                                 const CounterRange& range);

/// A record whose counters moved in a way that nothing explains is billed as an hour without a record: all
/// of it without power, and nothing else.
void BillAsMissing(sDay800ReportCD& row);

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
