#include "report/data/builders/daily_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/requests/requested_hours.h"

// The daily reports of the 400 family. Their totals are summed from the unrounded volumes of the days in
// single precision, and so need not be the sums of the rows.
namespace tamiq {
namespace {

/// A volume that is not available leaves its sums so, and the total volume without it.
struct UnroundedSums {
    struct Sum {
        float Value = 0;
        bool IsKnown = true;

        void Add(long double volume)
        {
            IsKnown &= volume != kNotAvailable;
            Grow(Value, IsKnown ? volume : 0);
        }
        std::int32_t Rounded() const { return IsKnown ? tamiq::Rounded(Value) : kNotAvailable; }
    };

    float Vitog = 0;
    Sum Vns;
    Sum Vns0;
    Sum Vns1;

    void Add(long double measured, long double ns0, long double ns1, long double ns2)
    {
        const auto known = [](long double volume) { return volume == kNotAvailable ? 0 : volume; };
        Vns0.Add(ns0);
        Vns1.Add(ns1);
        Vns.Add(ns0 == kNotAvailable || ns1 == kNotAvailable ? kNotAvailable : ns0 + ns1 + ns2);
        Grow(Vitog, measured + known(ns0) + known(ns1) + ns2);
    }

    void RoundInto(s800ReportItog& totals) const
    {
        totals.VitogItog = Rounded(Vitog);
        totals.VnsItog = Vns.Rounded();
        totals.Vns0Itog = Vns0.Rounded();
        totals.Vns1Itog = Vns1.Rounded();
    }
};

/// A day without records is downtime for as much of it as had come when the recorder was read.
void AddMissingDay400(DailySet& set, UnroundedSums& sums, DayBounds bounds, const CommonBlock400& block,
                      DateTime until)
{
    const int seconds = bounds.PassedBy(until);
    if (seconds == 0)
        return;
    const int minutes = seconds / kSecondsPerMinute;
    sDay800ReportCD row = RowWithoutData(bounds);
    row.Tns = row.Tns0 = minutes;
    row.Vns = row.Vns0 = ContractFlow(LargerContractFlow(block)).OverSeconds(seconds);
    row.Vitog = Low32(Known(row.Vns0));
    sums.Add(0, row.Vns0, 0, 0);
    set.AddRow(std::move(row), minutes);
}

/// The record's own minutes of НС0 and its Vнс are not used: downtime is what its powered time lacks of a
/// day. Its НС1 or its Qнс2 that is no reading is not available, and adds nothing to any total.
sDay800ReportCD RequestedDayRow(DailySet& set, UnroundedSums& sums, DayBounds bounds, const DayFigures& day,
                                const CommonBlock400& block)
{
    const ContractFlow flow(ContractFlowOfRecord(block, day.FlagB, day.Celsius + kZeroCelsius));
    const long double downHours = std::max(kHoursPerDay - day.TimeOn, 0.0);
    const long double ns0 = flow.Over(downHours, 1);
    const bool ns1Read = day.Tns1 != kNotAvailable;
    const long double ns1 = ns1Read ? flow.Over(day.Tns1, kMinutesPerHour) : 0;
    const std::uint32_t ns2 = day.Vns2 != kNotAvailable ? static_cast<std::uint32_t>(day.Vns2) : 0;
    sums.Add(day.Qnorm, ns0, ns1, ns2);

    sDay800ReportCD row = set.MeasuredRow(bounds, day);
    row.Vns0 = Rounded(ns0);
    row.Vns1 = ns1Read ? Rounded(ns1) : kNotAvailable;
    // Rounded as a whole, so that it need not be the sum of its parts.
    const bool billable = row.Vns0 != kNotAvailable && row.Vns1 != kNotAvailable && row.Vns2 != kNotAvailable;
    row.Vns = billable ? Low32(std::int64_t{Rounded(ns0 + ns1)} + row.Vns2) : kNotAvailable;
    row.Vitog = Low32(row.Qnorm + KnownNsVolume(row.Vns, row.Vns0, row.Vns1, row.Vns2));
    row.Tns0 = Rounded(downHours * kMinutesPerHour);
    row.Tns = row.Tns0 + Known(row.Tns1);
    return row;
}

sDay800ReportCD SummedDayRow(DailySet& set, UnroundedSums& sums, DayBounds bounds, const sDayHoursSum& sum,
                             Firmware firmware)
{
    constexpr int kNegligibleDownSeconds = 1;

    sDay800ReportCD row = set.MeasuredRow(bounds, FiguresOf(sum));
    MarkDowntime400(row, sum.DownSeconds > kNegligibleDownSeconds);
    row.HeatCounter = sum.HeatEnd;
    row.Heat = sum.HeatDelta;
    row.Tns2 = sum.Tns2Minutes;
    row.Tns += KeepsTns2(firmware) ? row.Tns2 : 0;
    row.Vns0 = Truncated(sum.Vns0Sum);
    row.Vns1 = Truncated(sum.Vns1Sum);
    row.Vptp = kNotAvailable;
    row.Vitog =
        Low32(row.Qnorm + KnownNsVolume(row.Vns, row.Vns0, row.Vns1, KeepsTns2(firmware) ? 0 : row.Vns2));
    sums.Add(row.Qnorm, sum.Vns0Sum, sum.Vns1Sum, KeepsTns2(firmware) ? 0 : sum.Vns2Sum);
    return row;
}

/// From the first valid record that lies in the period to the last, in the archive's order.
HourRun SpanOfDays(const ReportDays<HourRun>& days)
{
    HourRun span = FirstWithData(days)->Found.front();
    for (const ReportDay<HourRun>& day : days) {
        for (const HourRun run : day.Found)
            span = {std::min(span.FirstIndex, run.FirstIndex), std::max(span.LastIndex, run.LastIndex)};
    }
    return span;
}

DailySet OpenSummedSet(const ReportSource& source, const HourJudge<sHour400Arch>& judge,
                       const CounterRange& counters, HourRun span, int hour)
{
    const sAnswer& answer = source.Answer;
    const sHour400Arch first = HourOf400(answer, judge, span.FirstIndex);
    const sHour400Arch& last = answer.pHour400Arch[span.LastIndex];
    const Date firstDate = DateOf(source.Options.PeriodFrom);
    const Date lastDate = DateOf(source.Options.PeriodTo);
    const QStringList head = BuildReportHead400OfHours(
        source.Answer, source.Options, counters,
        OpeningOfPeriod(judge, {.FirstIndex = span.FirstIndex, .Opens = AtHour(firstDate, hour)}, firstDate),
        ClosingOfPeriod(
            judge,
            {.FirstIndex = span.LastIndex, .LastIndex = span.LastIndex, .Opens = AtHour(lastDate, hour)},
            lastDate, PeriodCloser::AtItsClose),
        judge);
    DailySet set(SetBuilder::ForPeriod(source, hour, hour, head));
    set.Totals().RuntimeStart = TimeToHours(first.Tnar) - first.Ton;
    set.Totals().RuntimeEnd = TimeToHours(last.Tnar);
    return set;
}

} // namespace

BuiltReport PrepareDays400ExtReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const std::vector<sDayAvgRec61>& records = answer.DailyAvgRecords61;
    const RequestedHours& hours = judged.Requested();
    const std::optional<RecordedPeriod> period = SoundPeriodOfRequests(source, hours);
    if (!period)
        return {};
    const DateTime until = BillableUntil(answer);
    // A day whose record came but is none, or that ended without one, is billed from its hours, as a stored
    // day is.
    const auto runsOf = [&](Date day, int hour) {
        return hours.CutsFromHours(day, hour) ? hours.HoursOfDay400(day, hour) : std::vector<HourRun>{};
    };
    const CutEnds cut = CutEndsOf(*period, runsOf);
    const sAnswer& headAnswer = cut.FirstHour || cut.LastHour
                                    ? hours.Source().Answer
                                    : hours.ForHead(period->FirstDay, period->LastDay);
    const auto steps400 = [&hours]() -> decltype(auto) { return hours.Judge400(); };
    SetBuilder opened =
        SetBuilder::ForPeriod(source, period->StartHour, period->EndHour,
                              BuildReportHead400OfDays(headAnswer, source.Options, judged.Counters(),
                                                       period->FirstDay, period->LastDay, steps400, cut));
    opened.RepeatHeadInTitle(1);

    DailySet set(std::move(opened));
    UnroundedSums sums;
    const Sensors sensors = Sensors::Of(answer.PPBlock);
    const FlowLimit limit = FlowLimitOf(answer);
    int hour = period->StartHour;
    BilledDays billed;
    for (const auto& [day, found] : period->Days) {
        for (const int index : found) {
            hour = records[index].ReportHour;
            const DayFigures figures = MeasuredFigures(JudgedFiguresOf(records[index], limit), sensors);
            billed.Add(figures);
            sDay800ReportCD row =
                RequestedDayRow(set, sums, DayBounds::Recorded(day, hour), figures, answer.Common400);
            row.StampHour = static_cast<std::uint8_t>(period->StartHour);
            set.AddRow(std::move(row), kMinutesPerDay, DailySet::Unknown::IsNone);
        }
        if (!found.empty())
            continue;
        const std::vector<HourRun> runs = runsOf(day, hour);
        for (const HourRun run : runs) {
            const sDayHoursSum sum = SumHours400ForDay(hours.Source().Answer, hours.Judge400(), run);
            billed.Add(FiguresOf(sum));
            sDay800ReportCD row =
                SummedDayRow(set, sums, DayBounds::Recorded(day, hour), sum, answer.Firmware);
            // Its rows, as the records' own, leave the losses unset.
            row.Vptp = 0;
            row.StampHour = static_cast<std::uint8_t>(period->StartHour);
            set.AddRow(std::move(row));
        }
        if (runs.empty())
            AddMissingDay400(set, sums, DayBounds::Recorded(day, hour), answer.Common400, until);
    }

    // Where no record of the period's own is sound, its run times and its check number are those of the days
    // billed.
    const bool ofBilled = period->OfHoursAlone && billed.First;
    const DayFigures first = ofBilled ? *billed.First : FiguresOf(records[period->First]);
    const DayFigures last = ofBilled ? *billed.Last : FiguresOf(records[period->Last]);
    set.Totals().RuntimeStart = first.RuntimeStart();
    set.Totals().RuntimeEnd = last.RuntimeEnd();
    sums.RoundInto(set.Totals());
    return set.Close(PinNumber400(answer, last));
}

BuiltReport PrepareDays400Report(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const int hour = ReportHour400(source);
    const DateTime until = BillableUntil(answer);
    const HourJudge<sHour400Arch>& judge = judged.Hours400();
    const ReportDays<HourRun> days = CutHours(source.Options, judge, hour, until);
    if (!FirstWithData(days))
        return {};

    DailySet set = OpenSummedSet(source, judge, judged.Counters(), SpanOfDays(days), hour);
    UnroundedSums sums;
    sDayHoursSum last;
    for (const auto& [day, runs] : days) {
        for (const HourRun run : runs) {
            last = SumHours400ForDay(answer, judge, run);
            set.AddRow(SummedDayRow(set, sums, DayBounds::Cut(day, hour), last, answer.Firmware));
        }
        if (runs.empty())
            AddMissingDay400(set, sums, DayBounds::Cut(day, hour), answer.Common400, until);
    }

    sums.RoundInto(set.Totals());
    set.Totals().VitogItog = Truncated(sums.Vitog);
    set.Totals().VptpItog = kNotAvailable;
    return set.Close(PinNumber400(answer, FiguresOf(last)));
}

} // namespace tamiq
