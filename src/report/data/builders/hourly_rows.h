#pragma once

#include "report/data/builders/set_builder.h"
#include "report/data/days/day_figures.h"
#include "report/data/days/day_hours.h"
#include "report/data/days/hours_without_records.h"

#include <functional>
#include <span>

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
/// `judge` judges the ring's hours, and `members` those of a virtual channel's members.
template <typename Head, typename WithData, typename WithoutData>
BuiltReport SetsOfStoredDays(const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                             const MemberSteps& members, Head head, WithData withData,
                             WithoutData withoutData)
{
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    const auto hourOf = [](const sDay800Arch& day) { return day.Stamp.Hour; };
    ReportDays<int> days = SortDays(source.Options, records, hourOf);
    TakeRepeatedDaysIntoPeriod(days, source.Answer, judge);
    DropUnsoundDays(days, source.Answer, source.Channel(), judge, members, DayCheck::Readings);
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

/// The hours that came by request in the order of their run time, sorted once a day first asks for them:
/// many reports never do.
class HoursByRunTimeWhenAsked {
public:
    /// `sort()` sorts them.
    explicit HoursByRunTimeWhenAsked(std::function<HoursByRunTime()> sort) : sort_(std::move(sort)) {}

    const HoursByRunTime& operator()()
    {
        if (!hours_)
            hours_.emplace(sort_());
        return *hours_;
    }

private:
    std::function<HoursByRunTime()> sort_;
    std::optional<HoursByRunTime> hours_;
};

/// The hour at the end of a day whose last record is lost or not valid, where the step after the day's last
/// valid record carries a part of the day.
struct ClosingHour {
    const CarriedStep& Carried;
    int LastValid = 0;
    /// The record of the day's last hour, where it is no reading for its counters: the row books what it
    /// does.
    std::optional<int> Books;
};

/// How a family makes the rows of a day's hours. `WalkHoursOfDay` asks it for each hour in their order.
struct HourRowsRecipe {
    /// The row of the valid record at `index`, the day's hour at `place`, after the rows of any hours without
    /// a record before it.
    std::function<void(int index, std::size_t place)> Valid;
    /// The row of a record that is no reading for its counters, which books its hour. Without it, such a
    /// record has no row, as a lost one.
    std::function<void(int index)> Booked;
    /// An hour of a day that the recorder closed that has no row keeps its row's number.
    std::function<void()> Lost;
    /// The row at the day's end, which comes last.
    std::function<void(const ClosingHour&)> Closing;
};

/// The hours of a day that is cut from the records of `run`, each a place of its own.
std::vector<std::optional<int>> PlacesOf(HourRun run);

/// Where the record of the last of a day's hours at `places` is lost or not valid, the part of the step after
/// its last valid one that the day, which closes at `closes`, takes.
template <typename Hour>
std::optional<CarriedStep> CarriedPastPlaces(const HourJudge<Hour>& judge,
                                             std::span<const std::optional<int>> places, DateTime closes)
{
    const auto isReading = [&judge](std::optional<int> index) { return index && judge.IsReading(*index); };
    const auto last = std::find_if(places.rbegin(), places.rend(), isReading);
    if (last == places.rend() || last == places.rbegin())
        return std::nullopt;
    return CarriedFrom(judge, {.LastIndex = **last, .Opens = closes - std::chrono::days(1)});
}

/// Makes the rows of a day's hours at `places` by `rows`, in their order: at each place the index of its
/// record, or none where the record is lost. Where the step after the day's last valid record `carried` a
/// part of the day, a record of its last hour that is not valid gives its place to the row at the day's end.
/// Gives the records that book their hours: the valid ones, and those that are no reading for their
/// counters where they have rows.
template <typename Hour>
std::vector<int> WalkHoursOfDay(const HourJudge<Hour>& judge, std::span<const std::optional<int>> places,
                                const std::optional<CarriedStep>& carried, const HourRowsRecipe& rows)
{
    std::vector<int> kept;
    std::optional<int> lastValid;
    for (std::size_t place = 0; place < places.size(); ++place) {
        const std::optional<int> index = places[place];
        if (index && judge.IsReading(*index)) {
            kept.push_back(*index);
            lastValid = index;
            rows.Valid(*index, place);
            continue;
        }
        const bool booked = index && rows.Booked && judge.IsNoneForCounters(*index);
        if (booked)
            kept.push_back(*index);
        if (carried && place + 1 == places.size())
            break;
        if (booked)
            rows.Booked(*index);
        else if (rows.Lost)
            rows.Lost();
    }
    if (carried) {
        const std::optional<int> last = places.empty() ? std::nullopt : places.back();
        const bool books = last && judge.IsNoneForCounters(*last);
        rows.Closing({*carried, lastValid.value_or(0), books ? last : std::nullopt});
    }
    return kept;
}

/// The run of the records `kept` of a day that opens at `opens`, as far as the day had come by `until`.
inline HourRun RunOfKept(const std::vector<int>& kept, DateTime opens, DateTime until)
{
    return {.FirstIndex = kept.front(),
            .LastIndex = kept.back(),
            .DaySeconds = PassedOfDay(opens, until),
            .Opens = opens};
}

/// Shares the `rest` of a closed day among the rows that ran `seconds` each, by the run time that their
/// rows show in whole seconds: each takes its share, less what falls short of a whole unit, and the last
/// what the shares before it left. None where they ran no time.
std::optional<std::vector<std::int64_t>> SharedByRunTime(std::int64_t rest, std::span<const int> seconds);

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
