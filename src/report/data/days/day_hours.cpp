#include "report/data/days/day_hours.h"

#include "archive/tables/hour_ring.h"

#include <limits>

namespace tamiq {

std::vector<std::optional<int>> HoursOfDay(const sAnswer& answer, const sDay800Arch& day)
{
    std::vector<std::optional<int>> places;
    for (int position = day.Hours.First; position < day.Hours.First + day.Hours.Count; ++position) {
        const bool nextLap = position >= kHourRingSize;
        const std::optional<int> index =
            HourArchiveRingIndex(answer.Common800.HoursRing, nextLap ? position - kHourRingSize : position,
                                 static_cast<std::uint8_t>(day.Hours.Lap + nextLap));
        places.push_back(index && *index < std::ssize(answer.pHour800Arch) ? index : std::nullopt);
    }
    return places;
}

std::vector<int> KeptHoursOf(const sAnswer& answer, const sDay800Arch& day)
{
    std::vector<int> kept;
    for (const std::optional<int> hour : HoursOfDay(answer, day)) {
        if (hour)
            kept.push_back(*hour);
    }
    return kept;
}

bool ClosesAgainBeforePeriod(const std::vector<sDay800Arch>& days, int index, Date first)
{
    if (index == 0 || IsACopiedDay(days, index, &sDay800Arch::ContractHour))
        return false;
    const sDay800Arch& day = days[index];
    const sDay800Arch& before = days[index - 1];
    const std::optional<Date> date = DateOfDay(day, &sDay800Arch::ContractHour);
    const std::optional<Date> dateBefore = DateOfDay(before, &sDay800Arch::ContractHour);
    return date && dateBefore && *date < first &&
           NextDayAt(*date, day.ContractHour) <= NextDayAt(*dateBefore, before.ContractHour);
}

std::optional<PartInPeriod> PartInPeriodOf(const sAnswer& answer, const HourJudge<sHour800Arch>& judge,
                                           int index, Date first)
{
    const sDay800Arch& day = answer.pDay800Arch[index];
    if (!ClosesAgainBeforePeriod(answer.pDay800Arch, index, first))
        return std::nullopt;
    const DateTime opens = AtHour(first, day.ContractHour);
    std::optional<PartInPeriod> part;
    for (const std::optional<int> hour : HoursOfDay(answer, day)) {
        const std::optional<DateTime> time = hour ? judge.Valid().TimeOf(*hour) : std::nullopt;
        if (!time || !judge.IsReading(*hour))
            continue;
        // The clock set back shows the period's opening again, or a time before it: the rest lies before.
        if (*time <= opens) {
            if (part)
                break;
            continue;
        }
        if (!part)
            part = {.FirstHour = *hour, .Day = DateOf(OpeningOfDay(*time, day.ContractHour))};
        part->LastHour = *hour;
    }
    return part;
}

void TakeRepeatedDaysIntoPeriod(ReportDays<int>& days, const sAnswer& answer,
                                const HourJudge<sHour800Arch>& judge)
{
    if (days.empty())
        return;
    for (int index = 0; index < std::ssize(answer.pDay800Arch); ++index) {
        const std::optional<PartInPeriod> part = PartInPeriodOf(answer, judge, index, days.front().Day);
        if (std::vector<int>* const found = part ? FoundOn(days, part->Day) : nullptr)
            found->insert(std::ranges::upper_bound(*found, index), index);
    }
}

namespace {

/// The run time that the recorder counted from one moment to a later one, no more than the clock's time
/// between them.
int CountedWithinClock(int counted, DateTime from, DateTime to)
{
    return static_cast<int>(std::min<std::int64_t>(counted, std::max<std::int64_t>((to - from).count(), 0)));
}

/// From a day's `opening` readings to the recorder's first record, where they lie before it.
std::optional<HourStep> PartFrom(EdgeReadings opening, const sHour800Arch& to)
{
    const std::optional<DateTime> stamp = ToDateTime(to.Stamp);
    const int seconds = to.Tnar.TotalSeconds() - opening.RunSeconds;
    if (!stamp || *stamp < opening.Time || seconds < 0 || to.V < opening.Standard || to.Vru < opening.Working)
        return std::nullopt;
    return HourStep{.Seconds = CountedWithinClock(seconds, opening.Time, *stamp),
                    .Volume = static_cast<std::uint32_t>(to.V - opening.Standard),
                    .WorkingVolume = static_cast<std::uint32_t>(to.Vru - opening.Working)};
}

} // namespace

int RunSecondsUpTo(const sHour800Arch& from, EdgeReadings edge)
{
    const int seconds = edge.RunSeconds - from.Tnar.TotalSeconds();
    const std::optional<DateTime> stamp = ToDateTime(from.Stamp);
    return stamp ? CountedWithinClock(seconds, *stamp, edge.Time) : seconds;
}

std::optional<HourStep> StepOfHour(const sAnswer& answer, const HourJudge<sHour800Arch>& judge, int index,
                                   HourRun run, const std::optional<EdgeReadings>& opening)
{
    if (std::optional<HourStep> step = StepWithinDay(judge, index, run))
        return step;
    if (HourRingHasWrapped(answer) || !opening)
        return std::nullopt;
    return PartFrom(*opening, judge.Hours()[index]);
}

EdgeReadings AtEnd(const DayFigures& day, DateTime closes)
{
    return {static_cast<long double>(day.Vnorm), static_cast<long double>(day.Vrab), day.Tnar.TotalSeconds(),
            closes};
}

EdgeReadings AtStart(const DayFigures& day, const CounterRange& range, DateTime opens)
{
    const auto before = [](long double end, long double gained, long double wrap) {
        return end >= gained ? end - gained : wrap + end - gained;
    };
    return {before(day.Vnorm, day.Qnorm, range.Standard), before(day.Vrab, day.Qrab, range.Working),
            day.Tnar.TotalSeconds() - day.SecondsOn(), opens};
}

std::optional<HourStep> PartUpTo(const sHour800Arch& from, const HourStep& whole, EdgeReadings edge,
                                 const CounterRange& range)
{
    const auto gained = [](long double reading, long double later, long double wrap) {
        return later >= reading ? later - reading : wrap - reading + later;
    };
    const long double volume = gained(from.V, edge.Standard, range.Standard);
    // A working counter whose step is not known tells no part of it.
    const long double working = whole.WorkingUnknown ? 0 : gained(from.Vru, edge.Working, range.Working);
    const int seconds = edge.RunSeconds - from.Tnar.TotalSeconds();
    // A reading beyond its counter's range, such as one left all ones, makes the part below nothing.
    if (seconds < 0 || seconds > whole.Seconds || volume < 0 || volume > whole.Volume || working < 0 ||
        working > whole.WorkingVolume)
        return std::nullopt;
    return HourStep{.Seconds = RunSecondsUpTo(from, edge),
                    .Volume = static_cast<std::uint32_t>(volume),
                    .WorkingVolume = static_cast<std::uint32_t>(working),
                    .WorkingUnknown = whole.WorkingUnknown};
}

std::optional<HourStep> ClosingPart(const sHour800Arch& from, const HourStep& whole, const DayFigures& day,
                                    DateTime closes, const std::optional<HourStep>& measured,
                                    const CounterRange& range, ReadingsAtClose readings)
{
    if (readings == ReadingsAtClose::OnTheLine) {
        if (std::optional<HourStep> part = PartUpTo(from, whole, AtEnd(day, closes), range))
            return part;
    }
    const std::optional<HourStep> rest = measured ? RestOfDay(day, *measured) : std::nullopt;
    if (!rest)
        return std::nullopt;
    const EdgeReadings edge = {CounterRange::After(from.V, rest->Volume, range.Standard),
                               CounterRange::After(from.Vru, rest->WorkingVolume, range.Working),
                               day.Tnar.TotalSeconds(), closes};
    return PartUpTo(from, whole, edge, range);
}

std::optional<HourStep> RestOfDay(const DayFigures& day, const HourStep& measured)
{
    if (measured.Volume > day.Qnorm || measured.WorkingVolume > day.Qrab)
        return std::nullopt;
    return HourStep{.Volume = day.Qnorm - measured.Volume,
                    .WorkingVolume = day.Qrab - measured.WorkingVolume};
}

std::int64_t HoursByRunTime::AtEndOf(const DayFigures& day, DateTime closes) const
{
    const std::int64_t end = day.Tnar.TotalSeconds();
    const auto from =
        std::ranges::lower_bound(byReading_, std::pair{end - kSecondsPerHour - kStampSlackSeconds, 0});
    const auto to = std::ranges::upper_bound(byReading_, std::pair{end, std::numeric_limits<int>::max()});
    // The nearest to the close, and of those as near the first in the archive.
    std::optional<std::pair<std::chrono::seconds, int>> nearest;
    for (auto each = from; each != to; ++each) {
        const Reading& hour = hours_[static_cast<std::size_t>(each->second)];
        if (!hour.Time)
            continue;
        const std::pair apart{std::chrono::abs(*hour.Time - closes), each->second};
        if (!nearest || apart < *nearest)
            nearest = apart;
    }
    if (!nearest)
        return end;
    const Reading& hour = hours_[static_cast<std::size_t>(nearest->second)];
    return end + hour.Counted - hour.Reading;
}

std::vector<int> HoursByRunTime::Of(const DayFigures& day, DateTime closes) const
{
    const auto after = [this](std::int64_t seconds) {
        return std::ranges::upper_bound(sorted_, seconds, {}, &std::pair<std::int64_t, int>::first);
    };
    std::vector<int> indices;
    // A day in which the counter wrapped has its first hours at the far end.
    const std::int64_t end = AtEndOf(day, closes);
    for (const std::int64_t wrap : {std::int64_t{0}, std::int64_t{kRunTimeWrapHours} * kSecondsPerHour}) {
        for (auto hour = after(end + wrap - day.SecondsOn()), beyond = after(end + wrap); hour != beyond;
             ++hour)
            indices.push_back(hour->second);
    }
    std::ranges::sort(indices);
    return indices;
}

int HoursByRunTime::SecondsUntilEnd(int index, const DayFigures& day, DateTime closes) const
{
    const std::int64_t seconds = AtEndOf(day, closes) - hours_[static_cast<std::size_t>(index)].Counted;
    return static_cast<int>(seconds >= 0 ? seconds
                                         : seconds + std::int64_t{kRunTimeWrapHours} * kSecondsPerHour);
}

} // namespace tamiq
