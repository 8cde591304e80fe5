#include "report/data/builders/daily_rows.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/hourly_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/days/contract_in_force.h"
#include "report/data/days/kept_hours.h"

#include <functional>

// The reports of a virtual channel. A member's slot is its position among the members.
namespace tamiq {
namespace {

const PPDataBlock& BlockOf(const sAnswer& answer, std::size_t slot)
{
    static const PPDataBlock unknown;
    return slot < answer.MemberPPDataBlocks.size() ? answer.MemberPPDataBlocks[slot] : unknown;
}

std::vector<MemberTotals> MembersOf(const ReportSource& source)
{
    const ChannelFormula formula = source.Answer.Common800.FormulaOf(source.Channel());
    std::vector<MemberTotals> members;
    for (const int transducer : formula.Members()) {
        const std::size_t slot = members.size();
        members.push_back({{},
                           transducer,
                           formula.Subtracts(transducer),
                           BlockOf(source.Answer, slot).KnownFactoryNumber()});
    }
    return members;
}

class ChannelSet {
public:
    /// `judged` has to outlast it.
    ChannelSet(const ReportSource& source, const Judgement& judged, SetBuilder set)
        : answer_(source.Answer), judged_(judged), judge_(judged.Hours800()), set_(std::move(set))
    {
        Totals().Members = MembersOf(source);
        for (std::size_t slot = 0; slot < Totals().Members.size(); ++slot)
            memberSteps_.emplace_back(judged.Member(slot));
    }

    s800ReportItog& Totals() { return set_.Totals(); }

    /// Counts a day of `pDay800Arch` that `opens` then, for the channel and for every member, but for its
    /// losses. The members' minutes are billed by the contracts of the day's `hours` where it lists them,
    /// else at the one in force at the day's end.
    void CountDay(int index, DateTime opens, std::span<const int> hours)
    {
        const sDay800Arch& channel = answer_.pDay800Arch[index];
        Grow(Totals().VnuItog, channel.Q);
        Totals().TimeOnItog += channel.Ton;
        for (std::size_t slot = 0; MemberTotals & member : Totals().Members) {
            const FlowAt flowAt = FlowOf(slot, TimeToHours(channel.Tnar));
            const DayBill bill =
                BillHours(memberSteps_[slot], hours, opens, flowAt, flowAt(TimeToHours(channel.Tnar)));
            CountMemberDay(member,
                           JudgedFiguresOf(channel, answer_.pDayVChMember[slot].at(index),
                                           FlowLimitOf(answer_, BlockOf(answer_, slot))),
                           bill);
            ++slot;
        }
    }

    /// Adds a row for a day whose record the ring lost, or whose record is none, and counts it: the channel's
    /// and every member's figures are cut from their hours, which bill each member's minutes.
    void AddCutDay(DayBounds bounds, HourRun run, DateTime opens)
    {
        const sDayHoursSum channel = SumOfCutDay(run);
        const double runtime = RuntimeAtEnd(judge_, run);
        std::vector<std::pair<DayFigures, DayBill>> members;
        for (std::size_t slot = 0; slot < Totals().Members.size(); ++slot) {
            const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
            DayBill bill = BillHours(judge, run, opens, FlowOf(slot, runtime));
            members.emplace_back(FiguresOf(SumHours800ForDay(judge, bill, run, {})), std::move(bill));
        }

        sDay800ReportCD row{.DateBegin = bounds.Begin,
                            .ReportDate = bounds.End,
                            .Qnorm = Low32(channel.VnormDelta),
                            .TimeRuntime = runtime,
                            .TimeOn = channel.RunHours()};
        set_.TakeFlags(row, channel.FlagA, channel.FlagB);
        AddRow(std::move(row), [&](std::size_t slot) { return members[slot].first.Qnorm; });
        Grow(Totals().VnuItog, channel.VnormDelta);
        Totals().TimeOnItog += channel.RunHours();
        for (std::size_t slot = 0; MemberTotals & member : Totals().Members) {
            const auto& [day, bill] = members[slot++];
            CountMemberDay(member, day, bill);
        }
    }

    /// Bills every member НС0 by its contract at `runtime` for the seconds of the day that had come.
    void CountMissingDay(double runtime, int seconds)
    {
        for (std::size_t slot = 0; MemberTotals & member : Totals().Members) {
            const std::int32_t volume = ContractFlow(ContractOf(slot++, runtime).Flow).OverSeconds(seconds);
            Grow(member.Tns0Itog, seconds / kSecondsPerMinute);
            GrowIfKnown(member.Vns0Itog, volume);
            GrowIfKnown(member.VnsItog, member.Vns0Itog == kNotAvailable ? kNotAvailable : volume);
            GrowIfKnown(member.VitogItog, member.VnsItog == kNotAvailable ? kNotAvailable : volume);
        }
    }

    /// For every row of a daily report, with data or without. Losses that are not available leave the
    /// overall total without them.
    void CountLosses()
    {
        for (MemberTotals& member : Totals().Members) {
            const std::int64_t losses = LossesOf(member);
            GrowIfKnown(member.VitogItog, Known(losses));
            member.VptpItog = member.VptpItog == kNotAvailable || losses == kNotAvailable
                                  ? kNotAvailable
                                  : member.VptpItog + losses;
        }
    }

    /// For the one day of an hourly set, where losses of all ones are not available.
    void TakeLosses()
    {
        for (MemberTotals& member : Totals().Members) {
            member.VptpItog = Low32(LossesOf(member));
            GrowIfKnown(member.VitogItog, Known(member.VptpItog));
        }
    }

    /// Counts a day that is cut from the hours and opens at `opens`. Its members' overall totals leave their
    /// losses out.
    void CountHours(HourRun run, DateTime opens, const sDayHoursSum& sum)
    {
        Totals().VnuItog = Low32(sum.VnormDelta);
        Totals().TimeOnItog = sum.RunHours();
        const double runtime = RuntimeAtEnd(judge_, run);
        for (std::size_t slot = 0; MemberTotals & member : Totals().Members) {
            const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
            int ns1Seconds = 0;
            for (int index = run.FirstIndex; index <= run.LastIndex; ++index) {
                // A record that is no reading for its counters still books its hour.
                if (!judge.IsRecord(index) || IsFaultOfMember(slot, index))
                    continue;
                const Bookings booked = judge.BookingsOf(index);
                if (judge.IsReading(index))
                    Grow(member.VnuItog, VolumeWithinDay(judge, index, run, VolumeOfMember(slot, index)));
                Grow(member.Vns2Itog, static_cast<std::int64_t>(booked.Ns2Volume.value_or(0)));
                ns1Seconds += booked.Ns1Seconds.value_or(0);
            }
            if (const std::optional<CarriedStep> carried = CarriedFrom(judge, run))
                Grow(member.VnuItog, carried->Part.Volume);
            const DayBill bill = BillHours(judge, run, opens, FlowOf(slot, runtime));
            // The hours wholly without power, which have no record, are as much its downtime as the others.
            const int downSeconds = SumTimesAndFlags800(judge, run).DownSeconds;
            member.Tns0Itog = RoundedMinutes(downSeconds);
            member.Tns1Itog = RoundedMinutes(ns1Seconds);
            member.Vns0Itog = bill.Downtime.OverSeconds(downSeconds);
            member.Vns1Itog = bill.Ns1.OverWholeMinutesOf(ns1Seconds);
            member.VptpItog = ContractOf(slot++, runtime).Losses;
            for (const std::int32_t volume : {member.Vns0Itog, member.Vns1Itog, member.Vns2Itog})
                GrowIfKnown(member.VnsItog, volume);
            member.VitogItog = Low32(member.VnuItog + Known(member.VnsItog));
        }
    }

    /// The channel's record sums its members' volumes of the hour, from the record before it. Where a
    /// member's entry of either is no record, or its counters moved as nothing explains, they are taken again
    /// as each member's own hours give them.
    std::int64_t ChannelVolumeOf(int index)
    {
        if (HoldsMembersSteps(index))
            return static_cast<std::int32_t>(answer_.pHour800Arch[index].Vru);
        std::int64_t volume = 0;
        for (std::size_t slot = 0; const MemberTotals& member : Totals().Members) {
            const std::int64_t gained = VolumeOfMember(slot++, index);
            volume += member.Subtracted ? -gained : gained;
        }
        return volume;
    }

    void AddDayRow(DayBounds bounds, int index)
    {
        const sDay800Arch& day = answer_.pDay800Arch[index];
        sDay800ReportCD row{.DateBegin = bounds.Begin,
                            .ReportDate = bounds.End,
                            .Qnorm = Low32(day.Q),
                            .TimeRuntime = TimeToHours(day.Tnar),
                            .TimeOn = day.Ton};
        set_.TakeFlags(row, FieldBounds::Marks(day.FlagA), FieldBounds::Marks(day.FlagB));
        AddRow(std::move(row), [&](std::size_t slot) { return answer_.pDayVChMember[slot].at(index).Q; });
    }

    void AddMissingDayRow(DayBounds bounds)
    {
        sDay800ReportCD row = RowWithoutData(bounds);
        row.HC = "0";
        row.TimeRuntime = row.Qnorm = kNotAvailable;
        AddRow(std::move(row), [](std::size_t) { return kNotAvailable; });
    }

    /// What of the step from the record `before` to the one at `index` lies before an edge of the day at
    /// `dayIndex`, its start or its end, as the recorder's records of the day give it: the channel's run time
    /// and each member's volume.
    struct EdgeParts {
        int Seconds = 0;
        std::vector<std::int64_t> Volumes; ///< by slot
    };
    /// Nothing where a member's step is not the channel's, or a reading lies outside the step.
    std::optional<EdgeParts> PartsBefore(int before, int index, int dayIndex, bool atEnd) const
    {
        const auto edgeOf = [this, atEnd](const sDay800Arch& record, const CounterRange& range) {
            const DayFigures day = FiguresOf(record);
            const s800ReportItog& totals = set_.Totals();
            return atEnd ? AtEnd(day, totals.EndDateTime) : AtStart(day, range, totals.StartDateTime);
        };
        const EdgeReadings edge = edgeOf(answer_.pDay800Arch[dayIndex], CounterRange::Unbounded());
        const int counted = edge.RunSeconds - judge_.Hours()[before].Tnar.TotalSeconds();
        if (counted < 0 || counted > judge_.Between(before, index).Seconds)
            return std::nullopt;
        EdgeParts parts{.Seconds = RunSecondsUpTo(judge_.Hours()[before], edge)};
        for (std::size_t slot = 0; slot < memberSteps_.size(); ++slot) {
            const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
            if (!judge.IsReading(index) || judge.Valid().Before(index) != before ||
                IsFaultOfMember(slot, index))
                return std::nullopt;
            const CounterRange range = judged_.CountersOf(slot);
            const std::optional<HourStep> part =
                PartUpTo(judge.Hours()[before], judge.Between(before, index),
                         edgeOf(answer_.pDayVChMember[slot].at(dayIndex), range), range);
            if (!part)
                return std::nullopt;
            parts.Volumes.push_back(part->Volume);
        }
        return parts;
    }

    /// A member's record of the day at `dayIndex`, under the channel's calendar of it.
    sDay800Arch MemberDay(std::size_t slot, int dayIndex) const
    {
        return {static_cast<const sDayCalEntry&>(answer_.pDay800Arch.at(dayIndex)),
                static_cast<const sDayPPEntry&>(answer_.pDayVChMember[slot].at(dayIndex))};
    }

    /// What a member's valid records measured from the one stamped at the day's opening up to the one at
    /// `last`; nothing where none is stamped there.
    static std::optional<HourStep> MeasuredSince(const HourJudge<sHour800Arch>& judge, DateTime opens,
                                                 int last)
    {
        HourStep measured;
        for (int index = last;;) {
            const DateTime time = *ToDateTime(judge.Hours()[index].Stamp);
            const std::optional<int> before = judge.Valid().Before(index);
            if (time == opens)
                return measured;
            if (time < opens || !before)
                return std::nullopt;
            const HourStep step = judge.Between(*before, index);
            measured.Volume += step.Volume;
            measured.WorkingVolume += step.WorkingVolume;
            index = *before;
        }
    }

    /// By slot: the part of a member's step that a day's row takes at an edge of the day, where the
    /// channel's own step does not cross it.
    using MemberParts = std::vector<std::optional<std::int64_t>>;

    /// Where a member's step into the channel's record at `index` began before the day that `opens`, what of
    /// it lies within the day; and where that record `closes` the day and the member's entry of it is no
    /// record, the part of the member's next step that lies before the day's end. The member's records of the
    /// day at `dayIndex`, where the recorder closed it, tell the parts, else run time shares them. Empty
    /// where no member's step crosses an edge.
    MemberParts MemberPartsAtEdges(int index, DateTime opens, std::optional<DateTime> closes,
                                   std::optional<int> dayIndex = std::nullopt) const
    {
        const std::optional<int> channelBefore = judge_.Valid().Before(index);
        if ((channelBefore && SplitAt(judge_, *channelBefore, index, opens)) ||
            (closes && ToDateTime(judge_.Hours()[index].Stamp) != *closes))
            return {};
        MemberParts parts(memberSteps_.size());
        bool any = false;
        for (std::size_t slot = 0; slot < memberSteps_.size(); ++slot) {
            const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
            const CounterRange range = judged_.CountersOf(slot);
            const std::vector<sDay800Arch>& days = answer_.pDayVChMember[slot];
            const std::optional<DayFigures> day = dayIndex && *dayIndex < std::ssize(days)
                                                      ? std::optional(FiguresOf(days[*dayIndex]))
                                                      : std::nullopt;
            const std::optional<int> before = judge.Valid().Before(index);
            const std::optional<int> next = judge.Valid().After(index);
            if (!before) {
                // The recorder's first record gained what its member counted since the day opened.
                const std::optional<HourStep> first =
                    day && judge.IsReading(index)
                        ? StepOfHour(answer_, judge, index, {}, AtStart(*day, range, opens))
                        : std::nullopt;
                if (first)
                    parts[slot] = first->Volume;
            } else if (judge.IsReading(index)) {
                const std::optional<StepSplit> split = SplitAt(judge, *before, index, opens);
                if (!split)
                    continue;
                const std::optional<HourStep> earlier =
                    day ? PartUpTo(judge.Hours()[*before], judge.Between(*before, index),
                                   AtStart(*day, range, opens), range)
                        : std::nullopt;
                const std::int64_t whole = VolumeOfMember(slot, index);
                parts[slot] = whole - (earlier ? std::int64_t{earlier->Volume} : split->EarlierPart(whole));
            } else if (const std::optional<StepSplit> split =
                           closes && next ? SplitAt(judge, *before, *next, *closes) : std::nullopt) {
                const HourStep whole = judge.Between(*before, *next);
                const std::optional<HourStep> part =
                    day ? ClosingPart(judge.Hours()[*before], whole, *day, *closes,
                                      MeasuredSince(judge, opens, *before), range,
                                      ReadingsAtCloseOf(MemberDay(slot, *dayIndex), judge))
                        : std::nullopt;
                parts[slot] = (part ? *part : split->Earlier(whole)).Volume;
            }
            any |= parts[slot].has_value();
        }
        return any ? parts : MemberParts{};
    }

    /// A member's volume of the hour at `index` within the day of `run`: nothing where its entry is no
    /// record, for the next one carries it, unless `parts` hold its part.
    std::int64_t MemberVolumeOfRow(std::size_t slot, int index, HourRun run, const MemberParts& parts) const
    {
        if (!parts.empty() && parts[slot])
            return *parts[slot];
        const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
        return judge.IsReading(index) ? VolumeWithinDay(judge, index, run, VolumeOfMember(slot, index))
                                      : kNotAvailable;
    }

    /// The channel's volume of the hour at `index` within the day of `run`: its members' where `parts` hold
    /// any.
    std::int64_t ChannelVolumeOfRow(int index, HourRun run, const MemberParts& parts)
    {
        if (parts.empty())
            return VolumeWithinDay(judge_, index, run, ChannelVolumeOf(index));
        std::vector<std::int64_t> volumes;
        for (std::size_t slot = 0; slot < memberSteps_.size(); ++slot)
            volumes.push_back(Known(MemberVolumeOfRow(slot, index, run, parts)));
        return SignedSum(volumes);
    }

    /// Of a day cut from the hours of `run`.
    MemberParts MemberPartsOfRun(int index, HourRun run) const
    {
        return MemberPartsAtEdges(index, run.Opens,
                                  index == run.LastIndex ? std::optional(run.Closes()) : std::nullopt);
    }

    /// The channel's figures of a day cut from the hours of `run`: where a member's step crosses an edge of
    /// the day, the channel's volume of that hour is its members' parts within the day, as its rows show.
    sDayHoursSum SumOfCutDay(HourRun run)
    {
        return SumHoursTotalForDay(judge_, run, [&](int index) {
            const MemberParts parts = index >= run.FirstIndex && index <= run.LastIndex
                                          ? MemberPartsOfRun(index, run)
                                          : MemberParts{};
            return parts.empty() ? ChannelVolumeOf(index) : ChannelVolumeOfRow(index, run, parts);
        });
    }

    std::int64_t SignedSum(const std::vector<std::int64_t>& volumes)
    {
        std::int64_t sum = 0;
        for (std::size_t slot = 0; slot < volumes.size(); ++slot)
            sum += Totals().Members[slot].Subtracted ? -volumes[slot] : volumes[slot];
        return sum;
    }

    /// The row of the valid record at `index`; gives the run time that it shows, in seconds. A step that
    /// began the day before shows the part of it that the day of `run` takes, or what is not `earlier` in it.
    /// The recorder's first record ran from the `opening` of its day where the recorder closed that day;
    /// elsewhere nothing tells what its hour gained.
    int AddHourRow(int index, bool countsFlagB13, HourRun run, const std::optional<EdgeParts>& earlier,
                   const MemberParts& atEdges, const std::optional<EdgeReadings>& opening = std::nullopt)
    {
        const sHour800Arch& hour = answer_.pHour800Arch[index];
        sDay800ReportCD row = HourRow(hour.Stamp, hour.Tnar);
        const auto [flagA, flagB] = FlagsOfMembers(index);
        set_.TakeFlags(row, flagA, flagB);
        if (countsFlagB13)
            set_.CountFlagB13(row, flagB);
        std::optional<HourStep> step = StepOfHour(answer_, judge_, index, earlier ? HourRun{} : run, opening);
        if (step && earlier)
            step->Seconds -= earlier->Seconds;
        row.TimeOn = step ? SecondsToHours(step->Seconds) : kNotAvailable;
        if ((step && step->Fault) || HasFaultOfAMember(index))
            MarkDowntime(row);
        const int seconds = step ? step->Seconds : 0;
        AddHoursWithoutRecords(
            HoursBeforeRecord(judge_, index, run.Opens, seconds, std::max(kSecondsPerHour - seconds, 0)),
            judge_.Valid().Before(index));
        std::vector<std::int64_t> later;
        for (std::size_t slot = 0; earlier && slot < memberSteps_.size(); ++slot)
            later.push_back(VolumeOfMember(slot, index) - earlier->Volumes[slot]);
        const bool unknown = !step && !HourRingHasWrapped(answer_);
        row.QnormUnknown = unknown;
        row.Qnorm = Low32(unknown   ? kNotAvailable
                          : earlier ? SignedSum(later)
                                    : ChannelVolumeOfRow(index, run, atEdges));
        AddRow(std::move(row), [&](std::size_t slot) {
            return unknown   ? kNotAvailable
                   : earlier ? later[slot]
                             : MemberVolumeOfRow(slot, index, run, atEdges);
        });
        return std::max(seconds, 0);
    }

    /// The rows of hours without a record, in which the counters stood at the record at `standing`. Its
    /// members bill them as downtime.
    /// Before the oldest record, `standing` is none and nothing tells the run-time counter's reading.
    void AddHoursWithoutRecords(const std::vector<HourWithoutRecord>& hours, std::optional<int> standing)
    {
        for (const HourWithoutRecord& hour : hours) {
            sDay800ReportCD row =
                HourRow(StampAt(hour.End), standing ? answer_.pHour800Arch[*standing].Tnar : RunTime{});
            if (!standing)
                row.TimeRuntime = kNotAvailable;
            set_.TakeFlags(row, 0, 0);
            MarkDowntime(row);
            row.TimeOn = 0;
            AddRow(std::move(row), [](std::size_t) { return 0; });
        }
    }

    /// The rows of the hours without a record after the last valid one of `run`.
    void AddHoursAfter(HourRun run)
    {
        if (const std::vector<HourWithoutRecord> hours = HoursAfterRun(judge_, run); !hours.empty())
            AddHoursWithoutRecords(hours, *LastValidOf(judge_, run));
    }

    /// The rows of the day at `dayIndex`, which the recorder closed, from the hours at `places`. The lost
    /// record of its last hour has a row where the next record carries a part of the day. The records of the
    /// day tell the parts of the steps across its edges, and the hours after its last record are billed as
    /// far as they had come by `until`.
    void AddHourRows(const std::vector<std::optional<int>>& places, int dayIndex, DateTime until)
    {
        const DateTime opens = Totals().StartDateTime;
        const DateTime closes = Totals().EndDateTime;
        // The channel's record of the day gives the run time that it opened with; its members' give their
        // readings.
        const EdgeReadings opening{
            .RunSeconds = AtStart(FiguresOf(answer_.pDay800Arch[dayIndex]), CounterRange::Unbounded(), opens)
                              .RunSeconds,
            .Time = opens};
        std::vector<RecordRow> records;
        const std::vector<int> kept = WalkHoursOfDay(
            judge_, places, CarriedPastPlaces(judge_, places, closes),
            {.Valid =
                 [&](int index, std::size_t place) {
                     const std::optional<int> before = judge_.Valid().Before(index);
                     const bool crosses = before && SplitAt(judge_, *before, index, opens);
                     const int seconds = AddHourRow(
                         index, false, {.Opens = opens},
                         crosses ? PartsBefore(*before, index, dayIndex, false) : std::nullopt,
                         MemberPartsAtEdges(index, opens,
                                            place + 1 == places.size() ? std::optional(closes) : std::nullopt,
                                            dayIndex),
                         opening);
                     records.push_back({set_.Rows().size() - 1, index, seconds});
                 },
             .Lost = [this] { set_.SkipRow(); },
             .Closing =
                 [&](const ClosingHour& closing) {
                     AddClosingRow({.LastIndex = closing.LastValid, .Opens = closes - std::chrono::days(1)},
                                   closing.Carried,
                                   PartsBefore(closing.LastValid, closing.Carried.Index, dayIndex, true));
                 }});
        if (!kept.empty())
            AddHoursAfter(RunOfKept(kept, opens, until));
        GiveRestsOfDay(dayIndex, records);
    }

    /// The row of a valid record of the channel.
    struct RecordRow {
        std::size_t Row = 0;
        int Index = 0;
        int Seconds = 0; ///< of run time, as its row shows them
    };

    /// The members' records of a day that the recorder closed hold what each measured. The hours of a
    /// member's counter faults take what of its day's volume its other rows did not show, shared by the
    /// channel's run time in them, so that its rows add up to its totals; a row then bills no downtime for
    /// it. Where a row cannot tell what the member measured, or they showed more than its day, its hours of
    /// faults are hours without a record.
    void GiveRestsOfDay(int dayIndex, const std::vector<RecordRow>& records)
    {
        std::vector<sDay800ReportCD>& rows = set_.Rows();
        std::vector<int> faults(records.size());
        for (std::size_t slot = 0; slot < memberSteps_.size(); ++slot) {
            std::vector<std::size_t> untold;
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (IsFaultOfMember(slot, records[i].Index)) {
                    untold.push_back(i);
                    ++faults[i];
                }
            }
            const std::vector<sDay800Arch>& days = answer_.pDayVChMember[slot];
            if (untold.empty() || dayIndex >= std::ssize(days))
                continue;
            const MemberTotals& member = Totals().Members[slot];
            const std::size_t column = TransducerIndex(member.Transducer);
            std::int64_t shown = 0;
            for (const sDay800ReportCD& row : rows)
                shown += Known(row.PPQnu[column]);
            std::vector<int> seconds;
            for (const std::size_t i : untold) {
                shown -= Known(rows[records[i].Row].PPQnu[column]);
                seconds.push_back(records[i].Seconds);
            }
            const std::int64_t rest = std::int64_t{FiguresOf(days[dayIndex]).Qnorm} - shown;
            const auto shares = rest < 0 || std::ranges::any_of(rows, &sDay800ReportCD::QnormUnknown)
                                    ? std::nullopt
                                    : SharedByRunTime(rest, seconds);
            if (!shares)
                continue;
            for (std::size_t k = 0; k < untold.size(); ++k) {
                sDay800ReportCD& row = rows[records[untold[k]].Row];
                const std::int64_t share = (*shares)[k];
                const std::int64_t gained = share - Known(row.PPQnu[column]);
                row.PPQnu[column] = Low32(share);
                row.Qnorm = Low32(Known(row.Qnorm) + (member.Subtracted ? -gained : gained));
                --faults[untold[k]];
            }
        }
        // A row whose every member's fault took its share books what its members' flags do.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::optional<HourStep> step = judge_.To(records[i].Index);
            if (!HasFaultOfAMember(records[i].Index) || faults[i] > 0 || (step && step->Fault))
                continue;
            const auto [flagA, flagB] = FlagsOfMembers(records[i].Index);
            set_.TakeFlags(rows[records[i].Row], flagA, flagB);
        }
    }

    /// Where the last record of the day of `run` is lost, a row at the day's end shows the part of the next
    /// step that the day takes, `carried` for the channel and for each member, or the `parts` that its
    /// records give.
    void AddClosingRow(HourRun run, CarriedStep carried, const std::optional<EdgeParts>& parts = std::nullopt)
    {
        if (parts)
            carried.Part.Seconds = parts->Seconds;
        const sHour800Arch closing = ClosingRecord(judge_, run, carried, CounterRange::Unbounded());
        sDay800ReportCD row = HourRow(closing.Stamp, closing.Tnar);
        set_.TakeFlags(row, 0, 0);
        row.TimeOn = SecondsToHours(carried.Part.Seconds);
        row.Qnorm = Low32(parts ? SignedSum(parts->Volumes)
                                : carried.Split.EarlierPart(ChannelVolumeOf(carried.Index)));
        AddRow(std::move(row), [&](std::size_t slot) -> std::int64_t {
            if (parts)
                return parts->Volumes[slot];
            const std::optional<CarriedStep> part = CarriedFrom(memberSteps_[slot].get(), run);
            return part ? part->Part.Volume : 0;
        });
    }

    /// Only the measured volume can be subtracted: a difference has no other totals.
    ReportSet Close(RunTime end)
    {
        s800ReportItog& totals = Totals();
        bool isBillable = true;
        bool lossesAreKnown = true;
        for (const MemberTotals& member : totals.Members) {
            isBillable &= !member.Subtracted && member.VnsItog != kNotAvailable;
            lossesAreKnown &= member.VptpItog != kNotAvailable;
            Grow(totals.VnsItog, member.VnsItog);
            Grow(totals.Vns2Itog, member.Vns2Itog);
            totals.VptpItog += member.VptpItog;
        }
        totals.VitogItog = Low32(totals.VptpItog + totals.VnuItog + totals.VnsItog);
        if (!isBillable)
            totals.VnsItog = totals.Vns2Itog = kNotAvailable;
        if (!isBillable || !lossesAreKnown)
            totals.VptpItog = totals.VitogItog = kNotAvailable;
        return set_.Close(ComputePinNumberHours(answer_, 0, totals.VnuItog, totals.VitogItog, end.Hours));
    }

    /// A day cut from the hours of `run`, which opens at `opens`: a row for each valid record. At the
    /// recorder's hour, its members bill their losses as for a day that it closed.
    ReportSet CloseCutDay(HourRun run, DateTime opens, bool atRecordersHour = false)
    {
        WalkHoursOfDay(judge_, PlacesOf(run), CarriedFrom(judge_, run),
                       {.Valid =
                            [&](int index, std::size_t) {
                                AddHourRow(index, true, run, std::nullopt, MemberPartsOfRun(index, run));
                            },
                        .Closing = [&](const ClosingHour& closing) { AddClosingRow(run, closing.Carried); }});
        AddHoursAfter(run);
        const sDayHoursSum sum = SumOfCutDay(run);
        CountHours(run, opens, sum);
        if (atRecordersHour)
            TakeLosses();
        return CloseHours(sum.RuntimeRawEnd);
    }

    /// The times of abnormal situations belong to the members alone.
    ReportSet CloseHours(RunTime end)
    {
        Totals().TnsItog = Totals().Tns0Itog = Totals().Tns1Itog = kNotAvailable;
        return Close(end);
    }

    /// A day without records, whose members bill it as downtime, each at its contract in force at the run
    /// time at which the recorder `stood`, as far as it had come by `until`.
    ReportSet CloseWithoutData(StandingRunTime<sHour800Arch>& stood, DateTime until)
    {
        s800ReportItog& totals = Totals();
        CountMissingDay(stood.At(totals.StartDateTime), PassedOfDay(totals.StartDateTime, until));
        bool isBillable = true;
        for (const MemberTotals& member : totals.Members) {
            isBillable &= !member.Subtracted && member.VnsItog != kNotAvailable;
            Grow(totals.VnsItog, member.VnsItog);
        }
        totals.VitogItog = totals.VnsItog = isBillable ? totals.VnsItog : kNotAvailable;
        return set_.CloseWithoutData();
    }

    /// A day that the recorder stood through without power, between two records: each of its hours is one
    /// without a record, at the readings of the record `stood`, and its members bill it as downtime, each at
    /// its contract in force then.
    ReportSet CloseStoodDay(int stood)
    {
        const s800ReportItog& totals = Totals();
        const auto seconds = static_cast<int>((totals.EndDateTime - totals.StartDateTime).count());
        AddHoursWithoutRecords(HoursWithoutRecords(totals.StartDateTime, totals.EndDateTime, seconds), stood);
        const RunTime standing = StoodReadings(judge_, stood).Tnar;
        CountMissingDay(TimeToHours(standing), seconds);
        return CloseHours(standing);
    }

private:
    /// Its minutes are billed by `bill`, and its losses are counted apart.
    /// A field that is no reading adds to no total, while the others still count.
    static void CountMemberDay(MemberTotals& member, const DayFigures& day, const DayBill& bill)
    {
        const auto over = [](const HourlyBill& contracts, int minutes) -> std::optional<std::int32_t> {
            return minutes == kNotAvailable ? std::nullopt : std::optional(contracts.OverMinutes(minutes));
        };
        const std::optional<std::int32_t> vns0 = over(bill.Downtime, day.Tns0);
        const std::optional<std::int32_t> vns1 = over(bill.Ns1, day.Tns1);
        const std::int64_t vns = day.NsOfParts
                                     ? Known(vns0.value_or(0)) + Known(vns1.value_or(0)) + Known(day.Vns2)
                                     : std::int64_t{day.Vns};
        Grow(member.VnuItog, day.Qnorm);
        Grow(member.Tns0Itog, Known(day.Tns0));
        Grow(member.Tns1Itog, Known(day.Tns1));
        Grow(member.Vns2Itog, Known(day.Vns2));
        GrowIfKnown(member.VnsItog, vns);
        if (vns0)
            GrowIfKnown(member.Vns0Itog, *vns0);
        if (vns1)
            GrowIfKnown(member.Vns1Itog, *vns1);
        // A volume that the recorder could not tell adds what is known of its parts, as in a transducer's own
        // report.
        GrowIfKnown(member.VitogItog, day.Qnorm + KnownNsVolume(vns, vns0.value_or(kNotAvailable),
                                                                vns1.value_or(kNotAvailable), day.Vns2));
    }

    template <typename VolumeOfSlot>
    void AddRow(sDay800ReportCD row, VolumeOfSlot volumeOf)
    {
        row.PPQnu.fill(kNotAvailable);
        for (std::size_t slot = 0; const MemberTotals& member : Totals().Members)
            row.PPQnu[TransducerIndex(member.Transducer)] = Low32(volumeOf(slot++));
        set_.AddRow(std::move(row));
    }

    ContractValues ContractOf(std::size_t slot, double runtime)
    {
        return GetChannelConstantsAtTime(answer_.Common800, answer_.pConstArch32PP[slot],
                                         Totals().Members[slot].Transducer, runtime);
    }

    /// For the hours of a day that ends at `dayEnd`.
    FlowAt FlowOf(std::size_t slot, double dayEnd)
    {
        return [this, slot, dayEnd](double runtime) {
            return ContractFlow(GetChannelConstantsOfHour(answer_.Common800, answer_.pConstArch32PP[slot],
                                                          Totals().Members[slot].Transducer, runtime, dayEnd)
                                    .Flow);
        };
    }

    std::int64_t LossesOf(const MemberTotals& member) const
    {
        return SetLosses(answer_.Common800.DailyLosses[TransducerIndex(member.Transducer)]);
    }

    /// The member's counters, or the run time that its records share with the channel's, moved in a way
    /// that no wrap explains: its hour is one without a record.
    bool IsFaultOfMember(std::size_t slot, int index) const
    {
        const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
        const std::optional<HourStep> step = judge.IsReading(index) ? judge.To(index) : std::nullopt;
        return step && step->Fault;
    }

    bool HasFaultOfAMember(int index) const
    {
        for (std::size_t slot = 0; slot < memberSteps_.size(); ++slot) {
            if (IsFaultOfMember(slot, index))
                return true;
        }
        return false;
    }

    /// Taken across the member's records that are not valid; nothing where its entry is no record, or in an
    /// hour of a fault.
    std::uint32_t VolumeOfMember(std::size_t slot, int index) const
    {
        const HourJudge<sHour800Arch>& judge = memberSteps_[slot];
        const std::optional<HourStep> step =
            judge.IsReading(index) ? StepOfHour(answer_, judge, index) : std::nullopt;
        return step && !step->Fault ? step->Volume : 0;
    }

    /// Every member's entry of the hour and of the one before are records, and its counters moved between
    /// them as a transducer's may. The oldest record of a wrapped ring holds its hour by itself, whereas no
    /// record tells what the recorder's first one gained.
    bool HoldsMembersSteps(int index) const
    {
        for (std::size_t slot = 0; const HourJudge<sHour800Arch>& judge : memberSteps_) {
            if (!judge.IsReading(index) ||
                ((index > 0 || !HourRingHasWrapped(answer_)) && judge.Valid().Before(index) != index - 1) ||
                IsFaultOfMember(slot++, index))
                return false;
        }
        return true;
    }

    /// The channel's record holds its members' flags together, and an erased or torn entry's read all ones.
    std::pair<std::uint8_t, std::uint16_t> FlagsOfMembers(int index) const
    {
        std::pair<std::uint8_t, std::uint16_t> flags;
        for (const HourJudge<sHour800Arch>& judge : memberSteps_) {
            if (judge.IsRecord(index)) {
                const Bookings booked = judge.BookingsOf(index);
                flags.first |= booked.FlagA;
                flags.second |= booked.FlagB;
            }
        }
        return flags;
    }

    const sAnswer& answer_;
    const Judgement& judged_;
    const HourJudge<sHour800Arch>& judge_; ///< of the channel's records, which hold volumes of the hour
    /// Of the formula's members, by slot, each bounded by its member's block.
    std::vector<std::reference_wrapper<const HourJudge<sHour800Arch>>> memberSteps_;
    SetBuilder set_;
};

/// A day without records: one that the recorder stood through between two of the channel's records, or else
/// one that no reading bounds, whose members bill as much of it as had come by `until` at the contracts in
/// force at the run time at which the recorder `stood`.
ReportSet ChannelDayWithoutRecords(const ReportSource& source, const Judgement& judged, SetBuilder opened,
                                   StandingRunTime<sHour800Arch>& stood, DateTime until)
{
    const DateTime opens = opened.Totals().StartDateTime;
    const std::optional<int> standing =
        StoodThroughDay(judged.Hours800(), opens, opened.Totals().EndDateTime);
    if (!standing)
        return ChannelSet(source, judged, std::move(opened)).CloseWithoutData(stood, until);
    opened.ReplaceHead(BuildReportHead800VChStoodDay(source.Answer, source.Options, source.Channel(), judged,
                                                     ToCivil(opens).Hour, *standing));
    return ChannelSet(source, judged, std::move(opened)).CloseStoodDay(*standing);
}

} // namespace

BuiltReport PrepareDays800VChReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const std::vector<sDay800Arch>& records = source.Answer.pDay800Arch;
    KeptHours kept(source, judged.Hours800());
    const std::optional<RecordedPeriod> period = PeriodOfPages(source, kept.Judge(), judged.Members());
    if (!period)
        return {};
    const QStringList head = BuildReportHead800VCh(
        source.Answer, source.Options, source.Channel(), judged, period->FirstDay, period->LastDay,
        CutEndsOf(
            source, *period, [&]() -> const auto& { return judged.Hours800(); }));
    ChannelSet set(source, judged, SetBuilder::ForPeriod(source, period->StartHour, period->EndHour, head));

    const DateTime until = BillableUntil(source.Answer);
    int hour = period->StartHour;
    double runtime = FiguresOf(records[period->First]).RuntimeStart();
    RunTime end = records[period->Last].Tnar; // where no record of the period tells it, its hours do
    for (const auto& [day, found] : period->Days) {
        for (const int index : found) {
            const DateTime opens = AtHour(day, OpeningHour(records, index, &sDay800Arch::ContractHour));
            hour = records[index].ContractHour;
            // A record dated before the period bills the hours of the period that it holds.
            if (const std::optional<HourRun> run = kept.PeriodRunOf(index)) {
                runtime = RuntimeAtEnd(kept.Judge(), *run);
                set.AddCutDay(DayBounds::Recorded(day, hour), *run, run->Opens);
                set.CountLosses();
                continue;
            }
            runtime = TimeToHours(records[index].Tnar);
            set.AddDayRow(DayBounds::Recorded(day, hour), index);
            set.CountDay(index, opens, KeptHoursOf(source.Answer, records[index]));
            set.CountLosses();
        }
        const DayBounds bounds = DayBounds::Recorded(day, hour);
        const std::vector<HourRun> runs = found.empty() ? kept.RunsOf(day, hour) : std::vector<HourRun>{};
        for (const HourRun run : runs) {
            runtime = RuntimeAtEnd(kept.Judge(), run);
            if (period->OfHoursAlone)
                end = CountedRunTimeAt(kept.Judge(), run.LastIndex);
            set.AddCutDay(bounds, run, AtHour(day, hour));
            set.CountLosses();
        }
        if (const int seconds = bounds.PassedBy(until); found.empty() && runs.empty() && seconds > 0) {
            set.AddMissingDayRow(bounds);
            set.CountMissingDay(runtime, seconds);
            set.CountLosses();
        }
    }
    return {{set.Close(end)}};
}

bool ChannelDaysNeedHours(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const std::vector<MemberTotals> members = MembersOf(source);
    return PagedDaysNeedHours(
        source, judged,
        [&](int index) {
            // Where the ring holds the hours of a day whose member's record books a field that no meter
            // gives, or a volume that is no step of its counter, they bill the day.
            if (!HoldsSoundBookings(answer, source.Channel(), index))
                return true;
            const DayFigures channel = FiguresOf(answer.pDay800Arch[index]);
            for (std::size_t slot = 0; slot < members.size(); ++slot) {
                if (BooksOtherThanItsCountersStep(answer.pDayVChMember[slot], index))
                    return true;
                const auto flowAt = [&](double runtime) {
                    return GetChannelConstantsAtTime(answer.Common800, answer.pConstArch32PP[slot],
                                                     members[slot].Transducer, runtime)
                        .Flow;
                };
                if (HasTwoContracts(FiguresOf(answer.pDayVChMember[slot].at(index)), channel.RuntimeStart(),
                                    channel.RuntimeEnd(), flowAt))
                    return true;
            }
            return false;
        },
        [&](int index) {
            for (std::size_t slot = 0; slot < members.size(); ++slot) {
                if (DoubtsCounters(answer.pDayVChMember[slot], index))
                    return true;
            }
            return false;
        });
}

BuiltReport PrepareHours800VChReport(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    KeptHours kept(source, judged.Hours800());
    StandingRunTime stood(judged.Hours800());
    const DateTime until = BillableUntil(answer);
    const auto cut = [&](SetBuilder opened, HourRun run) {
        const DateTime opens = opened.Totals().StartDateTime;
        opened.ReplaceHead(BuildReportHead800VChUserHour(answer, KeptHours::AtHourOf(source.Options, opens),
                                                         source.Channel(), judged, run.FirstIndex,
                                                         ClosingIndex(run)));
        return ChannelSet(source, judged, std::move(opened)).CloseCutDay(run, opens, true);
    };
    return SetsOfStoredDays(
        source, kept.Judge(), judged.Members(),
        [&](RecordIndex day) {
            return BuildReportHead800VCh(answer, source.Options, source.Channel(), judged, day, day);
        },
        [&](SetBuilder opened, int index) {
            // A record dated before the period bills the hours of the period that it holds.
            if (const std::optional<HourRun> run = kept.PeriodRunOf(index))
                return cut(std::move(opened), *run);
            ChannelSet set(source, judged, std::move(opened));
            const sDay800Arch& day = answer.pDay800Arch[index];
            set.AddHourRows(HoursOfDay(answer, day), index, until);
            set.CountDay(index, set.Totals().StartDateTime, KeptHoursOf(answer, day));
            set.TakeLosses();
            return set.CloseHours(answer.pDay800Arch[index].Tnar);
        },
        [&](SetBuilder opened) {
            // A day whose record is lost, or none, is cut from the hours, as at the user's hour.
            const std::vector<HourRun> runs = kept.RunsFrom(opened.Totals().StartDateTime);
            if (runs.empty())
                return ChannelDayWithoutRecords(source, judged, std::move(opened), stood, until);
            return cut(std::move(opened), runs.front());
        });
}

BuiltReport PrepareHours800VChReportUserHour(const Judgement& judged)
{
    const ReportSource& source = judged.Source();
    const sAnswer& answer = source.Answer;
    const int hour = source.Options.ReportHour;
    const auto open = [&](Date day, RecordIndex first, RecordIndex last) {
        const QStringList head =
            BuildReportHead800VChUserHour(answer, source.Options, source.Channel(), judged, first, last);
        return SetBuilder::ForDay(source, day, hour, hour, head);
    };
    const DateTime until = BillableUntil(answer);
    StandingRunTime stood(judged.Hours800());
    return SetsOfDays(
        CutHours(source.Options, judged.Hours800(), hour, until), until,
        [&](Date day, HourRun run) {
            return ChannelSet(source, judged, open(day, run.FirstIndex, ClosingIndex(run)))
                .CloseCutDay(run, AtHour(day, hour));
        },
        [&](Date day) {
            return ChannelDayWithoutRecords(source, judged, open(day, std::nullopt, std::nullopt), stood,
                                            until);
        });
}

} // namespace tamiq
