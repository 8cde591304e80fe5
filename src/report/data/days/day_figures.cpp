#include "report/data/days/day_figures.h"

#include "report/data/days/day_hours.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/flow_limits.h"
#include "report/data/judge/values_at_time.h"

#include <algorithm>
#include <deque>

namespace tamiq {
namespace {

constexpr std::size_t kNoFlowCounter = 11;
/// How far the no-flow counter may run ahead of the day's powered time before it counts as reset.
constexpr int kNoFlowToleranceSeconds = 64;

/// The ring still holds every hour that the record points to.
bool HoursHoldDay(const sAnswer& answer, const sDay800Arch& day)
{
    const std::vector<std::optional<int>> places = HoursOfDay(answer, day);
    return !places.empty() &&
           std::ranges::all_of(places, [](std::optional<int> place) { return place.has_value(); });
}

/// Of records that differ while they bear one date, none tells which is the day's, unless `eachClosedADay`
/// tells that each closed a day of its own.
template <typename IsLeftOut, typename EachClosedADay>
void DropRecordsOfADay(ReportDays<int>& days, IsLeftOut isLeftOut, EachClosedADay eachClosedADay)
{
    for (ReportDay<int>& day : days) {
        std::erase_if(day.Found, isLeftOut);
        if (day.Found.size() > 1 && !eachClosedADay(std::span<const int>(day.Found)))
            day.Found.clear();
    }
}

/// A field of abnormal situations that is no reading is not available, and the day's volume of them is then
/// that of its parts.
DayFigures WithBookings(DayFigures day, const DayBookings& booked)
{
    if (!booked.Tns0)
        day.Tns0 = kNotAvailable;
    if (!booked.Tns1)
        day.Tns1 = kNotAvailable;
    if (!booked.Qns2)
        day.Vns2 = kNotAvailable;
    day.NsOfParts = !booked.All();
    return day;
}

/// The diagnostic counter of seconds without flow grows by them over the day at `index`. It counts as reset
/// where it ran ahead of the day's `secondsOn`.
std::optional<int> NoFlowSecondsOfStoredDay(const sAnswer& answer, int index, int secondsOn)
{
    const std::vector<sDiagDayRec>& counters = answer.pDiagDayRec;
    if (index == 0 || counters.size() != answer.pDay800Arch.size())
        return std::nullopt;
    const int seconds = DiagIncrease(counters[index - 1][kNoFlowCounter], counters[index][kNoFlowCounter]);
    return seconds > secondsOn + kNoFlowToleranceSeconds ? 0 : seconds;
}

/// The moment at which a record's day opened, where the record before it did not close it: a day without a
/// record lies between them, or the clock was set ahead. A day that opens, by its date, before the record
/// before it closed is one that a clock set back made the recorder close again: it opened as that record
/// closed.
std::optional<DateTime> OpensApart(const std::vector<sDay800Arch>& days, int index)
{
    if (index == 0)
        return std::nullopt;
    const sDay800Arch& before = days[index - 1];
    const std::optional<Date> date = DateOf(days[index].Stamp);
    const std::optional<Date> dateBefore = DateOf(before.Stamp);
    const int hour = OpeningHour(days, index, &sDay800Arch::ContractHour);
    if (!date || !dateBefore || hour >= kHoursPerDay || before.ContractHour >= kHoursPerDay)
        return std::nullopt;
    const DateTime opens = AtHour(*date, hour);
    return NextDayAt(*dateBefore, before.ContractHour) >= opens ? std::nullopt : std::optional(opens);
}

template <typename Day>
DayFigures RecordedFigures(const Day& day, double timeOn, float celsius)
{
    return {.Tnar = day.Tnar,
            .TimeOn = timeOn,
            .Celsius = celsius,
            .Pressure = day.P,
            .Vnorm = day.V,
            .Vrab = day.Vru,
            .Qnorm = day.Q,
            .Qrab = day.Qru,
            .Tns0 = day.Tns0,
            .Tns1 = day.Tns1,
            .Vns = IsNotAvailable(day.Vns) ? kNotAvailable : Low32(day.Vns + day.Qns2),
            .Vns2 = Low32(day.Qns2),
            .FlagA = FieldBounds::Marks(day.FlagA),
            .FlagB = FieldBounds::Marks(day.FlagB)};
}

} // namespace

void DropUnsoundDays(ReportDays<int>& days, const sAnswer& answer, int channel,
                     const HourJudge<sHour800Arch>& judge, const MemberSteps& members, DayCheck check)
{
    const std::vector<sDay800Arch>& records = answer.pDay800Arch;
    // A day record that opens apart from the record before it may book a volume that is no step of its
    // counter from the reading that closed the day before; its hours then bill the day. A virtual channel's
    // records keep sums in place of counters, and each of its members' entries is judged by that member's
    // hours, as a transducer's record is.
    const std::size_t counted = std::min({answer.MemberPPDataBlocks.size(), members.size(),
                                          answer.pHourVChMember.size(), answer.pDayVChMember.size()});
    const auto disagreesWithItsLine = [&](int index) {
        const std::optional<DateTime> opens = OpensApart(records, index);
        if (!opens)
            return false;
        if (!IsVirtualChannel(channel))
            return !judge.Hours().empty() &&
                   DisagreesWithItsLine(records[index], *opens, judge, SetWithinDay::Measured);
        for (std::size_t slot = 0; slot < counted; ++slot) {
            const std::vector<sDay800Arch>& entries = answer.pDayVChMember.at(slot);
            if (!members[slot].Hours().empty() && index < std::ssize(entries) &&
                DisagreesWithItsLine(entries[index], *opens, members[slot], SetWithinDay::Measured))
                return true;
        }
        return false;
    };
    // A day's volume that is neither its counter's step nor the gas that its hours hold is none, and so is a
    // virtual channel's record where a member's is.
    const auto booksOtherGas = [&](int index) {
        if (!IsVirtualChannel(channel))
            return BooksOtherGasThanItsHours(records, index, judge, FlowLimitOf(answer));
        for (std::size_t slot = 0; slot < counted; ++slot) {
            const std::vector<sDay800Arch>& entries = answer.pDayVChMember.at(slot);
            if (index < std::ssize(entries) &&
                BooksOtherGasThanItsHours(entries, index, members[slot],
                                          FlowLimitOf(answer, answer.MemberPPDataBlocks[slot])))
                return true;
        }
        return false;
    };
    const auto isNone = [&](int index) {
        if (!HasSoundReadings(answer, channel, index) || booksOtherGas(index))
            return true;
        if (check == DayCheck::Readings && disagreesWithItsLine(index))
            return true;
        return !HoldsSoundBookings(answer, channel, index) &&
               (check == DayCheck::Whole || HoursHoldDay(answer, records[index]));
    };
    const auto eachClosedADay = [&](std::span<const int> found) {
        if (!IsVirtualChannel(channel))
            return EachClosedADay(records, found, &sDay800Arch::ContractHour, judge);
        for (std::size_t slot = 0; slot < counted; ++slot) {
            const std::vector<sDay800Arch>& entries = answer.pDayVChMember.at(slot);
            if (std::ranges::any_of(found, [&](int index) { return index >= std::ssize(entries); }) ||
                !EachClosedADay(entries, found, &sDay800Arch::ContractHour, members[slot]))
                return false;
        }
        return counted > 0;
    };
    DropRecordsOfADay(
        days,
        [&](int index) {
            return isNone(index) || IsACopiedDay(records, index, &sDay800Arch::ContractHour) ||
                   IsAStrayDay(records, index);
        },
        eachClosedADay);
}

void DropUnsoundDays(ReportDays<int>& days, const std::vector<sDayAvgRec61>& records,
                     const std::function<bool(int)>& isNone,
                     const std::function<bool(std::span<const int>)>& eachClosedADay)
{
    DropRecordsOfADay(
        days,
        [&](int index) { return isNone(index) || IsACopiedDay(records, index, &sDayAvgRec61::ReportHour); },
        [&](std::span<const int> found) { return eachClosedADay && eachClosedADay(found); });
}

DayFigures JudgedFiguresOf(const sDay800Arch& calendar, const sDay800Arch& entry, FlowLimit limit)
{
    return WithBookings(FiguresOf(entry), JudgeBookings(calendar, entry, limit));
}

DayFigures JudgedFiguresOf(const sDayAvgRec61& day, FlowLimit limit)
{
    return WithBookings(FiguresOf(day), JudgeBookings(day, limit));
}

DayFigures MeasuredFigures(DayFigures day, const Sensors& sensors)
{
    const bool ran = day.SecondsOn() > 0;
    if (!ran || !sensors.Kelvin.Gives(day.Celsius + kZeroCelsius))
        day.Celsius = kNoMean;
    if (!ran || !sensors.Kilopascals.Gives(day.Pressure))
        day.Pressure = kNoMean;
    return day;
}

int DayFigures::SecondsOn() const
{
    constexpr std::int64_t kLongest = std::int64_t{kRunTimeWrapHours} * kSecondsPerHour;
    return Low32(std::clamp<std::int64_t>(WholeSeconds(TimeOn), 0, kLongest));
}

DayFigures FiguresOf(const sDay800Arch& day)
{
    return RecordedFigures(day, day.Ton, ToCelsius(day.T));
}

DayFigures FiguresOf(const sDayAvgRec61& day)
{
    return RecordedFigures(day, HoursOn(day), day.T);
}

DayFigures FiguresOf(const sDayHoursSum& day)
{
    return {.Tnar = day.RuntimeRawEnd,
            .TimeOn = day.RunHours(),
            .Celsius = ToCelsius(day.TMean),
            .Pressure = day.PMean,
            .Vnorm = day.VnormEnd,
            .Vrab = day.VrabEnd,
            .Qnorm = day.VnormDelta,
            .Qrab = day.VrabDelta,
            .Tns0 = day.DowntimeMinutes(),
            .Tns1 = day.TnsMinutes,
            .Vns = Truncated(day.VnsSum),
            .Vns2 = Truncated(day.Vns2Sum),
            .FlagA = day.FlagA,
            .FlagB = day.FlagB};
}

std::optional<int> NoFlowSecondsOf(const sAnswer& answer, int index)
{
    return NoFlowSecondsOfStoredDay(answer, index, FiguresOf(answer.pDay800Arch[index]).SecondsOn());
}

std::optional<int> NoFlowSecondsOfDay(const sAnswer& answer, Date day, int secondsOn)
{
    const auto theOneOf = [day](const auto& records) -> std::optional<int> {
        const auto isOfDay = [day](const auto& record) { return DateOf(record.Stamp) == day; };
        if (std::ranges::count_if(records, isOfDay) != 1)
            return std::nullopt;
        return static_cast<int>(std::ranges::find_if(records, isOfDay) - records.begin());
    };
    if (const std::optional<int> stored = theOneOf(answer.pDay800Arch))
        return NoFlowSecondsOfStoredDay(answer, *stored, secondsOn);
    if (const std::optional<int> asked = theOneOf(answer.DailyAvgRecords61))
        return NoFlowSecondsOf(answer.DailyAvgRecords61[*asked]);
    return std::nullopt;
}

void FillDayTotals(s800ReportItog& totals, const DayFigures& day)
{
    totals.RuntimeStart = day.RuntimeStart();
    totals.RuntimeEnd = day.RuntimeEnd();
    totals.TimeOnItog = day.TimeOn;
    totals.Taverage = day.Celsius;
    totals.Paverage = day.Pressure;
    totals.VnuItog = Low32(day.Qnorm);
    totals.VrabItog = Low32(day.Qrab);
    totals.Tns0Itog = day.Tns0;
    totals.Tns1Itog = day.Tns1;
    totals.TnsItog = Low32(Known(day.Tns0) + Known(day.Tns1));
    totals.Vns2Itog = day.Vns2;
}

} // namespace tamiq
