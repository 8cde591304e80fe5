#include "device/meter_rules.h"
#include "report/data/builders/daily_rows.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/hourly_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/days/contract_in_force.h"
#include "report/data/days/kept_hours.h"
#include "report/data/requests/requested_hours.h"

// The hourly reports of a transducer of the 700 and 800 families.
namespace tamiq {
namespace {

/// What a row bills beside its own volume: a record that is no reading for its counters measured nothing,
/// and bills what it books.
enum class Measured { Hour, Nothing };

/// Once the row has its times and the volumes of its abnormal situations.
void AddHour800(SetBuilder& set, sDay800ReportCD row, Measured measured = Measured::Hour)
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
    AddHour800(set, std::move(row), measured);
}

sDay800ReportCD StoredHourRow800(SetBuilder& set, const sAnswer& answer, const std::optional<HourStep>& step,
                                 const sHour800Arch& hour, const Bookings& booked)
{
    const Sensors sensors = Sensors::Of(answer.PPBlock);
    sDay800ReportCD row = HourRow(hour.Stamp, hour.Tnar);
    set.TakeFlags(row, booked.FlagA, booked.FlagB);
    row.Temperature = MeasuredCelsius(sensors, hour.T);
    row.Pressure = MeasuredPressure(sensors, hour.P);
    row.Qnorm = step ? Low32(step->Volume) : 0;
    row.Qrab = !step ? 0 : step->WorkingUnknown ? kNotAvailable : Low32(step->WorkingVolume);
    row.Vnorm = Low32(hour.V);
    row.Vrab = Low32(hour.Vru);
    row.TimeOn = step ? SecondsToHours(step->Seconds) : kNotAvailable;
    row.Tns1 = booked.Ns1Seconds.value_or(kNotAvailable);
    row.Vns2 = booked.Ns2Volume ? Low32(static_cast<std::int64_t>(*booked.Ns2Volume)) : kNotAvailable;
    return row;
}

/// The row of a record that is no reading for its counters: it shows what the record books in its hour,
/// while its readings and run time are not available, and the next valid record takes their step.
sDay800ReportCD BookedHourRow(SetBuilder& set, const sAnswer& answer, const HourJudge<sHour800Arch>& judge,
                              int index)
{
    sDay800ReportCD row =
        StoredHourRow800(set, answer, std::nullopt, judge.Hours()[index], judge.BookingsOf(index));
    row.Qnorm = row.Qrab = row.Vnorm = row.Vrab = kNotAvailable;
    return row;
}

/// The rows of hours without a record, in which the counters stood at the readings of `standing`, where
/// a record before them tells those.
template <typename Hour>
void AddHoursWithoutRecords800(SetBuilder& set, const std::vector<HourWithoutRecord>& hours,
                               const Hour* standing, ContractFlow flow)
{
    for (const HourWithoutRecord& hour : hours) {
        sDay800ReportCD row = RowWithoutRecord(hour, standing, flow);
        set.TakeFlags(row, 0, 0);
        MarkDowntime(row);
        AddHour800(set, std::move(row));
    }
}

/// Where the hours before the record at `index` have none, their rows come first.
void AddHoursBefore(SetBuilder& set, const HourJudge<sHour800Arch>& judge, int index, DateTime opens,
                    const std::optional<HourStep>& step, const sDay800ReportCD& row, ContractFlow flow)
{
    const std::optional<int> before = judge.Valid().Before(index);
    AddHoursWithoutRecords800(set, HoursBeforeRecord(judge, index, opens, step ? step->Seconds : 0, row.Tns0),
                              before ? &judge.Hours()[*before] : nullptr, flow);
}

/// The hours after the last record of a day that had more of them.
void AddHoursAfter800(SetBuilder& set, const HourJudge<sHour800Arch>& judge, HourRun run,
                      const FlowAt& flowAt)
{
    if (const std::vector<HourWithoutRecord> hours = HoursAfterRun(judge, run); !hours.empty()) {
        const int last = *LastValidOf(judge, run);
        AddHoursWithoutRecords800(set, hours, &judge.Hours()[last], flowAt(CountedRunHoursAt(judge, last)));
    }
}

/// Once the totals have their volumes and their losses.
ReportSet CloseDay800(SetBuilder& set, const sAnswer& answer, const DayFigures& day)
{
    s800ReportItog& totals = set.Totals();
    totals.VitogItog =
        Low32(Known(totals.VptpItog) + totals.VnuItog +
              KnownNsVolume(totals.VnsItog, totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog));
    return set.Close(
        ComputePinNumberHours(answer, totals.VrabItog, totals.VnuItog, totals.VitogItog, day.Tnar.Hours));
}

/// As in a daily report, only a multi-ray transducer keeps its losses as hourly.
void FillTotalsLosses(s800ReportItog& totals, const ReportSource& source, std::optional<int> noFlowSeconds)
{
    const DayLosses losses = LossesOfDay(PresentLosses(source), LossesAreHourly(source.Answer), noFlowSeconds,
                                         /*zeroIsKnown=*/true);
    totals.VptpItog = Low32(losses.Volume);
    totals.NoFlowTime = losses.NoFlowSeconds;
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
    FillTotalsLosses(totals, source, noFlowSeconds);
    return CloseDay800(set, source.Answer, day);
}

/// What the hour at `index` gained within a day that the recorder closed, which opens at `start`.
std::optional<HourStep> StoredStepOfHour(const sAnswer& answer, const HourJudge<sHour800Arch>& judge,
                                         int index, EdgeReadings start, const CounterRange& range)
{
    const std::optional<int> before = judge.Valid().Before(index);
    if (before && SplitAt(judge, *before, index, start.Time)) {
        const HourStep whole = judge.Between(*before, index);
        if (const std::optional<HourStep> earlier = PartUpTo(judge.Hours()[*before], whole, start, range))
            return HourStep{.Seconds = whole.Seconds - earlier->Seconds,
                            .Volume = whole.Volume - earlier->Volume,
                            .WorkingVolume = whole.WorkingVolume - earlier->WorkingVolume,
                            .WorkingUnknown = whole.WorkingUnknown};
    }
    return StepOfHour(answer, judge, index, {.Opens = start.Time}, start);
}

/// The run time of the valid record at `index` within the day that opens at `opening`, as the judgement
/// counts it since the valid record before it, or since the day's `opening` for the recorder's first record,
/// whose readings the day's record keeps. Of a step that began before the day, the day takes what of its
/// run time the clock leaves within it.
std::optional<int> RunSecondsOfHour(const HourJudge<sHour800Arch>& judge, int index, EdgeReadings opening)
{
    const DateTime at = *judge.Valid().TimeOf(index);
    const std::optional<int> before = judge.Valid().Before(index);
    if (!before)
        return judge.RunTimeSince(opening.RunSeconds, (at - opening.Time).count(), index);
    const int ran = judge.RunTimeOfStep(*before, index);
    if (*judge.Valid().TimeOf(*before) >= opening.Time)
        return ran;
    return static_cast<int>(std::min<std::int64_t>(ran, (at - opening.Time).count()));
}

/// What the valid records at `places` of a day that the recorder closed gained within it, and the part of
/// the step across its end that its row of the last hour takes where that hour's record is lost or no
/// reading for its counters.
struct StepsOfDay {
    std::vector<std::optional<HourStep>> Gained; ///< by place
    std::optional<CarriedStep> Carried;
};

/// Shares what of the day's volume the rows other than those of the places `untold`, and the `closing` part
/// where it is given, had not measured (`others`) among them by the time that their run-time counter ran:
/// each takes its share, and the last what the shares before it left. Tells whether it could; nothing
/// changes where it cannot.
bool ShareRestOfDay(const HourJudge<sHour800Arch>& judge, const std::vector<std::optional<int>>& places,
                    const std::vector<std::size_t>& untold, HourStep* closing, EdgeReadings opening,
                    const DayFigures& day, const HourStep& others, StepsOfDay& stepsOfDay)
{
    const std::optional<HourStep> rest = RestOfDay(day, others);
    if (!rest)
        return false;
    std::vector<int> seconds;
    for (const std::size_t place : untold) {
        const std::optional<int> ran = RunSecondsOfHour(judge, *places[place], opening);
        if (!ran)
            return false;
        seconds.push_back(*ran);
    }
    if (closing)
        seconds.push_back(closing->Seconds);
    const auto volumes = SharedByRunTime(rest->Volume, seconds);
    if (!volumes)
        return false;
    const auto working = *SharedByRunTime(others.WorkingUnknown ? 0 : rest->WorkingVolume, seconds);
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const HourStep step{.Seconds = seconds[i],
                            .Volume = static_cast<std::uint32_t>((*volumes)[i]),
                            .WorkingVolume = static_cast<std::uint32_t>(working[i]),
                            .WorkingUnknown = others.WorkingUnknown};
        if (i < untold.size())
            stepsOfDay.Gained[untold[i]] = step;
        else
            *closing = step;
    }
    return true;
}

/// The day's record holds what the recorder measured. The hours whose steps tell nothing take what of the
/// day's volume its other rows did not measure, shared by the time that their run-time counter ran, so that
/// the rows add up to the totals: the hours of counter faults, and the recorder's first hour where its
/// opening readings, which the day's record gives, lie off its counter or a fault in the day puts them off
/// it. Where a lost hour leaves that rest unknown, or a run-time counter does not tell an hour's run time,
/// each such hour is one without a record.
StepsOfDay StepsOfStoredDay(const sAnswer& answer, const HourJudge<sHour800Arch>& judge,
                            const CounterRange& range, const DayFigures& day, ReadingsAtClose atClose,
                            const std::vector<std::optional<int>>& places, DateTime opens, DateTime closes)
{
    const EdgeReadings opening = AtStart(day, range, opens);
    StepsOfDay stepsOfDay{.Gained = std::vector<std::optional<HourStep>>(places.size())};
    std::vector<std::size_t> untold;
    std::optional<std::size_t> first;
    bool faulty = false;
    bool lost = false;
    std::optional<int> lastValid;
    for (std::size_t place = 0; place < places.size(); ++place) {
        const std::optional<int> index = places[place];
        if (!index || !judge.IsReading(*index))
            continue;
        lastValid = *index;
        const std::optional<HourStep>& step = stepsOfDay.Gained[place] =
            StoredStepOfHour(answer, judge, *index, opening, range);
        const bool isFirst = !judge.Valid().Before(*index) && !HourRingHasWrapped(answer);
        if (isFirst && step)
            first = place;
        else if (isFirst || (step && step->Fault))
            untold.push_back(place);
        else if (!step)
            lost = true;
        faulty |= step && step->Fault;
    }
    if (first && faulty)
        untold.insert(untold.begin(), *first);
    HourStep measured;
    for (std::size_t place = 0; place < places.size(); ++place) {
        const std::optional<HourStep>& step = stepsOfDay.Gained[place];
        if (step && !step->Fault && std::ranges::find(untold, place) == untold.end()) {
            measured.Volume += step->Volume;
            measured.WorkingVolume += step->WorkingVolume;
            measured.WorkingUnknown |= step->WorkingUnknown;
        }
    }
    // Where the day's record tells the part of the step across its end, that part is measured too; else the
    // closing row shares the rest with the hours whose steps tell nothing, or where there are none, or they
    // cannot share, takes it alone.
    HourStep others = measured;
    CarriedStep* byVolume = nullptr; // where the day's volume, not its record's counters, tells the part
    stepsOfDay.Carried = CarriedPastPlaces(judge, places, closes);
    if (stepsOfDay.Carried) {
        CarriedStep& carried = *stepsOfDay.Carried;
        const HourStep whole = judge.Between(*lastValid, carried.Index);
        if (const std::optional<HourStep> part =
                atClose == ReadingsAtClose::OnTheLine
                    ? PartUpTo(answer.pHour800Arch[*lastValid], whole, AtEnd(day, closes), range)
                    : std::nullopt) {
            carried.Part = *part;
            others.Volume += part->Volume;
            others.WorkingVolume += part->WorkingVolume;
        } else {
            byVolume = &carried;
        }
    }
    HourStep* closing = byVolume ? &byVolume->Part : nullptr;
    const bool shared = !untold.empty() && !lost &&
                        ShareRestOfDay(judge, places, untold, closing, opening, day, others, stepsOfDay);
    if (byVolume && !shared) {
        const int last = *lastValid;
        byVolume->Part = ClosingPart(answer.pHour800Arch[last], judge.Between(last, byVolume->Index), day,
                                     closes, measured, range, atClose)
                             .value_or(byVolume->Part);
    }
    return stepsOfDay;
}

ReportSet StoredDaySet(SetBuilder set, const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                       const CounterRange& range, int dayIndex, DateTime until)
{
    const sAnswer& answer = source.Answer;
    const sDay800Arch& record = answer.pDay800Arch[dayIndex];
    const DayFigures day =
        MeasuredFigures(JudgedFiguresOf(record, record, FlowLimitOf(answer)), Sensors::Of(answer.PPBlock));
    const FlowAt flowAt = ContractFlowAt(source, day.RuntimeEnd());
    const DateTime opens = set.Totals().StartDateTime;
    const auto rowOf = [&](const sHour800Arch& hour, const std::optional<HourStep>& step,
                           const Bookings& booked, int lasts) {
        sDay800ReportCD row = StoredHourRow800(set, answer, step, hour, booked);
        if (const int on = step ? step->Seconds : 0; on > 0 && on < lasts)
            row.Tns0 = lasts - on;
        if (step && step->Fault)
            BillAsMissing(row);
        return row;
    };
    const std::vector<std::optional<int>> places = HoursOfDay(answer, answer.pDay800Arch[dayIndex]);
    const DateTime closes = set.Totals().EndDateTime;
    const StepsOfDay stepsOfDay =
        StepsOfStoredDay(answer, judge, range, day, ReadingsAtCloseOf(record, judge), places, opens, closes);
    // The day's last hour whose record is lost or no reading for its counters has a row where the next record
    // carries a part of the day; it books what that record does.
    const std::vector<int> kept = WalkHoursOfDay(
        judge, places, stepsOfDay.Carried,
        {.Valid =
             [&](int index, std::size_t place) {
                 const std::optional<HourStep>& step = stepsOfDay.Gained[place];
                 const ContractFlow flow = flowAt(RuntimeAtStart(judge, index));
                 sDay800ReportCD row = rowOf(answer.pHour800Arch[index], step, judge.BookingsOf(index),
                                             SecondsOfRow(judge, index, opens));
                 // The day's record tells what came before the ring's oldest record: those hours have no
                 // rows.
                 if (judge.Valid().Before(index))
                     AddHoursBefore(set, judge, index, opens, step, row, flow);
                 AddHourByMinutes(set, std::move(row), flow);
             },
         .Booked =
             [&](int index) {
                 AddHourByMinutes(set, BookedHourRow(set, answer, judge, index),
                                  flowAt(RuntimeAtStart(judge, index)), Measured::Nothing);
             },
         .Lost = [&set] { set.SkipRow(); },
         .Closing =
             [&](const ClosingHour& closing) {
                 const CarriedStep& carried = closing.Carried;
                 const HourRun run = {.LastIndex = closing.LastValid, .Opens = closes - std::chrono::days(1)};
                 AddHourByMinutes(
                     set,
                     rowOf(ClosingRecord(judge, run, carried, range), carried.Part,
                           closing.Books ? judge.BookingsOf(*closing.Books) : Bookings::Nothing(),
                           kSecondsPerHour),
                     flowAt(RuntimeAtStart(judge, carried.Index)));
             }});
    if (!kept.empty())
        AddHoursAfter800(set, judge, RunOfKept(kept, opens, until), flowAt);
    const DayBill bill = BillHours(judge, kept, set.Totals().StartDateTime, flowAt, flowAt(day.RuntimeEnd()));
    return CloseRecordedDay(set, source, day, bill, NoFlowSecondsOf(answer, dayIndex));
}

/// From the hours that came by request, and `judge` over them as `RequestedHours::Source` lays them out: each
/// record's fields are judged as those of a stored hour. A record whose run time alone lies off its counter's
/// line ran what `LostHourRunTime` tells, and the next record whose run time is a reading ran the rest of
/// what the counter counted across it. Each record tells its own volume of the hour.
ReportSet RequestedDaySet800(SetBuilder set, const ReportSource& source, int dayIndex,
                             const HoursByRunTime& hoursByRunTime, const HourJudge<sHour800Arch>& judge)
{
    const sDayAvgRec61& record = source.Answer.DailyAvgRecords61[dayIndex];
    const std::vector<sHourRec52>& hours = source.Answer.HourlyRecords52;
    const DayFigures day = RequestedDayFigures(source.Answer, dayIndex, judge);
    DayBill bill = DayBill::At(ContractFlow(ContractAt(source, day.RuntimeEnd()).Flow));
    const FlowAt flowAt = ContractFlowAt(source, day.RuntimeEnd());
    const DateTime closes = set.Totals().EndDateTime;
    const std::vector<int> indices = RequestedHoursOfDay(hoursByRunTime, judge, day, closes);
    RequestedHoursWithout without(RequestedDayOpens(source, dayIndex, set.Totals().StartDateTime));
    std::optional<int> counted;
    int lostOn = 0; // what the hours since `counted` whose run-time reading alone is none ran
    for (const int index : indices) {
        const sHourRec52& hour = hours[index];
        const Bookings booked = judge.BookingsOf(index);
        sDay800ReportCD row = HourRow(hour, Sensors::Of(source.Answer.PPBlock));
        set.TakeFlags(row, booked.FlagA, booked.FlagB);
        row.Tns1 = booked.Ns1Seconds.value_or(kNotAvailable);
        row.Vns2 = booked.Ns2Volume ? Low32(static_cast<std::int64_t>(*booked.Ns2Volume)) : kNotAvailable;
        const bool reads = judge.ReadsRunTime(index);
        const bool lost = LostOnlyItsRunTimeWithinDay(judge, index, closes);
        const auto countedUpTo = [&](int reading) {
            return counted ? judge.RunTimeBetween(*counted, reading)
                           : day.SecondsOn() - hoursByRunTime.SecondsUntilEnd(reading, day, closes);
        };
        const int secondsOn =
            reads  ? std::max(countedUpTo(index) - lostOn, 0)
            : lost ? LostHourRunTime(judge, index, hour.Tns0, lostOn,
                                     [&](int next) { return std::optional(countedUpTo(next)); })
                   : 0;
        row.TimeOn = reads || lost ? SecondsToHours(secondsOn) : kNotAvailable;
        ShowVolumes(row, RequestedVolumes(hour, judge, index));
        // A time without power that is no reading is what the run time leaves of the hour.
        row.Tns0 = judge.BoundsOf(index).Time(hour.Tns0).value_or(std::max(kSecondsPerHour - secondsOn, 0));
        // The run time of a record whose own reading is none is what the readings around it tell.
        const double runHours =
            reads ? TimeToHours(hour.Tnar)
                  : static_cast<double>(judge.RunSecondsAt(index).value_or(0)) / kSecondsPerHour;
        const ContractFlow flow =
            flowAt(counted ? TimeToHours(hours[*counted].Tnar) : runHours - SecondsToHours(secondsOn));
        if (reads || lost) {
            const std::vector<HourWithoutRecord> before = without.Before(hour, secondsOn, row.Tns0);
            AddHoursWithoutRecords800(set, before, &hours[counted.value_or(std::max(index - 1, 0))], flow);
            for (const HourWithoutRecord& missing : before)
                bill.Downtime.Add(flow, missing.Seconds);
        }
        if (reads) {
            counted = index;
            lostOn = 0;
        } else if (lost) {
            lostOn += secondsOn;
        }
        bill.Downtime.Add(flow, row.Tns0);
        bill.Ns1.Add(flow, booked.Ns1Seconds.value_or(0));
        AddHourByMinutes(set, std::move(row), flow);
    }
    if (counted) {
        const sHourRec52& last = hours[*counted];
        const ContractFlow flow = flowAt(TimeToHours(last.Tnar));
        const std::vector<HourWithoutRecord> after =
            without.After(hoursByRunTime.SecondsUntilEnd(*counted, day, closes), closes);
        AddHoursWithoutRecords800(set, after, &last, flow);
        for (const HourWithoutRecord& missing : after)
            bill.Downtime.Add(flow, missing.Seconds);
    }
    return CloseRecordedDay(set, source, day, bill, record.NoFlowSeconds);
}

/// `lasts` is how long its row lasts.
sDay800ReportCD CutHourRow(SetBuilder& set, const sAnswer& answer, const sHour800Arch& hour,
                           const std::optional<HourStep>& step, ContractFlow flow, const Bookings& booked,
                           int lasts = kSecondsPerHour)
{
    sDay800ReportCD row = StoredHourRow800(set, answer, step, hour, booked);
    if (!step) {
        // The oldest record only gives the readings that the day starts from: nothing tells what its hour
        // gained or ran, and the day bills it as without power.
        row.TimeOn = row.Qnorm = row.Qrab = kNotAvailable;
        row.Tns0 = lasts;
    } else if (step->Fault) {
        BillAsMissing(row);
    } else {
        row.Tns0 = std::max(lasts - step->Seconds, 0);
    }
    if (row.Tns0 > 0)
        MarkDowntime(row);
    row.Vns0 = flow.OverSeconds(row.Tns0);
    BillNs1(row, flow.OverSeconds(row.Tns1));
    return row;
}

/// At the recorder's hour a day cut from hours bills its losses as one that the recorder closed.
enum class CutLosses { Unknown, AsRecorded };

/// From the `judge` of `pHour800Arch`, which the caller has taken once for all its days.
ReportSet CutDaySet800(SetBuilder set, const ReportSource& source, const HourJudge<sHour800Arch>& judge,
                       const CounterRange& counters, HourRun run, DateTime opens,
                       CutLosses losses = CutLosses::Unknown)
{
    const sAnswer& answer = source.Answer;
    const FlowAt flowAt = ContractFlowAt(source, RuntimeAtEnd(judge, run));
    // Where the day's last record is lost, or no reading for its counters, a row at its end shows the part
    // of the next step that it bills, and what that record books.
    WalkHoursOfDay(
        judge, PlacesOf(run), CarriedFrom(judge, run),
        {.Valid =
             [&](int index, std::size_t) {
                 const ContractFlow flow = flowAt(RuntimeAtStart(judge, index));
                 const std::optional<HourStep> step = StepWithinDay(judge, index, run);
                 sDay800ReportCD row = CutHourRow(set, answer, answer.pHour800Arch[index], step, flow,
                                                  judge.BookingsOf(index), SecondsOfRow(judge, index, opens));
                 AddHoursBefore(set, judge, index, opens, step, row, flow);
                 AddHour800(set, std::move(row), step ? Measured::Hour : Measured::Nothing);
             },
         .Booked =
             [&](int index) {
                 sDay800ReportCD row = BookedHourRow(set, answer, judge, index);
                 BillNs1(row, flowAt(RuntimeAtStart(judge, index)).OverSeconds(row.Tns1));
                 AddHour800(set, std::move(row), Measured::Nothing);
             },
         .Closing =
             [&](const ClosingHour& closing) {
                 const CarriedStep& carried = closing.Carried;
                 AddHour800(
                     set, CutHourRow(set, answer, ClosingRecord(judge, run, carried, counters), carried.Part,
                                     flowAt(RuntimeAtStart(judge, carried.Index)),
                                     closing.Books ? judge.BookingsOf(*closing.Books) : Bookings::Nothing()));
             }});
    AddHoursAfter800(set, judge, run, flowAt);

    const sDayHoursSum sum =
        SumHours800ForDay(judge, BillHours(judge, run, opens, flowAt), run, Sensors::Of(answer.PPBlock));
    const DayFigures day = FiguresOf(sum);
    s800ReportItog& totals = set.Totals();
    FillDayTotals(totals, day);
    totals.Vns0Itog = Rounded(sum.Vns0Sum);
    totals.Vns1Itog = Rounded(sum.Vns1Sum);
    totals.VnsItog = NsVolume(totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog);
    totals.VptpItog = kNotAvailable;
    // The daily diagnostics may still tell the seconds without flow of a day whose record is none.
    if (losses == CutLosses::AsRecorded)
        FillTotalsLosses(totals, source, NoFlowSecondsOfDay(answer, DateOf(opens), day.SecondsOn()));
    return CloseDay800(set, answer, day);
}

/// A day without records is downtime for as much of it as had come when the recorder was read, at the
/// contract in force at the run time at which it stood.
ReportSet MissingDaySet800(SetBuilder set, const ReportSource& source, double runtime, DateTime until)
{
    s800ReportItog& totals = set.Totals();
    const int seconds = PassedOfDay(totals.StartDateTime, until);
    totals.Vns0Itog = ContractFlow(ContractAt(source, runtime).Flow).OverSeconds(seconds);
    totals.Tns0Itog = seconds / kSecondsPerMinute;
    return set.CloseWithoutData();
}

/// A day that the recorder stood through without power, between two records: each of its hours is one
/// without a record, at the readings that the counters `stood` at, billed at the contract in force then,
/// and the day measured nothing.
ReportSet StoodDaySet800(SetBuilder set, const ReportSource& source, const sHour800Arch& stood)
{
    s800ReportItog& totals = set.Totals();
    const std::int64_t seconds = (totals.EndDateTime - totals.StartDateTime).count();
    AddHoursWithoutRecords800(set, HoursWithoutRecords(totals.StartDateTime, totals.EndDateTime, seconds),
                              &stood, ContractFlow(ContractAt(source, TimeToHours(stood.Tnar)).Flow));
    const DayFigures day = StoodDayFigures(stood, seconds);
    FillDayTotals(totals, day);
    totals.Vns0Itog = DowntimeOfRows(set.Rows());
    totals.Vns1Itog = 0;
    totals.VnsItog = totals.Vns0Itog;
    totals.VptpItog = kNotAvailable;
    return CloseDay800(set, source.Answer, day);
}

/// A day without records: one that the recorder stood through between two records of `judge`, or else one
/// that no reading bounds, billed as downtime at the contract in force at `runtime`.
ReportSet DayWithoutRecords800(SetBuilder set, const ReportSource& source,
                               const HourJudge<sHour800Arch>& judge, const CounterRange& counters,
                               double runtime, DateTime until)
{
    const s800ReportItog& totals = set.Totals();
    const std::optional<int> stood = StoodThroughDay(judge, totals.StartDateTime, totals.EndDateTime);
    if (!stood)
        return MissingDaySet800(std::move(set), source, runtime, until);
    const sHour800Arch standing = StoodReadings(judge, *stood);
    set.ReplaceHead(BuildReportHead800StoodDay(source.Answer, source.Options, counters,
                                               TransducerOf(source.Channel()),
                                               ToCivil(totals.StartDateTime).Hour, standing));
    return StoodDaySet800(std::move(set), source, standing);
}

/// The hours of `run`, cut as a day of theirs that opens as the set does, under a head of its own.
ReportSet CutRunSet(SetBuilder set, const ReportSource& source, const KeptHours& kept,
                    const CounterRange& counters, HourRun run)
{
    const DateTime opens = set.Totals().StartDateTime;
    set.ReplaceHead(BuildReportHead800UserHour(source.Answer, KeptHours::AtHourOf(source.Options, opens),
                                               counters, TransducerOf(source.Channel()), run.FirstIndex,
                                               ClosingIndex(run), run.FirstIndex, kept.Judge()));
    return CutDaySet800(std::move(set), source, kept.Judge(), counters, run, opens, CutLosses::AsRecorded);
}

/// A day whose record the ring lost, or whose record is none, is cut from the hours that the ring kept of it.
/// Where they are split, the first run of them stands for the day.
ReportSet LostDaySet(SetBuilder set, const ReportSource& source, KeptHours& kept,
                     const CounterRange& counters, StandingRunTime<sHour800Arch>& standing, DateTime until)
{
    const DateTime opens = set.Totals().StartDateTime;
    const std::vector<HourRun> runs = kept.RunsFrom(opens);
    if (runs.empty())
        return DayWithoutRecords800(std::move(set), source, kept.Judge(), counters, standing.At(opens),
                                    until);
    return CutRunSet(std::move(set), source, kept, counters, runs.front());
}

} // namespace

BuiltReport PrepareHours800Report(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    KeptHours kept(source, judged.Hours800());
    StandingRunTime standing(judged.Hours800());
    const DateTime until = BillableUntil(source.Answer);
    return SetsOfStoredDays(
        source, kept.Judge(), judged.Members(),
        [&](RecordIndex day) {
            return BuildReportHead800(source.Answer, source.Options, judged.Counters(),
                                      TransducerOf(source.Channel()), day, day, day, kept.Judge());
        },
        [&](SetBuilder set, int index) {
            // A record dated before the period bills the hours of the period that it holds.
            if (const std::optional<HourRun> run = kept.PeriodRunOf(index))
                return CutRunSet(std::move(set), source, kept, judged.Counters(), *run);
            return StoredDaySet(std::move(set), source, kept.Judge(), judged.Counters(), index, until);
        },
        [&](SetBuilder set) {
            return LostDaySet(std::move(set), source, kept, judged.Counters(), standing, until);
        });
}

BuiltReport PrepareHours800ExtReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const std::vector<sDayAvgRec61>& records = source.Answer.DailyAvgRecords61;
    if (MissesADayOfAnEarlierDate(records))
        return {.Ended = BuiltReport::Outcome::RequestsUnfit};
    // A day whose record is none is cut from its hours, as a stored day is.
    const RequestedHours& requested = judged.Requested();
    HoursByRunTimeWhenAsked hours([&requested] { return HoursByRunTime(requested.Judge800()); });
    // The hours as they are laid out, of the days cut from them.
    std::optional<KeptHours> kept;
    const auto keptHours = [&]() -> KeptHours& {
        if (!kept)
            kept.emplace(requested.Source(), requested.Judge800());
        return *kept;
    };
    std::optional<StandingRunTime<sHour800Arch>> standing;
    const auto standingOf = [&]() -> StandingRunTime<sHour800Arch>& {
        if (!standing)
            standing.emplace(requested.Judge800());
        return *standing;
    };
    const DateTime until = BillableUntil(source.Answer);
    // Days before the first record are cut at its reporting hour.
    const std::optional<RecordedPeriod> period = PeriodOfRequests(source);
    int hour = period ? period->StartHour : 0;
    const auto steps800 = [&requested]() -> decltype(auto) { return requested.Judge800(); };
    const auto open = [&](Date day, RecordIndex index) {
        return SetBuilder::ForDay(source, day, hour, hour,
                                  BuildReportHead800Ext(requested.ForHead(index, index), source.Options,
                                                        judged.Counters(), TransducerOf(source.Channel()),
                                                        index, index, steps800));
    };
    return SetsOfDays(
        requested.SoundDays(), until,
        [&](Date day, int index) {
            hour = records[index].ReportHour;
            return RequestedDaySet800(open(day, index), source, index, hours(), requested.Judge800());
        },
        [&](Date day) {
            if (requested.CutsFromHours(day, hour)) {
                hour = requested.OpeningHourOf(day).value_or(hour);
                if (!keptHours().RunsFrom(AtHour(day, hour)).empty())
                    return LostDaySet(open(day, std::nullopt), requested.Source(), keptHours(),
                                      judged.Counters(), standingOf(), until);
            }
            return DayWithoutRecords800(open(day, std::nullopt), requested.Source(), requested.Judge800(),
                                        judged.Counters(), standingOf().At(AtHour(day, hour)), until);
        });
}

BuiltReport PrepareHours800ReportUserHour(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const int hour = source.Options.ReportHour;
    const HourJudge<sHour800Arch>& judge = judged.Hours800();
    StandingRunTime standing(judge);
    const auto open = [&](Date day, RecordIndex first, RecordIndex last) {
        return SetBuilder::ForDay(source, day, hour, hour,
                                  BuildReportHead800UserHour(source.Answer, source.Options, judged.Counters(),
                                                             TransducerOf(source.Channel()), first, last,
                                                             first, judge));
    };
    const DateTime until = BillableUntil(source.Answer);
    return SetsOfDays(
        CutHours(source.Options, judge, hour, until), until,
        [&](Date day, HourRun run) {
            return CutDaySet800(open(day, run.FirstIndex, ClosingIndex(run)), source, judge,
                                judged.Counters(), run, AtHour(day, hour));
        },
        [&](Date day) {
            return DayWithoutRecords800(open(day, std::nullopt, std::nullopt), source, judge,
                                        judged.Counters(), standing.At(AtHour(day, hour)), until);
        });
}

} // namespace tamiq
