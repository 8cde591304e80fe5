#include "report/data/builders/daily_rows.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/hourly_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/requests/requested_hours.h"

#include <numeric>
#include <variant>

// The hourly reports of the 400 family.
namespace tamiq {
namespace {

/// Once the row has its times and the volumes of its abnormal situations.
void AddHour400(SetBuilder& set, sDay800ReportCD row, std::uint8_t flagA, std::uint16_t flagB,
                Firmware firmware)
{
    set.TakeFlags(row, flagA, flagB);
    MarkDowntime400(row, row.Tns0 > 0);
    const std::int32_t ns2 = KeepsTns2(firmware) ? 0 : row.Vns2;
    row.Tns = Low32(std::int64_t{row.Tns0} + Known(row.Tns1) + (KeepsTns2(firmware) ? Known(row.Tns2) : 0));
    row.Vns = NsVolume(row.Vns0, row.Vns1, ns2);
    row.Vitog = Low32(Known(row.Qnorm) + KnownNsVolume(row.Vns, row.Vns0, row.Vns1, ns2));
    row.Vptp = kNotAvailable;
    set.AddRow(std::move(row));
}

/// Once the totals have theirs.
ReportSet CloseDay400(SetBuilder& set, const sAnswer& answer, const DayFigures& day)
{
    const bool keepsTns2 = KeepsTns2(answer.Firmware);
    s800ReportItog& totals = set.Totals();
    const std::int32_t ns2 = keepsTns2 ? 0 : totals.Vns2Itog;
    totals.TnsItog = totals.Tns0Itog + Known(totals.Tns1Itog) + (keepsTns2 ? totals.Tns2Itog : 0);
    totals.VnsItog = NsVolume(totals.Vns0Itog, totals.Vns1Itog, ns2);
    totals.VitogItog =
        Low32(totals.VnuItog + KnownNsVolume(totals.VnsItog, totals.Vns0Itog, totals.Vns1Itog, ns2));
    totals.VptpItog = kNotAvailable;
    return set.Close(PinNumber400(answer, day));
}

/// A day without records is downtime for as much of it as had come when the recorder was read.
ReportSet MissingDaySet400(SetBuilder set, const sAnswer& answer, DateTime until)
{
    s800ReportItog& totals = set.Totals();
    const int seconds = PassedOfDay(totals.StartDateTime, until);
    totals.Vns0Itog = ContractFlow(LargerContractFlow(answer.Common400)).OverSeconds(seconds);
    totals.Tns0Itog = seconds / kSecondsPerMinute;
    return set.CloseWithoutData();
}

/// A field that is no reading is not available, and so is the volume billed for its time.
sDay800ReportCD StoredHourRow400(const sHour400Arch& hour, const Sensors& sensors, const Bookings& booked)
{
    const auto volumeOf = [](const std::optional<int>& time, float volume) {
        return time ? Truncated(volume) : kNotAvailable;
    };
    sDay800ReportCD row = HourRow(hour.Stamp, hour.Tnar);
    row.Temperature = MeasuredCelsius(sensors, hour.T);
    row.Pressure = MeasuredPressure(sensors, hour.P);
    row.Qnorm = Low32(hour.dV);
    row.Qrab = Low32(hour.dVru);
    row.Vnorm = Low32(hour.V);
    row.Vrab = Low32(hour.Vru);
    row.Heat = hour.dHeat;
    row.HeatCounter = hour.Heat;
    row.TimeOn = hour.Ton;
    row.Tns0 = Low32(WholeSeconds(std::max(hour.Toff, 0.0)));
    row.Tns1 = booked.Ns1Seconds.value_or(kNotAvailable);
    row.Tns2 = booked.Ns2Seconds.value_or(kNotAvailable);
    row.Vns0 = Truncated(hour.Voff);
    row.Vns1 = volumeOf(booked.Ns1Seconds, hour.Qns1);
    row.Vns2 = booked.Ns2Volume ? Truncated(*booked.Ns2Volume) : kNotAvailable;
    return row;
}

/// A working counter, or a heat meter's counter of heat, whose step is not known gains what is not available.
void ShowWorkingStep(sDay800ReportCD& row, const std::optional<HourStep>& step)
{
    if (step && step->WorkingUnknown) {
        row.Qrab = kNotAvailable;
        row.Heat = kNoMean;
    }
}

/// The rows of hours without a record, in which the counters stood at the readings of `standing`, where
/// a record before them tells those.
template <typename Hour>
void AddHoursWithoutRecords400(SetBuilder& set, const sAnswer& answer,
                               const std::vector<HourWithoutRecord>& hours, const Hour* standing)
{
    for (const HourWithoutRecord& hour : hours) {
        sDay800ReportCD row =
            RowWithoutRecord(hour, standing, ContractFlow(LargerContractFlow(answer.Common400)));
        if constexpr (requires { standing->Heat; })
            row.HeatCounter = standing ? standing->Heat : kNoMean;
        AddHour400(set, std::move(row), 0, 0, answer.Firmware);
    }
}

/// A day that the recorder stood through without power, between two records: each of its hours is one
/// without a record, at the readings that the counters `stood` at, and the day measured nothing.
ReportSet StoodDaySet400(SetBuilder set, const sAnswer& answer, const sHour400Arch& stood)
{
    s800ReportItog& totals = set.Totals();
    const std::int64_t seconds = (totals.EndDateTime - totals.StartDateTime).count();
    AddHoursWithoutRecords400(set, answer,
                              HoursWithoutRecords(totals.StartDateTime, totals.EndDateTime, seconds), &stood);
    const DayFigures day = StoodDayFigures(stood, seconds);
    FillDayTotals(totals, day);
    totals.HeatItog = 0;
    totals.Tns2Itog = 0;
    totals.Vns0Itog = DowntimeOfRows(set.Rows());
    totals.Vns1Itog = totals.Vns2Itog = 0;
    return CloseDay400(set, answer, day);
}

/// A day without records: one that the recorder stood through between two records of `judge`, or else one
/// that no reading bounds, billed as downtime.
ReportSet DayWithoutRecords400(SetBuilder set, const sAnswer& answer, const RunOptions& options,
                               const HourJudge<sHour400Arch>& judge, const CounterRange& counters,
                               DateTime until)
{
    const s800ReportItog& totals = set.Totals();
    const std::optional<int> stood = StoodThroughDay(judge, totals.StartDateTime, totals.EndDateTime);
    if (!stood)
        return MissingDaySet400(std::move(set), answer, until);
    const sHour400Arch standing = StoodReadings(judge, *stood);
    set.ReplaceHead(BuildReportHead400StoodDay(answer, options, counters, standing));
    return StoodDaySet400(std::move(set), answer, standing);
}

/// The record at whose readings the counters stood in the hours before the valid one at `index`; none before
/// the oldest.
const sHour400Arch* StandingBefore(const HourJudge<sHour400Arch>& judge, int index)
{
    const std::optional<int> before = judge.Valid().Before(index);
    return before ? &judge.Hours()[static_cast<std::size_t>(*before)] : nullptr;
}

/// A record that is not valid has no row, and the next is taken across it. One whose counters moved in a
/// way that nothing explains is billed as an hour without a record. Hours without a record have rows of
/// their time without power, unless the day has no run time: its records' own volumes then bill it. The
/// caller has taken the `judge` of `pHour400Arch` once for all its days.
ReportSet CutDaySet400(SetBuilder set, const sAnswer& answer, const HourJudge<sHour400Arch>& judge,
                       const CounterRange& counters, HourRun run)
{
    const Sensors sensors = Sensors::Of(answer.PPBlock);
    const sDayHoursSum sum = SumHours400ForDay(answer, judge, run);
    const bool billsDowntime = sum.RunSeconds > 0;
    const auto add = [&](sDay800ReportCD row, const Bookings& booked) {
        AddHour400(set, std::move(row), booked.FlagA, booked.FlagB, answer.Firmware);
    };
    // Where the day's last record is lost, or no reading for its counters, a row at its end shows the part
    // of the next step that it bills, and what that record books.
    WalkHoursOfDay(
        judge, PlacesOf(run), CarriedFrom(judge, run),
        {.Valid =
             [&](int index, std::size_t) {
                 const Bookings booked = judge.BookingsOf(index);
                 const std::optional<HourStep> step = judge.To(index);
                 const std::optional<HourStep> within = StepWithinDay(judge, index, run);
                 sDay800ReportCD row =
                     StoredHourRow400(HourOf400(answer, judge, index, run), sensors, booked);
                 ShowWorkingStep(row, within);
                 if (step && step->Fault)
                     row.Tns1 = row.Tns2 = row.Vns1 = row.Vns2 = 0;
                 // Nothing tells what the oldest record's hour ran: the day bills it as without
                 // power.
                 if (billsDowntime && !within) {
                     row.Tns0 = SecondsOfRow(judge, index, run.Opens);
                     row.Vns0 = ContractFlow(LargerContractFlow(answer.Common400)).OverSeconds(row.Tns0);
                 }
                 if (billsDowntime && FollowsHoursWithoutRecords(judge, index, run.Opens)) {
                     AddHoursWithoutRecords400(
                         set, answer,
                         HoursBeforeRecord(judge, index, run.Opens, within ? within->Seconds : 0, row.Tns0),
                         StandingBefore(judge, index));
                 }
                 add(std::move(row), booked);
             },
         .Booked =
             [&](int index) {
                 // Its readings and run time are not available: the next valid record takes their
                 // step.
                 const Bookings booked = judge.BookingsOf(index);
                 sDay800ReportCD row = StoredHourRow400(answer.pHour400Arch[index], sensors, booked);
                 row.Qnorm = row.Qrab = row.Vnorm = row.Vrab = row.TimeOn = kNotAvailable;
                 row.Heat = row.HeatCounter = kNoMean;
                 row.Tns0 = row.Vns0 = 0;
                 add(std::move(row), booked);
             },
         .Closing =
             [&](const ClosingHour& closing) {
                 const CarriedStep& carried = closing.Carried;
                 sHour400Arch hour = ClosingRecord(judge, run, carried, counters);
                 hour.TnarHours = TimeToHours(hour.Tnar);
                 hour.dV = carried.Part.Volume;
                 hour.dVru = carried.Part.WorkingVolume;
                 hour.dHeat = carried.Part.Heat;
                 SetHoursOn400(hour, carried.Part.Seconds, answer.Common400);
                 if (closing.Books) {
                     const sHour400Arch& last = answer.pHour400Arch[*closing.Books];
                     hour.Tns = last.Tns;
                     hour.Tns2 = last.Tns2;
                     hour.Qns1 = last.Qns1;
                     hour.Qns2 = last.Qns2;
                 }
                 const Bookings booked =
                     closing.Books ? judge.BookingsOf(*closing.Books) : Bookings::Nothing();
                 sDay800ReportCD row = StoredHourRow400(hour, sensors, booked);
                 ShowWorkingStep(row, carried.Part);
                 add(std::move(row), booked);
             }});
    if (const std::vector<HourWithoutRecord> after = HoursAfterRun(judge, run);
        billsDowntime && !after.empty())
        AddHoursWithoutRecords400(set, answer, after, &answer.pHour400Arch[*LastValidOf(judge, run)]);

    const DayFigures day = FiguresOf(sum);
    s800ReportItog& totals = set.Totals();
    FillDayTotals(totals, day);
    totals.HeatItog = sum.HeatDelta;
    totals.Tns2Itog = sum.Tns2Minutes;
    totals.Vns0Itog = Rounded(sum.Vns0Sum);
    totals.Vns1Itog = Rounded(sum.Vns1Sum);
    totals.Vns2Itog = Rounded(sum.Vns2Sum);
    return CloseDay400(set, answer, day);
}

/// The run time since the record `counted`, or the hour before, tells the time on better than the record
/// does, where the run time of both lies on its line: as the judgement of the hours counts it, no more than
/// the clock allows between them. Else the record's own time without power tells it, as the judgement
/// bounds that time.
int SecondsOnOf(const sHourRec52& hour, const HourJudge<sHour400Arch>& judge, int index,
                std::optional<int> counted)
{
    const int from = counted.value_or(index - 1);
    if (from >= 0 && judge.IsRecord(from) && judge.ReadsRunTime(from))
        return judge.RunTimeBetween(from, index);
    return judge.RunTimeByDowntime(index, hour.Tns0);
}

/// How the run time of a day's requested hours is told, walked in their order. A record whose run-time
/// reading alone is none ran its hour less the time without power that it books, as the judgement bounds that
/// time, and no more than the run-time counter counted from the last reading before it to the next after it;
/// the record of that next reading ran what is left of that count.
class RequestedRunTimes {
public:
    /// Of the day that closed at `closes`.
    RequestedRunTimes(const HourJudge<sHour400Arch>& judge, DateTime closes) : judge_(judge), closes_(closes)
    {
    }

    struct Hour {
        bool Told = true; ///< else nothing tells what it ran
        int SecondsOn = 0;
        int Lasts = kSecondsPerHour; ///< how long its row stands for
        /// The record at whose readings the hours without a record before it stood.
        int StoodAt = 0;
    };

    Hour Of(const sHourRec52& hour, int index)
    {
        if (!judge_.ReadsRunTime(index)) {
            if (!LostOnlyItsRunTimeWithinDay(judge_, index, closes_))
                return {.Told = false, .Lasts = 0, .StoodAt = std::max(counted_.value_or(index - 1), 0)};
            if (!counted_ && index > 0 && judge_.IsRecord(index - 1) && judge_.ReadsRunTime(index - 1))
                counted_ = index - 1;
            if (!counted_)
                return {.SecondsOn = judge_.RunTimeByDowntime(index, hour.Tns0),
                        .StoodAt = std::max(index - 1, 0)};
            const int secondsOn = LostHourRunTime(judge_, index, hour.Tns0, lostOn_, [this](int next) {
                return std::optional(judge_.RunTimeBetween(*counted_, next));
            });
            lostOn_ += secondsOn;
            ++lost_;
            return {.SecondsOn = secondsOn, .StoodAt = *counted_};
        }
        const int from = counted_.value_or(index - 1);
        const Hour told{.SecondsOn = std::max(SecondsOnOf(hour, judge_, index, counted_) - lostOn_, 0),
                        .Lasts = kSecondsPerHour * std::max(index - from - lost_, 1),
                        .StoodAt = std::max(from, 0)};
        counted_ = index;
        lost_ = lostOn_ = 0;
        return told;
    }

    /// The last record whose run-time reading told what the hours up to it ran.
    std::optional<int> Counted() const { return counted_; }

private:
    const HourJudge<sHour400Arch>& judge_;
    DateTime closes_;
    std::optional<int> counted_;
    int lost_ = 0;   ///< records since `counted_` whose run-time reading alone is none
    int lostOn_ = 0; ///< what their hours ran
};

/// Each field as `judge` judges it, with the run time that `RequestedRunTimes` tells of it.
sDay800ReportCD RequestedHourRow(const sAnswer& answer, const HourJudge<sHour400Arch>& judge, int index,
                                 const RequestedRunTimes::Hour& told, Date day)
{
    const sHourRec52& hour = answer.HourlyRecords52[index];
    const Bookings booked = judge.BookingsOf(index);
    sDay800ReportCD row = HourRow(hour, Sensors::Of(answer.PPBlock));
    row.DateBegin = ToDateTime(hour.Stamp).value_or(day);
    row.ReportDate = NextDayAt(day, 0);
    row.TimeOn = told.Told ? SecondsToHours(told.SecondsOn) : kNotAvailable;
    ShowVolumes(row, RequestedVolumes(hour, judge, index));
    row.Tns0 = told.Told ? std::max(told.Lasts - told.SecondsOn, 0) : 0;
    row.Tns1 = booked.Ns1Seconds.value_or(kNotAvailable);
    row.Tns2 = booked.Ns2Seconds ? hour.Tns2 : kNotAvailable;
    if (!booked.Ns2Volume)
        row.Vns2 = kNotAvailable;
    row.Vns0 = ContractFlow(LargerContractFlow(answer.Common400)).OverSeconds(row.Tns0);
    row.Vns1 = row.Tns1 == kNotAvailable
                   ? kNotAvailable
                   : ContractFlow(ContractFlowOfRecord(answer.Common400, booked.FlagB, hour.T + kZeroCelsius))
                         .OverSeconds(row.Tns1);
    return row;
}

/// From the hours that came by request, and `judge` over them as `RequestedHours::Source` lays them out: each
/// record's fields are judged as those of a stored hour. An НС1 time of the record that is no reading is not
/// available, and adds nothing to any total.
ReportSet RequestedDaySet400(SetBuilder set, const sAnswer& answer, const sDayAvgRec61& record,
                             const HoursByRunTime& hours, const HourJudge<sHour400Arch>& judge)
{
    const DayFigures day =
        MeasuredFigures(JudgedFiguresOf(record, FlowLimitOf(answer)), Sensors::Of(answer.PPBlock));
    s800ReportItog& totals = set.Totals();
    const std::vector<sHourRec52>& records = answer.HourlyRecords52;
    const DateTime closes = totals.EndDateTime;
    const std::vector<int> indices = RequestedHoursOfDay(hours, judge, day, closes);
    RequestedHoursWithout without(totals.StartDateTime);
    RequestedRunTimes runTimes(judge, closes);
    for (const int index : indices) {
        const sHourRec52& hour = records[index];
        const Bookings booked = judge.BookingsOf(index);
        const RequestedRunTimes::Hour told = runTimes.Of(hour, index);
        sDay800ReportCD row = RequestedHourRow(answer, judge, index, told, DateOf(totals.StartDateTime));
        if (told.Told)
            AddHoursWithoutRecords400(set, answer, without.Before(hour, told.SecondsOn, row.Tns0),
                                      &records[told.StoodAt]);
        AddHour400(set, std::move(row), booked.FlagA, booked.FlagB, answer.Firmware);
    }
    if (const std::optional<int> counted = runTimes.Counted())
        AddHoursWithoutRecords400(set, answer,
                                  without.After(hours.SecondsUntilEnd(*counted, day, closes), closes),
                                  &records[*counted]);

    const ContractFlow flow(LargerContractFlow(answer.Common400));
    const int downSeconds = std::max(kSecondsPerDay - day.SecondsOn(), 0);
    FillDayTotals(totals, day);
    totals.Tns0Itog = RoundedMinutes(downSeconds);
    totals.Tns2Itog = record.Tns2;
    totals.Vns0Itog = Truncated(flow.Over(downSeconds, kSecondsPerHour));
    totals.Vns1Itog = day.Tns1 != kNotAvailable ? flow.OverMinutes(day.Tns1) : kNotAvailable;
    return CloseDay400(set, answer, day);
}

/// Some firmware answers with the same unit in a day's НС1, due in minutes, and its hours', due in seconds.
bool MixesUpUnits(const ReportSet& set)
{
    const int seconds = std::accumulate(set.Rows.begin(), set.Rows.end(), 0,
                                        [](int sum, const sDay800ReportCD& row) { return sum + row.Tns1; });
    return seconds != 0 && seconds == set.Totals.Tns1Itog;
}

/// A day's record that came by request, or a run of its hours where that record is none.
using RequestedDay = std::variant<int, HourRun>;

ReportDays<RequestedDay> DaysOfRequests(const RequestedHours& requested, const RecordedPeriod& period)
{
    ReportDays<RequestedDay> days;
    for (const auto& [day, found] : period.Days) {
        ReportDay<RequestedDay>& each = days.emplace_back(ReportDay<RequestedDay>{.Day = day});
        for (const int index : found) {
            if (!requested.IsNone(index))
                each.Found.emplace_back(index);
        }
        if (each.Found.empty() && requested.CutsFromHours(day, period.StartHour)) {
            for (const HourRun run : requested.HoursOfDay400(day, period.StartHour))
                each.Found.emplace_back(run);
        }
    }
    return days;
}

} // namespace

BuiltReport PrepareHours400Report(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const int hour = ReportHour400(source);
    const HourJudge<sHour400Arch>& judge = judged.Hours400();
    const auto open = [&](Date day, RecordIndex first, RecordIndex last) {
        return SetBuilder::ForDay(
            source, day, hour, hour,
            BuildReportHead400OfHours(answer, source.Options, judged.Counters(), first, last, judge));
    };
    const DateTime until = BillableUntil(answer);
    return SetsOfDays(
        CutHours(source.Options, judge, hour, until), until,
        [&](Date day, HourRun run) {
            return CutDaySet400(open(day, run.FirstIndex, ClosingIndex(run)), answer, judge,
                                judged.Counters(), run);
        },
        [&](Date day) {
            return DayWithoutRecords400(open(day, std::nullopt, std::nullopt), answer, source.Options, judge,
                                        judged.Counters(), until);
        });
}

BuiltReport PrepareHours400ExtReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const int presentHour = answer.Common400.ReportHour % kHoursPerDay;
    const RecordedPeriod period = PeriodOfRequests(source).value_or(RecordedPeriod{
        .Days = DaysOfPeriod<int>(source.Options), .StartHour = presentHour, .EndHour = presentHour});
    const RequestedHours& requested = judged.Requested();
    HoursByRunTimeWhenAsked hours([&requested] { return HoursByRunTime(requested.Judge400()); });
    const auto steps400 = [&requested]() -> decltype(auto) { return requested.Judge400(); };
    const auto open = [&](Date day, RecordIndex index) {
        return SetBuilder::ForDay(source, day, period.StartHour, period.EndHour,
                                  BuildReportHead400OfDays(requested.ForHead(index, index), source.Options,
                                                           judged.Counters(), index, index, steps400));
    };

    const DateTime until = BillableUntil(answer);
    BuiltReport report = SetsOfDays(
        DaysOfRequests(requested, period), until,
        [&](Date day, const RequestedDay& entry) {
            const sAnswer& laid = requested.Source().Answer;
            const HourJudge<sHour400Arch>& judge = requested.Judge400();
            if (const int* index = std::get_if<int>(&entry))
                return RequestedDaySet400(open(day, *index), answer, answer.DailyAvgRecords61[*index],
                                          hours(), judge);
            // A day whose record is none is cut from its hours, as a stored day is.
            const HourRun run = std::get<HourRun>(entry);
            return CutDaySet400(
                SetBuilder::ForDay(source, day, period.StartHour, period.EndHour,
                                   BuildReportHead400OfHours(laid, source.Options, judged.Counters(),
                                                             run.FirstIndex, ClosingIndex(run), judge)),
                laid, judge, judged.Counters(), run);
        },
        [&](Date day) {
            return DayWithoutRecords400(open(day, std::nullopt), requested.Source().Answer, source.Options,
                                        requested.Judge400(), judged.Counters(), until);
        });
    if (std::ranges::any_of(report.Sets, MixesUpUnits))
        return {.Ended = BuiltReport::Outcome::RequestsUnfit};
    return report;
}

} // namespace tamiq
