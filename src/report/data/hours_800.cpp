#include "device/meter_rules.h"
#include "report/data/head_lines.h"
#include "report/data/hourly_rows.h"
#include "report/data/kept_hours.h"
#include "report/data/pin.h"

// The hourly reports of a transducer of the 700 and 800 families.
namespace tamiq {
namespace {

/// What a row bills beside its own volume: a record that is no reading for its counters measured nothing,
/// and bills what it books.
enum class Measured { Hour, Nothing };

/// Once the row has its times and the volumes of its abnormal situations.
void AddHour(SetBuilder& set, sDay800ReportCD row, Measured measured = Measured::Hour)
{
    row.Tns = row.Tns0 + static_cast<std::int32_t>(Known(row.Tns1));
    row.Vns = NsVolume(row.Vns0, row.Vns1, row.Vns2);
    row.Vitog = row.Qnorm == kNotAvailable && measured == Measured::Hour
                    ? kNotAvailable
                    : Low32(Known(row.Qnorm) + KnownNsVolume(row.Vns, row.Vns0, row.Vns1, row.Vns2));
    row.Vptp = kNotAvailable;
    set.AddRow(std::move(row));
}

/// НС1 time that is no reading has no volume either.
void BillNs1(sDay800ReportCD& row, std::int32_t volume)
{
    row.Vns1 = row.Tns1 == kNotAvailable ? kNotAvailable : volume;
}

void AddHourByMinutes(SetBuilder& set, sDay800ReportCD row, ContractFlow flow,
                      Measured measured = Measured::Hour)
{
    row.Vns0 = flow.OverWholeMinutesOf(row.Tns0);
    BillNs1(row, flow.OverWholeMinutesOf(row.Tns1));
    AddHour(set, std::move(row), measured);
}

sDay800ReportCD StoredHourRow(SetBuilder& set, const sAnswer& answer, const std::optional<HourStep>& step,
                              const sHour800Arch& hour, const Bookings& booked)
{
    const Sensors sensors = Sensors::Of(answer.PPBlock);
    sDay800ReportCD row = HourRow(hour.Stamp, hour.Tnar);
    set.TakeFlags(row, booked.FlagA, booked.FlagB);
    row.Temperature = MeasuredCelsius(sensors, hour.T);
    row.Pressure = MeasuredPressure(sensors, hour.P);
    row.Qnorm = step ? Low32(step->Volume) : 0;
    row.Qrab = step ? Low32(step->WorkingVolume) : 0;
    row.Vnorm = Low32(hour.V);
    row.Vrab = Low32(hour.Vru);
    row.TimeOn = step ? SecondsToHours(step->Seconds) : kNotAvailable;
    row.Tns1 = booked.Ns1Seconds.value_or(kNotAvailable);
    row.Vns2 = booked.Ns2Volume ? Low32(static_cast<std::int64_t>(*booked.Ns2Volume)) : kNotAvailable;
    return row;
}

/// The row of a record that is no reading for its counters: it shows what the record books in its hour,
/// while its readings and run time are not available, and the next valid record takes their step.
sDay800ReportCD BookedHourRow(SetBuilder& set, const sAnswer& answer, const HourSteps<sHour800Arch>& steps,
                              int index)
{
    sDay800ReportCD row =
        StoredHourRow(set, answer, std::nullopt, steps.Hours()[index], steps.BookingsOf(index));
    row.Qnorm = row.Qrab = row.Vnorm = row.Vrab = kNotAvailable;
    return row;
}

/// Once the totals have their volumes and their losses.
ReportSet CloseDay(SetBuilder& set, const sAnswer& answer, const DayFigures& day)
{
    s800ReportItog& totals = set.Totals();
    totals.VitogItog =
        Low32(Known(totals.VptpItog) + totals.VnuItog +
              KnownNsVolume(totals.VnsItog, totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog));
    return set.Close(
        ComputePinNumberHours(answer, totals.VrabItog, totals.VnuItog, totals.VitogItog, day.Tnar.Hours));
}

/// As in a daily report, only a multi-ray transducer keeps its losses as hourly.
void FillLosses(s800ReportItog& totals, const ReportSource& source, std::optional<int> noFlowSeconds)
{
    const std::int32_t losses = Low32(PresentLosses(source));
    if (losses == kNotAvailable || !LossesAreHourly(source.Answer)) {
        totals.VptpItog = losses;
        totals.NoFlowTime = kSecondsPerDay;
    } else if (noFlowSeconds) {
        totals.VptpItog = LossesWithoutFlow(losses, *noFlowSeconds);
        totals.NoFlowTime = *noFlowSeconds;
    } else {
        totals.VptpItog = losses == 0 ? 0 : kNotAvailable;
    }
}

/// The totals of a day that the recorder closed are its record's, not the sums of the rows. Its minutes are
/// billed by the contracts of its hours.
ReportSet CloseRecordedDay(SetBuilder& set, const ReportSource& source, const DayFigures& day,
                           const DayBill& bill, std::optional<int> noFlowSeconds)
{
    s800ReportItog& totals = set.Totals();
    FillDayTotals(totals, day);
    // A time that is no reading has no volume.
    totals.Vns0Itog = day.Tns0 == kNotAvailable ? kNotAvailable : bill.Downtime.OverMinutes(day.Tns0);
    totals.Vns1Itog = day.Tns1 == kNotAvailable ? kNotAvailable : bill.Ns1.OverMinutes(day.Tns1);
    // A part that is no reading adds nothing, as it adds nothing to the totals of days.
    totals.VnsItog =
        day.NsOfParts ? Low32(KnownNsVolume(kNotAvailable, totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog))
                      : day.Vns;
    FillLosses(totals, source, noFlowSeconds);
    return CloseDay(set, source.Answer, day);
}

/// What the hour at `index` gained within a day that the recorder closed, which `opens` then.
std::optional<HourStep> StoredStepOfHour(const sAnswer& answer, const HourSteps<sHour800Arch>& steps,
                                         int index, DateTime opens, EdgeReadings start,
                                         const CounterRange& range)
{
    const std::optional<int> before = steps.Valid().Before(index);
    if (before && SplitAt(steps, *before, index, opens)) {
        const HourStep whole = steps.Between(*before, index);
        if (const std::optional<HourStep> earlier = PartUpTo(steps.Hours()[*before], whole, start, range))
            return HourStep{.Seconds = whole.Seconds - earlier->Seconds,
                            .Volume = whole.Volume - earlier->Volume,
                            .WorkingVolume = whole.WorkingVolume - earlier->WorkingVolume};
    }
    return StepOfHour(answer, steps, index, {.Opens = opens});
}

ReportSet StoredDaySet(SetBuilder set, const ReportSource& source, int dayIndex)
{
    const sAnswer& answer = source.Answer;
    const sDay800Arch& record = answer.pDay800Arch[dayIndex];
    const DayFigures day =
        MeasuredFigures(JudgedFiguresOf(record, record, FlowLimitOf(answer)), Sensors::Of(answer.PPBlock));
    const FlowAt flowAt = ContractFlowAt(source, day.RuntimeEnd());
    const HourSteps steps(answer.pHour800Arch, FlowLimitOf(answer));
    const auto addHour = [&](const sHour800Arch& hour, const std::optional<HourStep>& step, int index,
                             const Bookings& booked) {
        sDay800ReportCD row = StoredHourRow(set, answer, step, hour, booked);
        if (const int on = step ? step->Seconds : 0; on > 0 && on < kSecondsPerHour)
            row.Tns0 = kSecondsPerHour - on;
        if (step && step->Fault)
            BillAsMissing(row);
        AddHourByMinutes(set, std::move(row), flowAt(RuntimeAtStart(steps, index)));
    };
    const CounterRange range = CounterRangeOf(answer, answer.PPBlock);
    std::vector<int> kept;
    std::optional<int> lastValid;
    const std::vector<std::optional<int>> places = HoursOfDay(answer, answer.pDay800Arch[dayIndex]);
    for (std::size_t place = 0; place < places.size(); ++place) {
        const std::optional<int> index = places[place];
        if (index && steps.IsValid(*index)) {
            kept.push_back(*index);
            lastValid = *index;
            addHour(answer.pHour800Arch[*index],
                    StoredStepOfHour(answer, steps, *index, set.Totals().StartDateTime, AtStart(day, range),
                                     range),
                    *index, steps.BookingsOf(*index));
            continue;
        }
        const bool booked = index && steps.IsNoReadingForCounters(*index);
        if (booked)
            kept.push_back(*index);
        // The day's last hour whose record is lost or no reading for its counters has a row where the next
        // record carries a part of the day; it books what that record does.
        const HourRun run = {.LastIndex = lastValid.value_or(0),
                             .Opens = set.Totals().EndDateTime - std::chrono::days(1)};
        std::optional<CarriedStep> carried =
            place + 1 == places.size() && lastValid ? CarriedFrom(steps, run) : std::nullopt;
        if (carried) {
            carried->Part = PartUpTo(answer.pHour800Arch[run.LastIndex],
                                     steps.Between(run.LastIndex, carried->Index), AtEnd(day), range)
                                .value_or(carried->Part);
            addHour(ClosingRecord(steps, run, *carried, range), carried->Part, carried->Index,
                    booked ? steps.BookingsOf(*index) : Bookings::None());
        } else if (booked) {
            AddHourByMinutes(set, BookedHourRow(set, answer, steps, *index),
                             flowAt(RuntimeAtStart(steps, *index)), Measured::Nothing);
        } else {
            set.SkipRow();
        }
    }
    const DayBill bill = BillHours(steps, kept, set.Totals().StartDateTime, flowAt, flowAt(day.RuntimeEnd()));
    return CloseRecordedDay(set, source, day, bill, NoFlowSecondsOf(answer, dayIndex));
}

ReportSet RequestedDaySet(SetBuilder set, const ReportSource& source, const sDayAvgRec61& record,
                          const HoursByRunTime& hoursByRunTime)
{
    const std::vector<sHourRec52>& hours = source.Answer.HourlyRecords52;
    const DayFigures day = MeasuredFigures(FiguresOf(record), Sensors::Of(source.Answer.PPBlock));
    DayBill bill = DayBill::At(ContractFlow(ContractAt(source, day.RuntimeEnd()).Flow));
    const FlowAt flowAt = ContractFlowAt(source, day.RuntimeEnd());
    const std::vector<int> indices = hoursByRunTime.Of(day);
    for (const int index : indices) {
        const sHourRec52& hour = hours[index];
        sDay800ReportCD row = HourRow(hour, Sensors::Of(source.Answer.PPBlock));
        set.TakeFlags(row, hour.FlagA, hour.FlagB);
        row.TimeOn =
            SecondsToHours(index == indices.front() ? day.SecondsOn() - SecondsBetween(hour.Tnar, day.Tnar)
                                                    : SecondsBetween(hours[index - 1].Tnar, hour.Tnar));
        row.Tns0 = hour.Tns0;
        const ContractFlow flow = flowAt(TimeToHours(hour.Tnar) - row.TimeOn);
        bill.Downtime.Add(flow, row.Tns0);
        bill.Ns1.Add(flow, row.Tns1);
        AddHourByMinutes(set, std::move(row), flow);
    }
    return CloseRecordedDay(set, source, day, bill, record.NoFlowSeconds);
}

void AddCutHour(SetBuilder& set, const sAnswer& answer, const sHour800Arch& hour,
                const std::optional<HourStep>& step, ContractFlow flow, const Bookings& booked)
{
    sDay800ReportCD row = StoredHourRow(set, answer, step, hour, booked);
    if (!step) {
        // The oldest record only gives the readings that the day starts from.
        row.TimeOn = row.Qnorm = row.Qrab = kNotAvailable;
    } else if (step->Fault) {
        BillAsMissing(row);
    } else {
        row.Tns0 = std::max(kSecondsPerHour - step->Seconds, 0);
    }
    if (row.Tns0 > 0)
        MarkDowntime(row);
    row.Vns0 = flow.OverSeconds(row.Tns0);
    BillNs1(row, flow.OverSeconds(row.Tns1));
    AddHour(set, std::move(row));
}

/// At the recorder's hour a day cut from hours bills its losses as one that the recorder closed.
enum class CutLosses { Unknown, AsRecorded };

/// From the `steps` of `pHour800Arch`, which the caller has taken once for all its days.
ReportSet CutDaySet(SetBuilder set, const ReportSource& source, const HourSteps<sHour800Arch>& steps,
                    HourRun run, DateTime opens, CutLosses losses = CutLosses::Unknown)
{
    const sAnswer& answer = source.Answer;
    const FlowAt flowAt = ContractFlowAt(source, RuntimeAtEnd(answer.pHour800Arch, run));
    // Where the day's last record is lost, or no reading for its counters, a row at its end shows the part
    // of the next step that it bills, and what that record books.
    const std::optional<CarriedStep> carried = CarriedFrom(steps, run);
    const bool closesBooked = carried && steps.IsNoReadingForCounters(run.LastIndex);
    for (int index = run.FirstIndex; index <= run.LastIndex; ++index) {
        const ContractFlow flow = flowAt(RuntimeAtStart(steps, index));
        if (steps.IsValid(index)) {
            AddCutHour(set, answer, answer.pHour800Arch[index], StepWithinDay(steps, index, run), flow,
                       steps.BookingsOf(index));
        } else if (steps.IsNoReadingForCounters(index) && !(closesBooked && index == run.LastIndex)) {
            sDay800ReportCD row = BookedHourRow(set, answer, steps, index);
            BillNs1(row, flow.OverSeconds(row.Tns1));
            AddHour(set, std::move(row), Measured::Nothing);
        }
    }
    if (carried)
        AddCutHour(set, answer, ClosingRecord(steps, run, *carried, CounterRangeOf(answer, answer.PPBlock)),
                   carried->Part, flowAt(RuntimeAtStart(steps, carried->Index)),
                   closesBooked ? steps.BookingsOf(run.LastIndex) : Bookings::None());

    const sDayHoursSum sum =
        SumHours800ForDay(steps, BillHours(steps, run, opens, flowAt), run, Sensors::Of(answer.PPBlock));
    const DayFigures day = FiguresOf(sum);
    s800ReportItog& totals = set.Totals();
    FillDayTotals(totals, day);
    totals.Vns0Itog = Rounded(sum.Vns0Sum);
    totals.Vns1Itog = Rounded(sum.Vns1Sum);
    totals.VnsItog = NsVolume(totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog);
    totals.VptpItog = kNotAvailable;
    if (losses == CutLosses::AsRecorded)
        FillLosses(totals, source, std::nullopt);
    return CloseDay(set, answer, day);
}

/// A day whose record the ring lost, or whose record is none, is cut from the hours that the ring kept of it.
/// Where they are split, the first run of them stands for the day.
ReportSet LostDaySet(SetBuilder set, const ReportSource& source, KeptHours& kept)
{
    const DateTime opens = set.Totals().StartDateTime;
    const std::vector<HourRun> runs = kept.RunsFrom(opens);
    if (runs.empty())
        return set.CloseWithoutData();
    const HourRun run = runs.front();
    set.ReplaceHead(BuildReportHead800UserHour(source.Answer, KeptHours::AtHourOf(source.Options, opens),
                                               TransducerOf(source.Channel()), run.FirstIndex,
                                               ClosingIndex(run), run.FirstIndex));
    return CutDaySet(std::move(set), source, kept.Steps(), run, opens, CutLosses::AsRecorded);
}

} // namespace

BuiltReport PrepareHours800Report(const ReportSource& source)
{
    KeptHours kept(source);
    return SetsOfStoredDays(
        source,
        [&](RecordIndex day) {
            return BuildReportHead800(source.Answer, source.Options, TransducerOf(source.Channel()), day, day,
                                      day);
        },
        [&](SetBuilder set, int index) { return StoredDaySet(std::move(set), source, index); },
        [&](SetBuilder set) { return LostDaySet(std::move(set), source, kept); });
}

BuiltReport PrepareHours800ExtReport(const ReportSource& source)
{
    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    const HoursByRunTime hours(source.Answer.HourlyRecords52);
    int hour = 0;
    const auto open = [&](Date day, RecordIndex index) {
        return SetBuilder::ForDay(source, day, hour, hour,
                                  BuildReportHead800Ext(source.Answer, source.Options,
                                                        TransducerOf(source.Channel()), index, index));
    };
    return SetsOfDays(
        SortDays(source.Options, records, &sDayAvgRec61::ReportHour), BillableUntil(source.Answer),
        [&](Date day, int index) {
            hour = records[index].ReportHour;
            return RequestedDaySet(open(day, index), source, records[index], hours);
        },
        [&](Date day) { return open(day, std::nullopt).CloseWithoutData(); });
}

BuiltReport PrepareHours800ReportUserHour(const ReportSource& source)
{
    const int hour = source.Options.ReportHour;
    const auto open = [&](Date day, RecordIndex first, RecordIndex last) {
        return SetBuilder::ForDay(source, day, hour, hour,
                                  BuildReportHead800UserHour(source.Answer, source.Options,
                                                             TransducerOf(source.Channel()), first, last,
                                                             first));
    };
    const DateTime until = BillableUntil(source.Answer);
    const HourSteps steps(source.Answer.pHour800Arch, FlowLimitOf(source.Answer));
    return SetsOfDays(
        CutHours(source.Options, steps, hour, until), until,
        [&](Date day, HourRun run) {
            return CutDaySet(open(day, run.FirstIndex, ClosingIndex(run)), source, steps, run,
                             AtHour(day, hour));
        },
        [&](Date day) { return open(day, std::nullopt, std::nullopt).CloseWithoutData(); });
}

} // namespace tamiq
