#include "report/data/builders/judgement.h"

#include "device/meter_rules.h"
#include "report/data/judge/day_records.h"
#include "report/data/judge/flow_limits.h"
#include "report/data/judge/hour_stamps.h"

namespace tamiq {
namespace {

const PPDataBlock& BlockOf(const sAnswer& answer, std::size_t slot)
{
    static const PPDataBlock unknown;
    return slot < answer.MemberPPDataBlocks.size() ? answer.MemberPPDataBlocks[slot] : unknown;
}

/// What the day records read of the counters, of the transducer or of a member's `slot`: those that the
/// report bills, or those that it read for their readings alone.
std::vector<MomentReading> DayReadingsOf(const sAnswer& answer, std::optional<std::size_t> slot)
{
    const auto& days = answer.pDay800Arch.empty() ? answer.ReadingDays.Days : answer.pDay800Arch;
    const auto& members = answer.pDay800Arch.empty() ? answer.ReadingDays.Members : answer.pDayVChMember;
    return MomentReadingsOf(slot ? members.at(*slot) : days);
}

/// A virtual channel's own records hold volumes of the hour, not counters.
FlowLimit LimitOfHours800(const ReportSource& source)
{
    return IsVirtualChannel(source.Channel()) ? FlowLimit{.ChecksVolumes = false}
                                              : FlowLimitOf(source.Answer);
}

/// A copy of `answer` with its records stamped as their neighbours timed, where it has such records.
std::optional<sAnswer> RetimedCopyOf(const sAnswer& answer)
{
    if (!HasHoursStampedAsTheirNeighbours(answer))
        return std::nullopt;
    sAnswer copy = answer;
    TimeHoursStampedAsTheirNeighbours(copy);
    return copy;
}

} // namespace

Judgement::Judgement(const ReportSource& source, JudgeKey key)
    : retimed_(RetimedCopyOf(source.Answer)),
      answer_(retimed_ ? *retimed_ : source.Answer), source_{source.Request, answer_, source.Options},
      counters_(FlowLimitOf(answer_).Counters),
      hours800_(key, answer_.pHour800Arch, LimitOfHours800(source_),
                IsVirtualChannel(source.Channel()) ? std::vector<MomentReading>{}
                                                   : DayReadingsOf(answer_, std::nullopt)),
      hours400_(key, answer_.pHour400Arch, FlowLimitOf(answer_)), requested_(source_, key)
{
    for (std::size_t slot = 0; slot < answer_.pHourVChMember.size(); ++slot)
        members_.emplace_back(key, answer_.pHourVChMember[slot], LimitOf(slot), DayReadingsOf(answer_, slot));
}

CounterRange Judgement::CountersOf(std::optional<std::size_t> slot) const
{
    return slot ? LimitOf(slot).Counters : CounterRange::Unbounded();
}

FlowLimit Judgement::LimitOf(std::optional<std::size_t> slot) const
{
    return slot ? FlowLimitOf(answer_, BlockOf(answer_, *slot)) : FlowLimit{.ChecksVolumes = false};
}

} // namespace tamiq
