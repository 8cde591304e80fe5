#include "report/data/requests/requested_hours.h"

#include "archive/readers/increments.h"
#include "archive/readers/readers.h"
#include "report/data/days/billable_time.h"
#include "report/data/days/day_figures.h"
#include "report/data/judge/day_records.h"
#include "report/data/judge/hour_stamps.h"

#include <map>
#include <set>

namespace tamiq {
namespace {

std::vector<sHour800Arch> AsStoredHours(const std::vector<sHourRec52>& hours)
{
    std::vector<sHour800Arch> stored;
    stored.reserve(hours.size());
    for (const sHourRec52& hour : hours) {
        sHour800Arch& each = stored.emplace_back();
        each.Stamp = hour.Stamp;
        each.Tnar = hour.Tnar;
        each.V = hour.V;
        each.Vru = hour.Vru;
        each.P = hour.P;
        each.T = static_cast<float>(hour.T + kZeroCelsius);
        each.Tns1 = hour.Tns1;
        each.Qns2 = hour.Qns2;
        each.FlagA = hour.FlagA;
        each.FlagB = hour.FlagB;
    }
    return stored;
}

/// The 400 family's hours as its ring holds them, each with what it gained since the hour before.
std::vector<sHour400Arch> AsStoredHours400(const sAnswer& answer)
{
    std::vector<sHour400Arch> stored;
    stored.reserve(answer.HourlyRecords52.size());
    for (const sHourRec52& hour : answer.HourlyRecords52) {
        const sHour400Rec record{.Stamp = hour.Stamp,
                                 .Tnar = hour.Tnar,
                                 .V = hour.V,
                                 .Vru = hour.Vru,
                                 .P = hour.P,
                                 .T = static_cast<float>(hour.T + kZeroCelsius),
                                 .FlagA = hour.FlagA,
                                 .FlagB = hour.FlagB,
                                 .Tns = hour.Tns1,
                                 .Tns2 = KeepsTns2(answer.Firmware) ? hour.Tns2 : std::uint16_t{0}};
        sHour400Arch& each = stored.emplace_back(DecodeHour400(record, answer));
        // The answer tells the volume of НС2 whole, where the ring packs it.
        if (!KeepsTns2(answer.Firmware))
            each.Qns2 = static_cast<std::int32_t>(hour.Qns2) == kNotAvailable ? float{kNotAvailable}
                                                                              : static_cast<float>(hour.Qns2);
        if (stored.size() > 1)
            AddIncrements400(each, stored[stored.size() - 2], answer.Common400);
    }
    return stored;
}

/// A record carries the date that it was asked for by.
bool CameFor(const std::vector<sDayAvgRec61>& days, Date date)
{
    return std::ranges::any_of(days, [date](const sDayAvgRec61& day) { return DateOf(day.Stamp) == date; });
}

/// A record bears the hour at which its day opened, else its reporting hour.
int OpeningHourOfRecord(const sDayAvgRec61& day)
{
    return day.Stamp.Hour < kHoursPerDay ? day.Stamp.Hour : day.ReportHour;
}

sAnswer WithStoredHours(const sAnswer& answer)
{
    sAnswer withHours = answer;
    if (answer.Firmware.Is400Family()) {
        withHours.pHour400Arch = AsStoredHours400(answer);
        return withHours;
    }
    withHours.pHour800Arch = AsStoredHours(answer.HourlyRecords52);
    TimeHoursStampedAsTheirNeighbours(withHours);
    return withHours;
}

} // namespace

struct RequestedHours::Stored {
    explicit Stored(const ReportSource& source)
        : Answer(WithStoredHours(source.Answer)), Source{source.Request, Answer, source.Options}
    {
        for (const sHour800Arch& hour : Answer.pHour800Arch) {
            if (const std::optional<DateTime> time = ToDateTime(hour.Stamp))
                Stamps.insert(*time);
        }
    }

    sAnswer Answer;
    ReportSource Source;
    std::set<DateTime> Stamps;
    mutable std::optional<HourJudge<sHour400Arch>> Judge400;
    mutable std::optional<HourJudge<sHour800Arch>> Judge800;
    /// The 400 family's hours cut into days, by the hour at which they are cut, once each is asked for.
    mutable std::map<int, ReportDays<HourRun>> Days400ByHour;
};

RequestedHours::RequestedHours(const ReportSource& source, JudgeKey key)
    : source_(source), key_(key), limit_(FlowLimitOf(source.Answer))
{
}

RequestedHours::~RequestedHours() = default;

const RequestedHours::Stored& RequestedHours::Laid() const
{
    if (!stored_)
        stored_ = std::make_unique<Stored>(source_);
    return *stored_;
}

const ReportSource& RequestedHours::Source() const
{
    return Laid().Source;
}

const sAnswer& RequestedHours::ForHead(RecordIndex first, RecordIndex last) const
{
    const auto doubted = [this](RecordIndex index) {
        return index && DoubtsCounters(source_.Answer.DailyAvgRecords61, static_cast<int>(*index));
    };
    return doubted(first) || doubted(last) ? Source().Answer : source_.Answer;
}

const HourJudge<sHour800Arch>& RequestedHours::Judge800() const
{
    const Stored& laid = Laid();
    if (!laid.Judge800)
        laid.Judge800.emplace(key_, laid.Answer.pHour800Arch, limit_,
                              MomentReadingsOf(source_.Answer.DailyAvgRecords61));
    return *laid.Judge800;
}

const HourJudge<sHour400Arch>& RequestedHours::Judge400() const
{
    const Stored& laid = Laid();
    if (!laid.Judge400)
        laid.Judge400.emplace(key_, laid.Answer.pHour400Arch, limit_,
                              MomentReadingsOf(source_.Answer.DailyAvgRecords61));
    return *laid.Judge400;
}

std::vector<HourRun> RequestedHours::HoursOfDay400(Date day, int hour) const
{
    auto [days, isNew] = Laid().Days400ByHour.try_emplace(hour);
    if (isNew)
        days->second = CutHours(source_.Options, Judge400(), hour, BillableUntil(source_.Answer));
    const std::vector<HourRun>* const runs = FoundOn(days->second, day);
    return runs ? *runs : std::vector<HourRun>{};
}

bool RequestedHours::DisagreesWithItsHours(int index) const
{
    const std::vector<sDayAvgRec61>& days = source_.Answer.DailyAvgRecords61;
    const sDayAvgRec61& day = days[index];
    const std::optional<Date> date = DateOf(day.Stamp);
    const bool is400 = source_.Answer.Firmware.Is400Family();
    if (!date || IsVirtualChannel(source_.Channel()) ||
        !((is400 && DoubtsCounters(days, index)) || RequestedDayOpensApart(source_, index)))
        return false;
    const int opening = OpeningHourOfRecord(day);
    if (opening >= kHoursPerDay)
        return false;
    const sAnswer& laid = Laid().Answer;
    const DateTime opens = AtHour(*date, opening);
    if (is400)
        return !laid.pHour400Arch.empty() &&
               DisagreesWithItsLine(day, opens, Judge400(), SetWithinDay::PutsOffItsCounters);
    return !laid.pHour800Arch.empty() && DisagreesWithItsLine(day, opens, Judge800(), SetWithinDay::Measured);
}

bool RequestedHours::IsNone(int index) const
{
    const sDayAvgRec61& day = source_.Answer.DailyAvgRecords61[index];
    // The 400 family bills its abnormal situations from its hours on and its НС1 and НС2 alone, and a field
    // of them that is no reading costs that field only.
    if (source_.Answer.Firmware.Is400Family())
        return !HasSoundReadings400(day, limit_) || DisagreesWithItsHours(index);
    if (!HasSoundReadings(day, limit_) || DisagreesWithItsHours(index))
        return true;
    const std::vector<sDayAvgRec61>& days = source_.Answer.DailyAvgRecords61;
    if (!IsVirtualChannel(source_.Channel()) && BooksOtherThanItsCountersStep(days, index) &&
        BooksOtherGasThanItsHours(days, index, Judge800(), limit_))
        return true;
    if (HoldsSoundBookings(day, limit_))
        return false;
    // Every hour of the day, from the one that opens it to the one that closes it, has a record.
    const std::optional<Date> date = DateOf(day.Stamp);
    if (!date || day.ReportHour >= kHoursPerDay)
        return false;
    const int opening = OpeningHourOfRecord(day);
    for (DateTime hour = AtHour(*date, opening); hour <= NextDayAt(*date, day.ReportHour);
         hour += std::chrono::hours(1)) {
        if (!Laid().Stamps.contains(hour))
            return false;
    }
    return true;
}

ReportDays<int> RequestedHours::SoundDays() const
{
    const std::vector<sDayAvgRec61>& records = source_.Answer.DailyAvgRecords61;
    ReportDays<int> days = SortDays(source_.Options, records, &sDayAvgRec61::ReportHour);
    DropUnsoundDays(
        days, records, [this](int index) { return IsNone(index); },
        [this](std::span<const int> found) { return EachClosedADay(found); });
    return days;
}

bool RequestedHours::EachClosedADay(std::span<const int> found) const
{
    return !source_.Answer.Firmware.Is400Family() && !IsVirtualChannel(source_.Channel()) &&
           tamiq::EachClosedADay(source_.Answer.DailyAvgRecords61, found, &sDayAvgRec61::ReportHour,
                                 Judge800());
}

bool RequestedHours::HadRecord(Date day) const
{
    return CameFor(source_.Answer.DailyAvgRecords61, day);
}

bool RequestedHours::CutsFromHours(Date day, int hour) const
{
    return HadRecord(day) || PassedOfDay(AtHour(day, hour), BillableUntil(source_.Answer)) == kSecondsPerDay;
}

std::optional<int> RequestedHours::OpeningHourOf(Date day) const
{
    std::optional<int> opening;
    for (const sDayAvgRec61& record : source_.Answer.DailyAvgRecords61) {
        if (DateOf(record.Stamp) != day)
            continue;
        const int hour = record.Stamp.Hour;
        if (hour >= kHoursPerDay || (opening && *opening != hour))
            return std::nullopt;
        opening = hour;
    }
    return opening;
}

DayFigures RequestedDayFigures(const sAnswer& answer, int index, const HourJudge<sHour800Arch>& judge)
{
    const std::vector<sDayAvgRec61>& days = answer.DailyAvgRecords61;
    DayFigures day =
        MeasuredFigures(JudgedFiguresOf(days[static_cast<std::size_t>(index)], FlowLimitOf(answer)),
                        Sensors::Of(answer.PPBlock));
    day.Tnar = ClosingRunTimeOf(days, index, judge);
    return day;
}

DateTime RequestedDayOpens(const ReportSource& source, int index, DateTime byDate)
{
    const std::vector<sDayAvgRec61>& days = source.Answer.DailyAvgRecords61;
    if (index == 0)
        return byDate;
    const sDayAvgRec61& before = days[index - 1];
    const std::optional<Date> dateBefore = DateOf(before.Stamp);
    if (!dateBefore || before.ReportHour >= kHoursPerDay)
        return byDate;
    return std::max(byDate, NextDayAt(*dateBefore, before.ReportHour));
}

bool MissesADayOfAnEarlierDate(const std::vector<sDayAvgRec61>& days)
{
    const auto closes = [](const sDayAvgRec61& day) {
        const std::optional<Date> date = DateOfDay(day, &sDayAvgRec61::ReportHour);
        return date ? std::optional(NextDayAt(*date, day.ReportHour)) : std::nullopt;
    };
    for (std::size_t index = 1; index < days.size(); ++index) {
        const std::optional<DateTime> closedBefore = closes(days[index - 1]);
        const std::optional<DateTime> closed = closes(days[index]);
        const DayFigures day = FiguresOf(days[index]);
        const int openedAt = day.Tnar.TotalSeconds() - day.SecondsOn();
        if (closedBefore && closed && *closed <= *closedBefore &&
            openedAt > days[index - 1].Tnar.TotalSeconds() + kStampSlackSeconds)
            return true;
    }
    return false;
}

std::optional<DateTime> RequestedDayOpensApart(const ReportSource& source, int index)
{
    const std::vector<sDayAvgRec61>& days = source.Answer.DailyAvgRecords61;
    const std::optional<Date> date = DateOf(days[index].Stamp);
    const int opening = OpeningHourOfRecord(days[index]);
    if (!date || opening >= kHoursPerDay)
        return std::nullopt;
    const DateTime opens = AtHour(*date, opening);
    const Date dayBefore = *date - std::chrono::days(1);
    // The records come in the order of their dates: the date before is most often the record before's.
    const auto cameBefore = [&] {
        return (index > 0 && DateOf(days[index - 1].Stamp) == dayBefore) || CameFor(days, dayBefore);
    };
    if (dayBefore >= DateOf(source.Options.PeriodFrom) && !cameBefore())
        return opens;
    if (index == 0)
        return std::nullopt;
    const sDayAvgRec61& before = days[index - 1];
    const std::optional<Date> dateBefore = DateOf(before.Stamp);
    if (!dateBefore || before.ReportHour >= kHoursPerDay)
        return std::nullopt;
    // A day that opens, by its date, before the record before it closed is one that a clock set back made
    // the recorder close again: it opened as that record closed.
    return NextDayAt(*dateBefore, before.ReportHour) >= opens ? std::nullopt : std::optional(opens);
}

} // namespace tamiq
