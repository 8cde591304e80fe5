#include "report/data/days/day_figures.h"

#include "report/data/days/day_hours.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/day_steps.h"
#include "report/data/judge/values_at_time.h"

#include <deque>

namespace tamiq {
namespace {

constexpr std::size_t kNoFlowCounter = 11;
/// How far the no-flow counter may run ahead of the day's powered time before it counts as reset.
constexpr int kNoFlowToleranceSeconds = 64;
/// A change of the reporting hour stretches a day, but never to two.
constexpr int kLongestDayHours = 2 * kHoursPerDay;

/// Its hours on are no time at all, not even one whose run time wrapped.
bool HasNoHoursOn(const sDayAvgRec61& day)
{
    const double wrapped = double{day.Ton} + kRunTimeWrapHours;
    return !(day.Ton >= 0) && !(wrapped >= 0 && wrapped <= kLongestDayHours);
}

/// The recorder forgets the wrap when it subtracts run times. The reader mends that from the day before,
/// which the first day of a period lacks.
double HoursOn(const sDayAvgRec61& day)
{
    if (day.Ton >= 0)
        return day.Ton;
    if (!HasNoHoursOn(day))
        return double{day.Ton} + kRunTimeWrapHours;
    // Else it is no time at all. НС0 counts the day's minutes without power, so the day was on for the rest:
    // the downtime billed is then the recorder's own НС0, as it is for an hour of the same recorder.
    return SecondsToHours(std::max(kMinutesPerDay - day.Tns0, 0) * kSecondsPerMinute);
}

/// A volume of all ones is the recorder's mark of one that it could not tell.
template <typename Volume>
constexpr bool IsNotAvailable(Volume volume)
{
    return static_cast<std::int32_t>(volume) == kNotAvailable;
}

/// A day's length, which a change of the reporting hour stretches; it shortens none for this check. A clock
/// set back stretches it too: the recorder closes the day once, when its clock reaches the hour again, and
/// counts every hour that it wrote meanwhile, each of which had some power.
int LengthOfDayHours(const sDayCalEntry& day)
{
    const int byHour = kHoursPerDay + std::max(day.ContractHour - day.Stamp.Hour, 0);
    return std::max(byHour, std::min<int>(day.Hours.Count, kLongestDayHours));
}

bool HasSoundRunTime(const sDayCalEntry& day)
{
    // Whole seconds kept as hours in single precision may lie a little beyond them.
    constexpr double kSlackHours = 1.0 / kMinutesPerHour;
    return std::isfinite(day.Ton) && day.Ton >= 0 && day.Ton <= LengthOfDayHours(day) + kSlackHours;
}

/// The bounds of what a record's fields can hold over its day.
FieldBounds BoundsOfDay(const sDayCalEntry& calendar, FlowLimit limit)
{
    return FieldBounds::Over(LengthOfDayHours(calendar) * kSecondsPerHour, limit);
}

/// Its volume of the day lies within what the meter could pass in it.
bool HoldsSoundVolume(const sDayCalEntry& calendar, const sDayPPEntry& day, FlowLimit limit)
{
    return !limit.ChecksVolumes || BoundsOfDay(calendar, limit).Volume(day.Q).has_value();
}

/// What the record books of its abnormal situations, each field judged on its own: a time that outlasts the
/// day or a volume beyond what the meter could pass in it is no reading.
struct DayBookings {
    bool Tns0 = true;
    bool Tns1 = true;
    bool Qns2 = true;
    bool Vns = true; ///< the recorder's mark of a volume that it could not tell is one

    bool All() const { return Tns0 && Tns1 && Qns2 && Vns; }
};

DayBookings JudgeBookings(const sDayCalEntry& calendar, const sDayPPEntry& day, FlowLimit limit)
{
    const FieldBounds bounds = BoundsOfDay(calendar, limit);
    const auto within = [&](std::uint32_t volume) {
        return !limit.ChecksVolumes || bounds.Volume(volume).has_value();
    };
    return {.Tns0 = bounds.Time(calendar.Tns0 * kSecondsPerMinute).has_value(),
            .Tns1 = bounds.Time(day.Tns1 * kSecondsPerMinute).has_value(),
            .Qns2 = within(day.Qns2),
            .Vns = IsNotAvailable(day.Vns) || within(day.Vns)};
}

/// Of every member of a virtual channel, or of the transducer.
template <typename Judge>
bool EachEntry(const sAnswer& answer, int channel, int index, Judge judge)
{
    const sDay800Arch& day = answer.pDay800Arch[index];
    if (!IsVirtualChannel(channel))
        return judge(day, day, FlowLimitOf(answer));
    const std::vector<PPDataBlock>& blocks = answer.MemberPPDataBlocks;
    for (std::size_t slot = 0; slot < blocks.size() && slot < answer.pDayVChMember.size(); ++slot) {
        const std::vector<sDay800Arch>& member = answer.pDayVChMember[slot];
        if (std::ssize(member) > index && !judge(day, member[index], FlowLimitOf(answer, blocks[slot])))
            return false;
    }
    return true;
}

/// The day records of a transducer, or those of the member of a virtual channel at `slot`.
const std::vector<sDay800Arch>& EntriesOf(const sAnswer& answer, int channel, std::size_t slot)
{
    return IsVirtualChannel(channel) ? answer.pDayVChMember.at(slot) : answer.pDay800Arch;
}

/// The lines of the hours of a transducer, or of each member of a virtual channel by slot, each bounded by
/// its own block.
std::deque<HourSteps<sHour800Arch>> LinesOfEntries(const sAnswer& answer, int channel)
{
    std::deque<HourSteps<sHour800Arch>> lines;
    if (!IsVirtualChannel(channel)) {
        lines.emplace_back(answer.pHour800Arch, FlowLimitOf(answer));
        return lines;
    }
    const std::vector<PPDataBlock>& blocks = answer.MemberPPDataBlocks;
    for (std::size_t slot = 0; slot < blocks.size() && slot < answer.pHourVChMember.size(); ++slot)
        lines.emplace_back(answer.pHourVChMember[slot], FlowLimitOf(answer, blocks[slot]));
    return lines;
}

/// The ring still holds every hour that the record points to.
bool HoursHoldDay(const sAnswer& answer, const sDay800Arch& day)
{
    const std::vector<std::optional<int>> places = HoursOfDay(answer, day);
    return !places.empty() &&
           std::ranges::all_of(places, [](std::optional<int> place) { return place.has_value(); });
}

/// A record that the recorder wrote twice follows itself in the ring, and in the answer of its date: the copy
/// closes no day of its own.
template <typename Day, typename HourOf>
bool IsACopiedDay(const std::vector<Day>& days, int index, HourOf hourOf)
{
    if (index == 0)
        return false;
    const Day& before = days[index - 1];
    const Day& day = days[index];
    return before.Stamp == day.Stamp && before.*hourOf == day.*hourOf && before.Tnar == day.Tnar &&
           before.V == day.V && before.Q == day.Q;
}

/// Of records that differ while they bear one date, none tells which is the day's.
template <typename IsLeftOut>
void DropRecordsOfADay(ReportDays<int>& days, IsLeftOut isLeftOut)
{
    for (ReportDay<int>& day : days) {
        std::erase_if(day.Found, isLeftOut);
        if (day.Found.size() > 1)
            day.Found.clear();
    }
}

/// What the judges of a stored day read of a day asked for by its date. Its hours on are those that the
/// reader mends, where they are a number at all.
sDay800Arch AsStoredDay(const sDayAvgRec61& day)
{
    sDay800Arch stored;
    stored.Stamp = day.Stamp;
    stored.Ton = std::isfinite(day.Ton) ? static_cast<float>(HoursOn(day)) : day.Ton;
    stored.Tnar = day.Tnar;
    stored.Tns0 = day.Tns0;
    stored.ContractHour = day.ReportHour;
    stored.Q = day.Q;
    stored.Tns1 = day.Tns1;
    stored.Qns2 = day.Qns2;
    stored.Vns = day.Vns;
    return stored;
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

bool IsAStrayDay(const std::vector<sDay800Arch>& days, int index)
{
    return LiesOutsideItsNeighbours(std::ssize(days), index,
                                    [&days](int other) { return DateOf(days[other].Stamp); });
}

/// The moment at which a record's day opened, where the record before it did not close it: a day without a
/// record lies between them, or the clock was set.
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
    return NextDayAt(*dateBefore, before.ContractHour) == opens ? std::nullopt : std::optional(opens);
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

bool HasSoundReadings(const sAnswer& answer, int channel, int index)
{
    return HasSoundRunTime(answer.pDay800Arch[index]) && EachEntry(answer, channel, index, HoldsSoundVolume);
}

bool HoldsSoundBookings(const sAnswer& answer, int channel, int index)
{
    return EachEntry(answer, channel, index,
                     [](const sDayCalEntry& calendar, const sDayPPEntry& day, FlowLimit limit) {
                         return JudgeBookings(calendar, day, limit).All();
                     });
}

bool IsSoundDay(const sAnswer& answer, int channel, int index)
{
    return HasSoundReadings(answer, channel, index) && HoldsSoundBookings(answer, channel, index);
}

void DropUnsoundDays(ReportDays<int>& days, const sAnswer& answer, int channel, DayCheck check)
{
    const std::vector<sDay800Arch>& records = answer.pDay800Arch;
    // A day record that opens apart from the record before it may book a volume that is no step of its
    // counter from the reading that closed the day before; its hours then bill the day. A virtual channel's
    // records keep sums in place of counters, and each of its members' entries is judged by that member's
    // hours, as a transducer's record is.
    std::deque<HourSteps<sHour800Arch>> lines; // by slot; the steps of an archive refer to themselves
    const auto disagreesWithItsLine = [&](int index) {
        const std::optional<DateTime> opens = OpensApart(records, index);
        if (!opens)
            return false;
        if (lines.empty())
            lines = LinesOfEntries(answer, channel);
        for (std::size_t slot = 0; slot < lines.size(); ++slot) {
            const std::vector<sDay800Arch>& entries = EntriesOf(answer, channel, slot);
            if (!lines[slot].Hours().empty() && index < std::ssize(entries) &&
                DisagreesWithItsLine(entries[index], *opens, lines[slot]))
                return true;
        }
        return false;
    };
    const auto isNone = [&](int index) {
        if (!HasSoundReadings(answer, channel, index))
            return true;
        if (check == DayCheck::Readings && disagreesWithItsLine(index))
            return true;
        return !HoldsSoundBookings(answer, channel, index) &&
               (check == DayCheck::Whole || HoursHoldDay(answer, records[index]));
    };
    DropRecordsOfADay(days, [&](int index) {
        return isNone(index) || IsACopiedDay(records, index, &sDay800Arch::ContractHour) ||
               IsAStrayDay(records, index);
    });
}

void DropUnsoundDays(ReportDays<int>& days, const std::vector<sDayAvgRec61>& records,
                     const std::function<bool(int)>& isNone)
{
    DropRecordsOfADay(days, [&](int index) {
        return isNone(index) || IsACopiedDay(records, index, &sDayAvgRec61::ReportHour);
    });
}

DayFigures JudgedFiguresOf(const sDay800Arch& calendar, const sDay800Arch& entry, FlowLimit limit)
{
    return WithBookings(FiguresOf(entry), JudgeBookings(calendar, entry, limit));
}

bool HasSoundReadings(const sDayAvgRec61& day, FlowLimit limit)
{
    const sDay800Arch stored = AsStoredDay(day);
    return HasSoundRunTime(stored) && HoldsSoundVolume(stored, stored, limit);
}

bool HasSoundReadings400(const sDayAvgRec61& day, FlowLimit limit)
{
    sDay800Arch stored = AsStoredDay(day);
    stored.Ton = static_cast<float>(HoursOn(day));
    const bool downtimeRead = BoundsOfDay(stored, limit).Time(day.Tns0 * kSecondsPerMinute).has_value();
    return HasSoundRunTime(stored) && HoldsSoundVolume(stored, stored, limit) &&
           (!HasNoHoursOn(day) || downtimeRead);
}

bool HoldsSoundBookings(const sDayAvgRec61& day, FlowLimit limit)
{
    const sDay800Arch stored = AsStoredDay(day);
    return JudgeBookings(stored, stored, limit).All();
}

DayFigures JudgedFiguresOf(const sDayAvgRec61& day, FlowLimit limit)
{
    const sDay800Arch stored = AsStoredDay(day);
    return WithBookings(FiguresOf(day), JudgeBookings(stored, stored, limit));
}

std::optional<int> NoFlowSecondsOf(const sDayAvgRec61& day)
{
    const int seconds = LengthOfDayHours(AsStoredDay(day)) * kSecondsPerHour;
    return day.NoFlowSeconds >= 0 && day.NoFlowSeconds <= seconds ? std::optional(day.NoFlowSeconds)
                                                                  : std::nullopt;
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
