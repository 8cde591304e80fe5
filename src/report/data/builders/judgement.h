#pragma once

#include "report/data/requests/requested_hours.h"

#include <deque>

// What a report's records are judged to be, once for the report: the time of each hour's record, which hourly
// reading a bill may take, of a transducer, of each member of a virtual channel and of the channel, where
// each counter wraps, and the hours that came by request. Every builder reads the records through it; none
// judges a record of its own.
namespace tamiq {

class Judgement {
public:
    /// `source` has to outlast it. The key is the run's: see `JudgeReport`.
    Judgement(const ReportSource& source, JudgeKey key);
    Judgement(const Judgement&) = delete;
    Judgement& operator=(const Judgement&) = delete;

    /// What the builders read: the run's request and options, and what the recorder answered with each hour's
    /// record at the time that it closes, where the recorder stamped it with its neighbour's
    /// (`TimeHoursStampedAsTheirNeighbours`, on a copy of the answer that only such records cost).
    const ReportSource& Source() const { return source_; }

    /// Of `pHour800Arch`: a transducer's counters bounded by its block, or a virtual channel's volumes of the
    /// hour, which no counter's bound fits.
    const HourJudge<sHour800Arch>& Hours800() const { return hours800_; }
    const HourJudge<sHour400Arch>& Hours400() const { return hours400_; }
    /// Of `pHourVChMember`, by slot, each bounded by its member's block.
    const std::deque<HourJudge<sHour800Arch>>& Members() const { return members_; }
    const HourJudge<sHour800Arch>& Member(std::size_t slot) const { return members_.at(slot); }
    /// The hours that came by request, laid out as the ring's are, and judged when first asked for.
    const RequestedHours& Requested() const { return requested_; }

    /// Where the transducer's counters start again from 0.
    const CounterRange& Counters() const { return counters_; }
    /// Where a member's counters start again from 0; the channel's own records (no slot) keep volumes that
    /// no counter's range bounds.
    CounterRange CountersOf(std::optional<std::size_t> slot) const;
    /// The same of a member's block, which its records' judge bounds them by.
    FlowLimit LimitOf(std::optional<std::size_t> slot) const;

private:
    const std::optional<sAnswer> retimed_;
    const sAnswer& answer_;
    const ReportSource source_;
    CounterRange counters_;
    HourJudge<sHour800Arch> hours800_;
    HourJudge<sHour400Arch> hours400_;
    // A deque, since the steps of an archive refer to themselves and cannot move.
    std::deque<HourJudge<sHour800Arch>> members_;
    RequestedHours requested_;
};

} // namespace tamiq
