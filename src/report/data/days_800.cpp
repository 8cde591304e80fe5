#include "device/meter_rules.h"
#include "report/data/daily_rows.h"
#include "report/data/pin.h"

// The daily reports of a transducer of the 700 and 800 families.
namespace tamiq {
namespace {

/// Where the three reports differ over the losses and over a day without a record.
struct LossRules {
    bool OfMissingDay = false;      ///< the bill holds the losses of a day without data, by its contract
    bool ZeroIsAlwaysKnown = false; ///< hourly losses of 0 print as 0 even without the time without flow
    bool NsOfParts = false;         ///< a day that the recorder did not close is billed as its row shows it
};

constexpr LossRules kPagesRules{.ZeroIsAlwaysKnown = true};
constexpr LossRules kUserHourRules{.OfMissingDay = true, .NsOfParts = true};
constexpr LossRules kRequestsRules{};

class Bill800 {
public:
    Bill800(const ReportSource& source, LossRules rules, SetBuilder set, double runtimeStart,
            RunTime runtimeEnd)
        : source_(source), rules_(rules), set_(std::move(set)), losses_(PresentLosses(source)),
          countsNoFlowTime_(LossesAreHourly(source.Answer)), until_(BillableUntil(source.Answer)),
          runtime_(runtimeStart)
    {
        set_.Totals().RuntimeStart = runtimeStart;
        set_.Totals().RuntimeEnd = TimeToHours(runtimeEnd);
    }

    /// `noFlowSeconds` matters only where the recorder counts them. A day cut from hourly records is billed
    /// by the contracts of its `hours`; one that the recorder closed, at the contract in force at its end.
    void AddDay(DayBounds bounds, const DayFigures& day, std::optional<int> noFlowSeconds,
                const std::optional<DayBill>& hours = std::nullopt)
    {
        s800ReportItog& totals = set_.Totals();
        sDay800ReportCD row = set_.MeasuredRow(bounds, day);
        runtime_ = row.TimeRuntime;
        const DayBill bill = hours.value_or(DayBill::At(ContractFlow(ContractAt(source_, runtime_).Flow)));
        row.Vns0 = bill.Downtime.OverMinutes(row.Tns0);
        row.Vns1 = bill.Ns1.OverMinutes(row.Tns1);
        if (row.Vns0 == kNotAvailable || row.Vns1 == kNotAvailable)
            row.Vns0 = row.Vns1 = kNotAvailable;
        if (rules_.NsOfParts)
            row.Vns = NsVolume(row.Vns0, row.Vns1, row.Vns2);
        FillLosses(row, noFlowSeconds);

        row.Vitog = Low32(row.Qnorm + KnownNsVolume(row.Vns, row.Vns0, row.Vns1, row.Vns2) + Known(row.Vptp));
        Grow(totals.VitogItog, row.Vitog);
        vnsIsKnown_ &= row.Vns != kNotAvailable;
        Grow(totals.VnsItog, Known(row.Vns));
        Grow(lossesSum_, Known(row.Vptp));
        set_.AddRow(std::move(row));
    }

    /// It is billed at the contract flow that was in force when the recorder last ran, for as much of it as
    /// had come when the recorder was read.
    void AddMissingDay(DayBounds bounds)
    {
        const int seconds = bounds.PassedBy(until_);
        if (seconds == 0)
            return;
        s800ReportItog& totals = set_.Totals();
        const ContractValues contract = ContractAt(source_, runtime_);
        sDay800ReportCD row = RowWithoutData(bounds);
        row.HC = "0";
        row.Vns = row.Vns0 = ContractFlow(contract.Flow).OverSeconds(seconds);
        if (!countsNoFlowTime_)
            row.Vptp = rules_.OfMissingDay ? Known(contract.Losses) : losses_;
        row.Vitog = Low32(Known(row.Vns) + (rules_.OfMissingDay ? row.Vptp : 0));

        vnsIsKnown_ &= row.Vns != kNotAvailable;
        Grow(totals.VitogItog, row.Vitog);
        Grow(totals.VnsItog, Known(row.Vns));
        Grow(lossesSum_, row.Vptp);
        set_.AddRow(std::move(row), seconds / kSecondsPerMinute);
    }

    BuiltReport Close(const DayFigures& first, const DayFigures& last)
    {
        s800ReportItog& totals = set_.Totals();
        totals.VptpItog = countsNoFlowTime_ ? LossesWithoutFlow(losses_, totals.NoFlowTime) : lossesSum_;
        if (!vnsIsKnown_)
            totals.VnsItog = kNotAvailable;
        return set_.Close(ComputePinNumber(source_.Answer.Common800.ConstantsPassword, first.Qrab, last.Qnorm,
                                           last.Tnar.Hours, last.Vnorm));
    }

private:
    void FillLosses(sDay800ReportCD& row, std::optional<int> noFlowSeconds)
    {
        if (!countsNoFlowTime_) {
            row.Vptp = losses_;
            row.NoFlowTime = kSecondsPerDay;
        } else if (noFlowSeconds) {
            row.Vptp = LossesWithoutFlow(losses_, *noFlowSeconds);
            row.NoFlowTime = *noFlowSeconds;
            Grow(set_.Totals().NoFlowTime, *noFlowSeconds);
        } else {
            row.Vptp = losses_ == 0 && rules_.ZeroIsAlwaysKnown ? 0 : kNotAvailable;
            row.NoFlowTime = kNotAvailable;
        }
    }

    ReportSource source_;
    LossRules rules_;
    DailySet set_;
    std::int64_t losses_;
    bool countsNoFlowTime_;
    DateTime until_;
    double runtime_; ///< at the end of the last day with data
    std::int32_t lossesSum_ = 0;
    bool vnsIsKnown_ = true;
};

/// The days as the recorder closed them.
template <typename Day, typename HourOf, typename NoFlowSeconds>
BuiltReport BillRecords(const ReportSource& source, LossRules rules, SetBuilder set,
                        const RecordedPeriod& period, const std::vector<Day>& records, HourOf hourOf,
                        NoFlowSeconds noFlowSeconds)
{
    const DayFigures first = FiguresOf(records[period.First]);
    const DayFigures last = FiguresOf(records[period.Last]);
    Bill800 bill(source, rules, std::move(set), first.RuntimeStart(), last.Tnar);
    int hour = period.StartHour;
    for (const auto& [day, found] : period.Days) {
        for (const int index : found) {
            hour = records[index].*hourOf;
            bill.AddDay(DayBounds::Recorded(day, hour), FiguresOf(records[index]), noFlowSeconds(index));
        }
        if (found.empty())
            bill.AddMissingDay(DayBounds::Recorded(day, hour));
    }
    return bill.Close(first, last);
}

QStringList UserHourHead(const ReportSource& source, HourRun firstRun, HourRun lastRun)
{
    const RunOptions& options = source.Options;
    const std::vector<sHour800Arch>& hours = source.Answer.pHour800Arch;
    const bool starts = DateOf(hours[firstRun.FirstIndex].Stamp) == DateOf(options.PeriodFrom);
    const bool ends =
        DateOf(hours[lastRun.LastIndex].Stamp) == DateOf(options.PeriodTo) + std::chrono::days(1) &&
        lastRun.DayHadEnded();
    return BuildReportHead800UserHour(source.Answer, options, TransducerOf(source.Channel()),
                                      IndexIf(starts, firstRun.FirstIndex), IndexIf(ends, lastRun.LastIndex),
                                      BoundaryIndex(hours, lastRun, options.ReportHour));
}

} // namespace

BuiltReport PrepareDays800Report(const ReportSource& source)
{
    const sAnswer& answer = source.Answer;
    const std::optional<RecordedPeriod> period = PeriodOfPages(source);
    if (!period)
        return {};
    const QStringList head = BuildReportHead800(answer, source.Options, TransducerOf(source.Channel()),
                                                period->FirstDay, period->LastDay, period->First);
    return BillRecords(source, kPagesRules,
                       SetBuilder::ForPeriod(source, period->StartHour, period->EndHour, head), *period,
                       answer.pDay800Arch, &sDay800Arch::ContractHour,
                       [&](int index) { return NoFlowSecondsOf(answer, index); });
}

BuiltReport PrepareDays800ExtReport(const ReportSource& source)
{
    constexpr int kMeterAndTransducerLines = 2;

    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    const std::optional<RecordedPeriod> period = PeriodOfRequests(source);
    if (!period)
        return {};
    const QStringList head = BuildReportHead800Ext(
        source.Answer, source.Options, TransducerOf(source.Channel()), period->FirstDay, period->LastDay);
    SetBuilder set = SetBuilder::ForPeriod(source, period->StartHour, period->EndHour, head);
    set.RepeatHeadInTitle(kMeterAndTransducerLines);
    return BillRecords(source, kRequestsRules, std::move(set), *period, records, &sDayAvgRec61::ReportHour,
                       [&](int index) { return records[index].NoFlowSeconds; });
}

BuiltReport PrepareDays800ReportUserHour(const ReportSource& source)
{
    const int hour = source.Options.ReportHour;
    const std::vector<sHour800Arch>& hours = source.Answer.pHour800Arch;
    const ReportDays<HourRun> days =
        CutHours(source.Options, hours, hour, BillableUntil(source.Answer), FlowLimitOf(source.Answer));
    if (!FirstWithData(days))
        return {};
    const HourSteps steps(hours, FlowLimitOf(source.Answer));
    const auto billOf = [&](Date day, HourRun run) {
        return BillHours(steps, run, AtHour(day, hour), ContractFlowAt(source, RuntimeAtEnd(hours, run)));
    };
    const auto figuresOf = [&](Date day, HourRun run) {
        return FiguresOf(SumHours800ForDay(steps, billOf(day, run), run));
    };

    // The period's readings end with the first run of its last day, also when that day has more.
    const ReportDay<HourRun>& firstDay = *FirstWithData(days);
    const ReportDay<HourRun>& lastDay = *LastWithData(days);
    const HourRun firstRun = firstDay.Found.front();
    const HourRun lastRun = lastDay.Found.front();
    Bill800 bill(source, kUserHourRules,
                 SetBuilder::ForPeriod(source, hour, hour, UserHourHead(source, firstRun, lastRun)),
                 TimeToHours(hours[steps.Valid().ReferenceOf(firstRun.FirstIndex)].Tnar),
                 hours[lastRun.LastIndex].Tnar);
    for (const auto& [day, runs] : days) {
        for (const HourRun run : runs) {
            const DayBill contracts = billOf(day, run);
            bill.AddDay(DayBounds::Cut(day, hour), FiguresOf(SumHours800ForDay(steps, contracts, run)),
                        std::nullopt, contracts);
        }
        if (runs.empty())
            bill.AddMissingDay(DayBounds::Cut(day, hour));
    }

    DayFigures last = figuresOf(lastDay.Day, lastRun);
    last.Qnorm = figuresOf(lastDay.Day, lastDay.Found.back()).Qnorm;
    return bill.Close(figuresOf(firstDay.Day, firstRun), last);
}

} // namespace tamiq
