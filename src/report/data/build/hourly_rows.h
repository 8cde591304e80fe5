#pragma once

#include "report/data/build/set_builder.h"
#include "report/data/days/day_figures.h"
#include "report/data/days/day_hours.h"
#include "report/data/days/hours_without_records.h"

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
/// `steps` judge the ring's hours, and `members` those of a virtual channel's members.
template <typename Head, typename WithData, typename WithoutData>
BuiltReport SetsOfStoredDays(const ReportSource& source, const HourSteps<sHour800Arch>& steps,
                             const MemberSteps& members, Head head, WithData withData,
                             WithoutData withoutData)
{
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    const auto hourOf = [](const sDay800Arch& day) { return day.Stamp.Hour; };
    ReportDays<int> days = SortDays(source.Options, records, hourOf);
    TakeRepeatedDaysIntoPeriod(days, source.Answer, steps);
    DropUnsoundDays(days, source.Answer, source.Channel(), steps, members, DayCheck::Readings);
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

/// The volumes that an hour measured, not available where nothing tells them.
void ShowVolumes(sDay800ReportCD& row, const std::optional<HourStep>& measured);

/// A record whose counters moved in a way that nothing explains is billed as an hour without a record: all
/// of it without power, and nothing else.
void BillAsMissing(sDay800ReportCD& row);

/// The row of an hour without a record, in which the counters stood at the readings of `standing`: wholly
/// or partly without power, which `flow` bills. Before the oldest record nothing tells the readings.
template <typename Hour>
sDay800ReportCD RowWithoutRecord(const HourWithoutRecord& hour, const Hour* standing, ContractFlow flow)
{
    sDay800ReportCD row = HourRow(StampAt(hour.End), standing ? standing->Tnar : RunTime{});
    row.Temperature = row.Pressure = kNoMean;
    row.Vnorm = standing ? Low32(standing->V) : kNotAvailable;
    row.Vrab = standing ? Low32(standing->Vru) : kNotAvailable;
    if (!standing)
        row.TimeRuntime = kNotAvailable;
    row.TimeOn = 0;
    row.Tns0 = hour.Seconds;
    row.Vns0 = flow.OverSeconds(hour.Seconds);
    return row;
}

/// What a day that the recorder stood through for `seconds` without power measured: nothing, at the readings
/// that the counters `stood` at.
template <typename Hour>
DayFigures StoodDayFigures(const Hour& stood, std::int64_t seconds)
{
    return {.Tnar = stood.Tnar,
            .Celsius = kNoMean,
            .Pressure = kNoMean,
            .Vnorm = stood.V,
            .Vrab = stood.Vru,
            .Tns0 = static_cast<int>(seconds / kSecondsPerMinute)};
}

/// What the rows bill for their time without power: not available where a row's volume is not, as where
/// the contract flow is not known.
inline std::int32_t DowntimeOfRows(const std::vector<sDay800ReportCD>& rows)
{
    std::int64_t volume = 0;
    for (const sDay800ReportCD& row : rows) {
        if (row.Vns0 == kNotAvailable)
            return kNotAvailable;
        volume += row.Vns0;
    }
    return Low32(volume);
}

} // namespace tamiq
