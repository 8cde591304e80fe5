#include "report/data/judge/day_records.h"

#include "report/data/judge/flow_limits.h"

namespace tamiq {
namespace {

/// A change of the reporting hour stretches a day, but never to two.
constexpr int kLongestDayHours = 2 * kHoursPerDay;

/// Its hours on are no time at all, not even one whose run time wrapped.
bool HasNoHoursOn(const sDayAvgRec61& day)
{
    const double wrapped = double{day.Ton} + kRunTimeWrapHours;
    return !(day.Ton >= 0) && !(wrapped >= 0 && wrapped <= kLongestDayHours);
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

} // namespace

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

DayBookings JudgeBookings(const sDayCalEntry& calendar, const sDayPPEntry& entry, FlowLimit limit)
{
    const FieldBounds bounds = BoundsOfDay(calendar, limit);
    const auto within = [&](std::uint32_t volume) {
        return !limit.ChecksVolumes || bounds.Volume(volume).has_value();
    };
    return {.Tns0 = bounds.Time(calendar.Tns0 * kSecondsPerMinute).has_value(),
            .Tns1 = bounds.Time(entry.Tns1 * kSecondsPerMinute).has_value(),
            .Qns2 = within(entry.Qns2),
            .Vns = IsNotAvailable(entry.Vns) || within(entry.Vns)};
}

DayBookings JudgeBookings(const sDayAvgRec61& day, FlowLimit limit)
{
    const sDay800Arch stored = AsStoredDay(day);
    return JudgeBookings(stored, stored, limit);
}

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
    return JudgeBookings(day, limit).All();
}

std::optional<int> NoFlowSecondsOf(const sDayAvgRec61& day)
{
    const int seconds = LengthOfDayHours(AsStoredDay(day)) * kSecondsPerHour;
    return day.NoFlowSeconds >= 0 && day.NoFlowSeconds <= seconds ? std::optional(day.NoFlowSeconds)
                                                                  : std::nullopt;
}

bool IsAStrayDay(const std::vector<sDay800Arch>& days, int index)
{
    return LiesOutsideItsNeighbours(std::ssize(days), index,
                                    [&days](int other) { return DateOf(days[other].Stamp); });
}

} // namespace tamiq
