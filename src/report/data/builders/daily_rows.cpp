#include "report/data/builders/daily_rows.h"

#include "report/data/days/day_hours.h"
#include "report/data/days/kept_hours.h"
#include "report/data/requests/requested_hours.h"

namespace tamiq {

sDay800ReportCD RowWithoutData(DayBounds bounds)
{
    return {.DateBegin = bounds.Begin, .ReportDate = bounds.End, .NsMark = true, .NoData = true};
}

sDay800ReportCD DailySet::MeasuredRow(DayBounds bounds, const DayFigures& day)
{
    const CivilTime end = ToCivil(bounds.End);
    sDay800ReportCD row{.DateBegin = bounds.Begin,
                        .ReportDate = bounds.End,
                        .StampYear = static_cast<std::uint8_t>(end.Year - kBaseYear),
                        .StampMonth = static_cast<std::uint8_t>(end.Month),
                        .StampDay = static_cast<std::uint8_t>(end.Day),
                        .StampHour = static_cast<std::uint8_t>(end.Hour),
                        .Temperature = day.Celsius,
                        .Pressure = day.Pressure,
                        .Qnorm = Low32(day.Qnorm),
                        .Qrab = Low32(day.Qrab),
                        .Vnorm = Low32(day.Vnorm),
                        .Vrab = Low32(day.Vrab),
                        .TimeRuntime = day.RuntimeEnd(),
                        .TimeOn = day.TimeOn,
                        .Vns = day.Vns,
                        .Vns2 = day.Vns2,
                        .Tns = Low32(Known(day.Tns0) + Known(day.Tns1)),
                        .Tns0 = day.Tns0,
                        .Tns1 = day.Tns1};
    set_.TakeFlags(row, day.FlagA, day.FlagB);
    // A clock set back may leave a day with more run time than it holds, which no reader may take for a day
    // of 24 h. A clock corrected by seconds is no such day.
    if (day.SecondsOn() > kSecondsPerDay + kStampSlackSeconds)
        row.NsMark = true;
    return row;
}

void DailySet::AddRow(sDay800ReportCD row, int minutesWithoutData, Unknown ns2)
{
    s800ReportItog& totals = Totals();
    Grow(totals.TnsItog, row.NoData ? minutesWithoutData : row.Tns);
    Grow(totals.Tns0Itog, row.NoData ? minutesWithoutData : Known(row.Tns0));
    Grow(totals.Tns1Itog, Known(row.Tns1));
    Grow(totals.Tns2Itog, row.Tns2);
    Grow(totals.VnuItog, row.Qnorm);
    Grow(totals.VrabItog, row.Qrab);
    if (ns2 == Unknown::IsNone)
        Grow(totals.Vns2Itog, Known(row.Vns2));
    else
        GrowIfKnown(totals.Vns2Itog, row.Vns2);
    totals.HeatItog += row.Heat;
    totals.TimeOnItog += row.TimeOn;
    if (!row.NoData) {
        temperature_.Add(row.Temperature);
        pressure_.Add(row.Pressure);
    }
    set_.AddRow(std::move(row));
}

BuiltReport DailySet::Close(std::uint32_t pinNumber)
{
    s800ReportItog& totals = Totals();
    totals.Taverage = temperature_.Value();
    totals.Paverage = pressure_.Value();
    totals.TimeOnItog /= kHoursPerDay;
    return {{set_.Close(pinNumber)}};
}

void DailySet::PlainMean::Add(float value)
{
    if (std::isfinite(value)) {
        Sum += value;
        ++Count;
    }
}

float DailySet::PlainMean::Value() const
{
    return Count > 0 ? Sum / static_cast<float>(Count) : kNoMean;
}

namespace {

/// The first and the last record of the days that kept one, and whether they lie on the period's first and
/// last day. False where no day kept one.
bool TakeEnds(RecordedPeriod& period)
{
    const ReportDay<int>* const first = FirstWithData(period.Days);
    const ReportDay<int>* const last = LastWithData(period.Days);
    if (!first)
        return false;
    period.First = first->Found.front();
    period.Last = last->Found.back();
    period.FirstDay = IndexIf(first == &period.Days.front(), period.First);
    period.LastDay = IndexIf(last == &period.Days.back(), period.Last);
    return true;
}

/// The days of `options`' period and of as many days before and after it as `pDay800Arch` has records, with
/// the records that are sound.
ReportDays<int> SoundDaysOfPages(const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                                 const MemberSteps& members, RunOptions options)
{
    const std::chrono::days reach{std::ssize(source.Answer.pDay800Arch)};
    options.PeriodFrom -= reach;
    options.PeriodTo += reach;
    ReportDays<int> days = SortDays(options, source.Answer.pDay800Arch, &sDay800Arch::ContractHour);
    TakeRepeatedDaysIntoPeriod(days, source.Answer, judge);
    DropUnsoundDays(days, source.Answer, source.Channel(), judge, members, DayCheck::Readings);
    return days;
}

/// A period whose days kept no sound record takes its hour, its gas and its constants from the sound record
/// after it, or else from the one before it; and it is one where the ring kept hours of a day of it.
bool TakeNearestRecord(RecordedPeriod& period, const ReportSource& source,
                       const HourJudge<sHour800Arch>& judge, const MemberSteps& members)
{
    if (period.Days.empty())
        return false;
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    const ReportDays<int> around = SoundDaysOfPages(source, judge, members, source.Options);
    const auto opens = std::ranges::find(around, period.Days.front().Day, &ReportDay<int>::Day);
    const auto after = std::find_if(opens + std::ssize(period.Days), around.end(),
                                    [](const ReportDay<int>& day) { return !day.Found.empty(); });
    const auto before = std::find_if(std::make_reverse_iterator(opens), around.rend(),
                                     [](const ReportDay<int>& day) { return !day.Found.empty(); });
    if (after != around.end()) {
        period.First = period.Last = after->Found.front();
        period.StartHour = period.EndHour = OpeningHour(records, period.First, &sDay800Arch::ContractHour);
    } else if (before != around.rend()) {
        period.First = period.Last = before->Found.back();
        period.StartHour = period.EndHour = records[period.First].ContractHour;
    } else {
        return false;
    }
    period.OfHoursAlone = true;
    KeptHours kept(source, judge);
    return std::ranges::any_of(period.Days, [&](const ReportDay<int>& day) {
        return !kept.RunsOf(day.Day, period.StartHour).empty();
    });
}

/// A period asked for by date whose records came and are none takes its hour from the hour at which they
/// agree that its first day opened; and it is one where the hours that came bill a day of it.
bool TakeRecordsThatCame(RecordedPeriod& period, const ReportDays<int>& came, const RequestedHours& requested)
{
    const ReportDay<int>* const first = FirstWithData(came);
    const ReportSource& source = requested.Source();
    if (!first)
        return false;
    const std::optional<int> hour = requested.OpeningHourOf(first->Day);
    if (!hour)
        return false;
    period.First = period.Last = first->Found.front();
    period.StartHour = period.EndHour = *hour;
    period.OfHoursAlone = true;
    // The 400 family's requested hours are laid out as its own.
    std::optional<KeptHours> kept;
    if (!source.Answer.Firmware.Is400Family())
        kept.emplace(source, requested.Judge800());
    return std::ranges::any_of(period.Days, [&](const ReportDay<int>& day) {
        return requested.CutsFromHours(day.Day, *hour) &&
               !(kept ? kept->RunsOf(day.Day, *hour) : requested.HoursOfDay400(day.Day, *hour)).empty();
    });
}

} // namespace

std::optional<RecordedPeriod> PeriodOfPages(const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                                            const MemberSteps& members)
{
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    RecordedPeriod period{SortDays(source.Options, records, &sDay800Arch::ContractHour)};
    TakeRepeatedDaysIntoPeriod(period.Days, source.Answer, judge);
    DropUnsoundDays(period.Days, source.Answer, source.Channel(), judge, members, DayCheck::Readings);
    if (!TakeEnds(period))
        return TakeNearestRecord(period, source, judge, members) ? std::optional(period) : std::nullopt;
    period.StartHour = OpeningHour(records, period.First, &sDay800Arch::ContractHour);
    period.EndHour = records[period.Last].ContractHour;
    return period;
}

std::optional<RecordedPeriod> PeriodOfRequests(const ReportSource& source)
{
    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    RecordedPeriod period{SortDays(source.Options, records, &sDayAvgRec61::ReportHour)};
    const auto dateOf = [](const sDayAvgRec61& day) { return DateOfDay(day, &sDayAvgRec61::ReportHour); };
    const auto isSound = [&](const sDayAvgRec61& day) { return dateOf(day).has_value(); };
    const auto first = std::ranges::find_if(records, isSound);
    const auto last = std::find_if(records.rbegin(), records.rend(), isSound);
    if (first == records.end() || period.Days.empty())
        return std::nullopt;

    period.First = static_cast<int>(first - records.begin());
    period.Last = static_cast<int>(records.rend() - last) - 1;
    period.StartHour = first->ReportHour;
    period.EndHour = last->ReportHour;
    period.FirstDay = IndexIf(dateOf(*first) == period.Days.front().Day, period.First);
    period.LastDay = IndexIf(dateOf(*last) == period.Days.back().Day, period.Last);
    return period;
}

std::optional<RecordedPeriod> SoundPeriodOfRequests(const ReportSource& source,
                                                    const RequestedHours& requested)
{
    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    RecordedPeriod period{SortDays(source.Options, records, &sDayAvgRec61::ReportHour)};
    const ReportDays<int> came = period.Days;
    DropUnsoundDays(
        period.Days, records, [&requested](int index) { return requested.IsNone(index); },
        [&requested](std::span<const int> found) { return requested.EachClosedADay(found); });
    if (!TakeEnds(period))
        return TakeRecordsThatCame(period, came, requested) ? std::optional(period) : std::nullopt;
    period.StartHour = records[period.First].ReportHour;
    period.EndHour = records[period.Last].ReportHour;
    return period;
}

CutEnds CutEndsOf(const ReportSource& source, const RecordedPeriod& period,
                  const std::function<const HourJudge<sHour800Arch>&()>& judge)
{
    std::optional<KeptHours> kept;
    return CutEndsOf(period, [&](Date day, int hour) {
        if (!kept)
            kept.emplace(source, judge());
        return kept->RunsOf(day, hour);
    });
}

CutEnds CutEndsOf(const RecordedPeriod& period, const std::function<std::vector<HourRun>(Date, int)>& runsOf)
{
    const ReportDay<int>& first = period.Days.front();
    const ReportDay<int>& last = period.Days.back();
    if (!first.Found.empty() && !last.Found.empty())
        return {};
    CutEnds ends{.OpeningHour = period.StartHour, .ClosingHour = period.EndHour};
    if (const std::vector<HourRun> runs =
            first.Found.empty() ? runsOf(first.Day, period.StartHour) : std::vector<HourRun>{};
        !runs.empty())
        ends.FirstHour = runs.front().FirstIndex;
    if (const std::vector<HourRun> runs =
            last.Found.empty() ? runsOf(last.Day, period.EndHour) : std::vector<HourRun>{};
        !runs.empty())
        ends.LastHour = ClosingIndex(runs.front());
    return ends;
}

bool PagedDaysNeedHours(const ReportSource& source, const Judgement& judged,
                        const std::function<bool(int)>& billsByHours,
                        const std::function<bool(int)>& doubtsCounters)
{
    // A record dated before the period that a clock set back made the recorder close again may hold hours of
    // the period, which its hours tell.
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    for (int index = 0; index < std::ssize(records); ++index) {
        if (ClosesAgainBeforePeriod(records, index, DateOf(source.Options.PeriodFrom)))
            return true;
    }
    const std::optional<RecordedPeriod> period = PeriodOfPages(source, judged.Hours800(), judged.Members());
    const DateTime until = BillableUntil(source.Answer);
    // A period without a sound record of its own is billed from the hours of its days, which alone tell
    // whether it has data, once one of them had begun.
    if (!period || period->OfHoursAlone) {
        const int opening = period ? period->StartHour : 0;
        return std::ranges::any_of(DaysOfPeriod<int>(source.Options), [&](const ReportDay<int>& day) {
            return DayBounds::Recorded(day.Day, opening).PassedBy(until) > 0;
        });
    }
    for (const RecordIndex edge : {period->FirstDay, period->LastDay}) {
        if (edge && doubtsCounters(static_cast<int>(*edge)))
            return true;
    }
    int hour = period->StartHour;
    for (const auto& [day, found] : period->Days) {
        for (const int index : found) {
            hour = source.Answer.pDay800Arch[index].ContractHour;
            if (billsByHours(index))
                return true;
        }
        if (found.empty() && DayBounds::Recorded(day, hour).PassedBy(until) > 0)
            return true;
    }
    return false;
}

} // namespace tamiq
