#include "device/meter_rules.h"
#include "report/data/builders/daily_rows.h"
#include "report/data/builders/hourly_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/days/contract_in_force.h"
#include "report/data/days/kept_hours.h"
#include "report/data/requests/requested_hours.h"

#include <set>

// The daily reports of a transducer of the 700 and 800 families.
namespace tamiq {
namespace {

/// Where the three reports differ over the losses and over a day without a record.
struct LossRules {
    bool OfMissingDay = false;      ///< the bill holds the losses of a day without data, by its contract
    bool ZeroIsAlwaysKnown = false; ///< hourly losses of 0 print as 0 even without the time without flow
};

constexpr LossRules kPagesRules{.ZeroIsAlwaysKnown = true};
constexpr LossRules kUserHourRules{.OfMissingDay = true};
constexpr LossRules kRequestsRules{};

class Bill800 {
public:
    Bill800(const ReportSource& source, LossRules rules, SetBuilder set, double runtimeStart,
            RunTime runtimeEnd)
        : source_(source), rules_(rules), set_(std::move(set)), losses_(SetLosses(PresentLosses(source))),
          countsNoFlowTime_(LossesAreHourly(source.Answer)), until_(BillableUntil(source.Answer)),
          runtime_(runtimeStart)
    {
        set_.Totals().RuntimeStart = runtimeStart;
        set_.Totals().RuntimeEnd = TimeToHours(runtimeEnd);
    }

    /// A day that the recorder closed keeps its own volume of abnormal situations. `noFlowSeconds` matters
    /// only where the recorder counts them. Its parts are billed by the contracts of its `hours` where they
    /// are known, else at the contract in force at its end.
    void AddDay(DayBounds bounds, const DayFigures& day, std::optional<int> noFlowSeconds,
                const std::optional<DayBill>& hours)
    {
        AddDay(bounds, day, noFlowSeconds, hours, false);
    }

    /// A day cut from hourly records is billed as its row shows it: its volume of abnormal situations is
    /// that of its parts. Its seconds without flow are known only where a daily record still tells them.
    void AddCutDay(DayBounds bounds, const DayFigures& day, const DayBill& hours,
                   std::optional<int> noFlowSeconds = std::nullopt)
    {
        AddDay(bounds, day, noFlowSeconds, hours, true);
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
        Grow(lossesSum_, Known(row.Vptp));
        set_.AddRow(std::move(row), seconds / kSecondsPerMinute);
    }

    /// Where no record of the period's own tells them, its run times and its check number are those of the
    /// days billed with data, if any.
    BuiltReport CloseOverBilledDays(const DayFigures& first, const DayFigures& last)
    {
        if (!billed_.First)
            return Close(first, last);
        set_.Totals().RuntimeStart = billed_.First->RuntimeStart();
        set_.Totals().RuntimeEnd = billed_.Last->RuntimeEnd();
        return Close(*billed_.First, *billed_.Last);
    }

    BuiltReport Close(const DayFigures& first, const DayFigures& last)
    {
        s800ReportItog& totals = set_.Totals();
        totals.VptpItog = losses_ == kNotAvailable ? kNotAvailable
                          : countsNoFlowTime_      ? LossesWithoutFlow(losses_, totals.NoFlowTime)
                                                   : lossesSum_;
        if (!vnsIsKnown_)
            totals.VnsItog = kNotAvailable;
        return set_.Close(ComputePinNumber(source_.Answer.Common800.ConstantsPassword, first.Qrab, last.Qnorm,
                                           last.Tnar.Hours, last.Vnorm));
    }

private:
    void AddDay(DayBounds bounds, const DayFigures& day, std::optional<int> noFlowSeconds,
                const std::optional<DayBill>& hours, bool nsOfParts)
    {
        s800ReportItog& totals = set_.Totals();
        billed_.Add(day);
        sDay800ReportCD row = set_.MeasuredRow(bounds, day);
        runtime_ = row.TimeRuntime;
        const DayBill bill = hours.value_or(DayBill::At(ContractFlow(ContractAt(source_, runtime_).Flow)));
        // A time that is no reading has no volume, and leaves the other's.
        const auto over = [](const HourlyBill& contracts, int minutes) {
            return minutes == kNotAvailable ? kNotAvailable : contracts.OverMinutes(minutes);
        };
        row.Vns0 = over(bill.Downtime, row.Tns0);
        row.Vns1 = over(bill.Ns1, row.Tns1);
        const bool timesRead = row.Tns0 != kNotAvailable && row.Tns1 != kNotAvailable;
        if (timesRead && (row.Vns0 == kNotAvailable || row.Vns1 == kNotAvailable))
            row.Vns0 = row.Vns1 = kNotAvailable;
        if (nsOfParts || day.NsOfParts)
            row.Vns = NsVolume(row.Vns0, row.Vns1, row.Vns2);
        FillLosses(row, noFlowSeconds);

        const std::int64_t ns = KnownNsVolume(row.Vns, row.Vns0, row.Vns1, row.Vns2);
        row.Vitog = Low32(row.Qnorm + ns + Known(row.Vptp));
        Grow(totals.VitogItog, row.Vitog);
        // A part that is no reading adds nothing, while the others still count.
        vnsIsKnown_ &= row.Vns != kNotAvailable || day.NsOfParts;
        Grow(totals.VnsItog, day.NsOfParts ? ns : Known(row.Vns));
        Grow(lossesSum_, Known(row.Vptp));
        set_.AddRow(std::move(row), kMinutesPerDay,
                    day.NsOfParts ? DailySet::Unknown::IsNone : DailySet::Unknown::Spreads);
    }

    void FillLosses(sDay800ReportCD& row, std::optional<int> noFlowSeconds)
    {
        const DayLosses losses =
            LossesOfDay(PresentLosses(source_), countsNoFlowTime_, noFlowSeconds, rules_.ZeroIsAlwaysKnown);
        row.Vptp = losses.Volume;
        row.NoFlowTime = losses.NoFlowSeconds;
        if (countsNoFlowTime_ && noFlowSeconds)
            Grow(set_.Totals().NoFlowTime, *noFlowSeconds);
    }

    ReportSource source_;
    LossRules rules_;
    DailySet set_;
    std::int64_t losses_;
    bool countsNoFlowTime_;
    DateTime until_;
    double runtime_; ///< at the end of the last day with data
    BilledDays billed_;
    std::int32_t lossesSum_ = 0;
    bool vnsIsKnown_ = true;
};

/// A day whose record the ring lost, or whose record is none, is cut from the hours kept of it. Only a day
/// without either has no data. The daily diagnostics of `answer` may still tell the seconds without flow of
/// a day that is one run of hours.
void BillFromHours(Bill800& bill, KeptHours& hours, const sAnswer& answer, Date day, int hour)
{
    const std::vector<HourRun> runs = hours.RunsOf(day, hour);
    for (const HourRun run : runs) {
        const DayBill contracts = hours.BillOf(run, AtHour(day, hour));
        const DayFigures figures = hours.FiguresOf(run, contracts);
        bill.AddCutDay(DayBounds::Recorded(day, hour), figures, contracts,
                       runs.size() == 1 ? NoFlowSecondsOfDay(answer, day, figures.SecondsOn())
                                        : std::nullopt);
    }
    if (runs.empty())
        bill.AddMissingDay(DayBounds::Recorded(day, hour));
}

/// The days of the request archive, as the recorder closed them. A day whose record is none is billed from
/// its hours where they were asked for, as a stored day is; a day without a record at the contract flow.
class RequestedDays {
public:
    /// `requested` has to outlast it.
    explicit RequestedDays(const RequestedHours& requested)
        : requested_(requested), source_(requested.Source()), records_(source_.Answer.DailyAvgRecords61),
          hours_(source_, requested.Judge800()), limit_(FlowLimitOf(source_.Answer)),
          sensors_(Sensors::Of(source_.Answer.PPBlock))
    {
    }

    const std::vector<sDayAvgRec61>& Records() const { return records_; }
    static constexpr auto kHourOf = &sDayAvgRec61::ReportHour;

    DayFigures FiguresAt(int index) const
    {
        return MeasuredFigures(JudgedFiguresOf(records_[index], limit_), sensors_);
    }
    std::optional<int> NoFlowSecondsAt(int index) const { return NoFlowSecondsOf(records_[index]); }
    std::optional<DayBill> HoursBillAt(int /*index*/) const { return std::nullopt; }
    bool BillPeriodPart(Bill800& /*bill*/, Date /*day*/, int /*index*/) { return false; }

    void BillLost(Bill800& bill, Date day, int hour)
    {
        if (!requested_.CutsFromHours(day, hour)) {
            bill.AddMissingDay(DayBounds::Recorded(day, hour));
            return;
        }
        BillFromHours(bill, hours_, source_.Answer, day, hour);
    }

private:
    const RequestedHours& requested_;
    const ReportSource& source_;
    const std::vector<sDayAvgRec61>& records_;
    KeptHours hours_;
    FlowLimit limit_;
    Sensors sensors_;
};

/// The days of the recorder's pages, as it closed them. Where the run holds a day's hours, they bill its
/// abnormal situations each at the contract in force in it; and a day whose record the ring lost, or whose
/// record is none, is billed from them. Only a day without either has no data.
class PagedDays {
public:
    /// `judge` judges the ring's hours; both have to outlast it.
    PagedDays(const ReportSource& source, const HourJudge<sHour800Arch>& judge)
        : source_(source), records_(source.Answer.pDay800Arch), hours_(source, judge),
          sensors_(Sensors::Of(source.Answer.PPBlock))
    {
    }

    const std::vector<sDay800Arch>& Records() const { return records_; }
    const HourJudge<sHour800Arch>& Judge() const { return hours_.Judge(); }
    static constexpr auto kHourOf = &sDay800Arch::ContractHour;

    DayFigures FiguresAt(int index) const
    {
        const sDay800Arch& record = records_[index];
        return MeasuredFigures(JudgedFiguresOf(record, record, FlowLimitOf(source_.Answer)), sensors_);
    }
    std::optional<int> NoFlowSecondsAt(int index) const { return NoFlowSecondsOf(source_.Answer, index); }

    std::optional<DayBill> HoursBillAt(int index) const
    {
        std::vector<int> kept = KeptHoursOf(source_.Answer, records_[index]);
        std::erase_if(kept, [this](int hour) { return !hours_.Judge().IsRecord(hour); });
        if (kept.empty())
            return std::nullopt;
        const double end = TimeToHours(records_[index].Tnar);
        const FlowAt flowAt = ContractFlowAt(source_, end);
        return BillHours(hours_.Judge(), kept,
                         AtHour(*DateOf(records_[index].Stamp), OpeningHour(records_, index, kHourOf)),
                         flowAt, flowAt(end));
    }

    /// A record dated before the period that holds hours of it, as a clock set back whole days makes the
    /// recorder write, bills those hours, cut as a day of theirs.
    bool BillPeriodPart(Bill800& bill, Date day, int index)
    {
        const std::optional<HourRun> run = hours_.PeriodRunOf(index);
        if (!run)
            return false;
        const DayBill contracts = hours_.BillOf(*run, run->Opens);
        bill.AddCutDay(DayBounds::Recorded(day, records_[index].ContractHour),
                       hours_.FiguresOf(*run, contracts), contracts);
        return true;
    }

    /// The daily diagnostics may still tell the seconds without flow of a day whose record is none.
    void BillLost(Bill800& bill, Date day, int hour)
    {
        BillFromHours(bill, hours_, source_.Answer, day, hour);
    }

private:
    const ReportSource& source_;
    const std::vector<sDay800Arch>& records_;
    KeptHours hours_;
    Sensors sensors_;
};

/// The days as the recorder closed them.
template <typename Days>
BuiltReport BillRecords(const ReportSource& source, LossRules rules, SetBuilder set,
                        const RecordedPeriod& period, Days& days)
{
    const DayFigures first = days.FiguresAt(period.First);
    const DayFigures last = days.FiguresAt(period.Last);
    Bill800 bill(source, rules, std::move(set), first.RuntimeStart(), last.Tnar);
    int hour = period.StartHour;
    for (const auto& [day, found] : period.Days) {
        for (const int index : found) {
            hour = days.Records()[index].*Days::kHourOf;
            if (days.BillPeriodPart(bill, day, index))
                continue;
            bill.AddDay(DayBounds::Recorded(day, hour), days.FiguresAt(index), days.NoFlowSecondsAt(index),
                        days.HoursBillAt(index));
        }
        if (found.empty())
            days.BillLost(bill, day, hour);
    }
    return period.OfHoursAlone ? bill.CloseOverBilledDays(first, last) : bill.Close(first, last);
}

QStringList UserHourHead(const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                         const CounterRange& counters, HourRun firstRun, HourRun lastRun)
{
    const RunOptions& options = source.Options;
    return BuildReportHead800UserHour(
        source.Answer, options, counters, TransducerOf(source.Channel()),
        OpeningOfPeriod(judge, firstRun, DateOf(options.PeriodFrom)),
        ClosingOfPeriod(judge, lastRun, DateOf(options.PeriodTo), PeriodCloser::OfTheNextDate),
        BoundaryIndex(judge, lastRun, options.ReportHour), judge);
}

} // namespace

BuiltReport PrepareDays800Report(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    PagedDays days(source, judged.Hours800());
    const std::optional<RecordedPeriod> period = PeriodOfPages(source, days.Judge(), judged.Members());
    if (!period)
        return {};
    const QStringList head =
        BuildReportHead800(source.Answer, source.Options, judged.Counters(), TransducerOf(source.Channel()),
                           period->FirstDay, period->LastDay, period->First, days.Judge(),
                           CutEndsOf(
                               source, *period, [&]() -> const auto& { return days.Judge(); }));
    return BillRecords(source, kPagesRules,
                       SetBuilder::ForPeriod(source, period->StartHour, period->EndHour, head), *period,
                       days);
}

bool DaysNeedHours(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    return PagedDaysNeedHours(
        source, judged,
        [&source](int index) {
            // Where the ring holds the hours of a day whose record books a field that no meter gives, they
            // bill the day; so they do where its volume is no step of its counter and no gas of its hours.
            if (!HoldsSoundBookings(source.Answer, source.Channel(), index) ||
                BooksOtherThanItsCountersStep(source.Answer.pDay800Arch, index))
                return true;
            const DayFigures day = FiguresOf(source.Answer.pDay800Arch[index]);
            return HasTwoContracts(day, day.RuntimeStart(), day.RuntimeEnd(),
                                   [&source](double runtime) { return ContractAt(source, runtime).Flow; });
        },
        [&source](int index) {
            return DoubtsCounters(source.Answer.pDay800Arch, index) ||
                   DoubtsRunTime(source.Answer.pDay800Arch, index);
        });
}

BuiltReport PrepareDays800ExtReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    constexpr int kMeterAndTransducerEntries = 2;

    if (MissesADayOfAnEarlierDate(source.Answer.DailyAvgRecords61))
        return {.Ended = BuiltReport::Outcome::RequestsUnfit};
    const RequestedHours& hours = judged.Requested();
    const std::optional<RecordedPeriod> period = SoundPeriodOfRequests(source, hours);
    if (!period)
        return {};
    const auto steps800 = [&hours]() -> decltype(auto) { return hours.Judge800(); };
    const QStringList head = BuildReportHead800Ext(
        hours.Source().Answer, source.Options, judged.Counters(), TransducerOf(source.Channel()),
        period->FirstDay, period->LastDay, steps800, CutEndsOf(hours.Source(), *period, steps800));
    SetBuilder set = SetBuilder::ForPeriod(source, period->StartHour, period->EndHour, head);
    set.RepeatHeadInTitle(kMeterAndTransducerEntries);
    RequestedDays days(hours);
    return BillRecords(hours.Source(), kRequestsRules, std::move(set), *period, days);
}

std::vector<Date> DatesNeedingHoursOfRequestedDays(const ReportSource& source)
{
    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    std::set<Date> none;
    // A reporting hour that is no time of day dates no day, but the record came for the date asked.
    for (const sDayAvgRec61& record : records) {
        if (const std::optional<Date> date = DateOf(record.Stamp); date && record.ReportHour >= kHoursPerDay)
            none.insert(*date);
    }
    ReportDays<int> sorted = SortDays(source.Options, records, &sDayAvgRec61::ReportHour);
    ReportDays<int> sound = sorted;
    // Before the hours come, a record whose fields of abnormal situations are no readings may need them; the
    // 400 family's never does.
    const bool is400 = source.Answer.Firmware.Is400Family();
    DropUnsoundDays(sound, records, [&records, is400, limit = FlowLimitOf(source.Answer)](int index) {
        const sDayAvgRec61& record = records[index];
        if (is400)
            return !HasSoundReadings400(record, limit);
        return !HasSoundReadings(record, limit) || !HoldsSoundBookings(record, limit);
    });
    // A record that opens apart from the record before it is none where its hours' line takes another step
    // than its volume, as a stored one is.
    for (int index = 0; index < std::ssize(records); ++index) {
        if (!IsVirtualChannel(source.Channel()) && RequestedDayOpensApart(source, index))
            none.insert(*DateOf(records[index].Stamp));
    }
    for (std::size_t day = 0; day < sorted.size(); ++day) {
        if (!sorted[day].Found.empty() && sound[day].Found.empty())
            none.insert(sorted[day].Day);
        // A day record whose counters disagree with the days beside it is none where its hours' line takes
        // another step than its volume (the 400 family), or bills other gas than its volume.
        if (std::ranges::any_of(sound[day].Found, [&records, is400](int index) {
                return is400 ? DoubtsCounters(records, index) : BooksOtherThanItsCountersStep(records, index);
            }))
            none.insert(sorted[day].Day);
    }
    // The hours of the date before tell the readings at which the day opens.
    std::set<Date> dates;
    for (const Date date : none) {
        dates.insert(date);
        Date before = date - std::chrono::days(1);
        dates.insert(before);
        // A day of the period without a record before it is cut from its hours too.
        for (std::vector<int>* found = FoundOn(sorted, before); found && found->empty();
             found = FoundOn(sorted, before)) {
            before -= std::chrono::days(1);
            dates.insert(before);
        }
    }
    // The hours around the moment that closes the period's first or last day tell whether its record's
    // counters that the head shows are readings, where they disagree with the days beside it; and the hours
    // of its date, the last of which closes it, whether its run time is, where the days beside it do not
    // vouch for that.
    for (std::size_t day = 0; day < sound.size(); day += std::max<std::size_t>(sound.size() - 1, 1)) {
        if (sound[day].Found.empty())
            continue;
        const int index = sound[day].Found.front();
        if (DoubtsCounters(records, index)) {
            dates.insert(sound[day].Day);
            dates.insert(sound[day].Day + std::chrono::days(1));
        }
        if (DoubtsRunTime(records, index))
            dates.insert(sound[day].Day);
    }
    return {dates.begin(), dates.end()};
}

BuiltReport PrepareDays800ReportUserHour(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const int hour = source.Options.ReportHour;
    const std::vector<sHour800Arch>& hours = source.Answer.pHour800Arch;
    const ReportDays<HourRun> days =
        CutHours(source.Options, judged.Hours800(), hour, BillableUntil(source.Answer));
    if (!FirstWithData(days))
        return {};
    const KeptHours kept(source, judged.Hours800());
    const auto figuresOf = [&](Date day, HourRun run) {
        return kept.FiguresOf(run, kept.BillOf(run, AtHour(day, hour)));
    };

    // The period's readings end with the first run of its last day, also when that day has more.
    const ReportDay<HourRun>& firstDay = *FirstWithData(days);
    const ReportDay<HourRun>& lastDay = *LastWithData(days);
    const HourRun firstRun = firstDay.Found.front();
    const HourRun lastRun = lastDay.Found.front();
    Bill800 bill(
        source, kUserHourRules,
        SetBuilder::ForPeriod(source, hour, hour,
                              UserHourHead(source, kept.Judge(), judged.Counters(), firstRun, lastRun)),
        TimeToHours(hours[kept.Judge().Valid().ReferenceOf(firstRun.FirstIndex)].Tnar),
        hours[lastRun.LastIndex].Tnar);
    for (const auto& [day, runs] : days) {
        for (const HourRun run : runs) {
            const DayBill contracts = kept.BillOf(run, AtHour(day, hour));
            bill.AddCutDay(DayBounds::Cut(day, hour), kept.FiguresOf(run, contracts), contracts);
        }
        if (runs.empty())
            bill.AddMissingDay(DayBounds::Cut(day, hour));
    }

    DayFigures last = figuresOf(lastDay.Day, lastRun);
    last.Qnorm = figuresOf(lastDay.Day, lastDay.Found.back()).Qnorm;
    return bill.Close(figuresOf(firstDay.Day, firstRun), last);
}

} // namespace tamiq
