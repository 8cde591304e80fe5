#include "archive/readers/increments.h"
#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/record_table.h"

// A virtual channel has no pages of its own: its archive is the signed sum of its members' archives.
namespace tamiq {
namespace {

enum ChannelColumn {
    kChannelTnarColumn = kTimeColumn + 1,
    kChannelTonColumn,
    kChannelNsColumn,
    kSumColumn,
    kFirstMemberColumn,
};

/// Sums wrap like the recorder's 32-bit registers, and are read as signed.
void Accumulate(std::uint32_t& sum, std::uint32_t value, bool subtracted)
{
    sum = subtracted ? sum - value : sum + value;
}

struct DailyChannel {
    using Record = sDay800Arch;
    using Records = std::vector<Record>;

    static constexpr const PeriodArchive& kArchive = kDays;
    static constexpr const char* kTag = "_DaysVCh_Save_";
    static constexpr const char* kUnit = "н.м^3/сут";
    static constexpr auto kRecords = &sAnswer::pDay800Arch;
    static constexpr auto kMembers = &sAnswer::pDayVChMember;
    static constexpr auto kSum = &Record::Q;
    static constexpr RingArea kCalendarArea = kFlash7Map.DayCalendar;
    static constexpr RingArea kMemberArea = kFlash7Map.Days;
    static constexpr ErrorCode kCalendarFault = ErrorCode::DaysCalendarError;
    static constexpr ErrorCode kMemberFault = ErrorCode::DaysEntriesError;

    static Ring RingOf(const CommonBlock800& block)
    {
        return RingBefore(block.DaysRing, kFlash7Map.DayRingSize);
    }
    static Record Dated(ByteReader entry) { return {ReadDayCalEntry(entry), {}}; }
    static void Fill(sDayPPEntry& day, ByteReader entry) { day = ReadDayPPEntry(entry); }
    static std::uint32_t Volume(const Records& days, int index, const Ring&) { return days[index].Q; }

    static void SetPoweredTime(RecordRow& row, Records& days, int index, const Ring&)
    {
        MendPoweredTime(days, index);
        row.SetPoweredTime(days[index].Ton, kChannelTonColumn);
    }
};

struct HourlyChannel {
    using Record = sHour800Arch;
    using Records = std::vector<Record>;

    static constexpr const PeriodArchive& kArchive = kHours;
    static constexpr const char* kTag = "_HoursVCh_Save_";
    static constexpr const char* kUnit = "н.м^3/ч";
    static constexpr auto kRecords = &sAnswer::pHour800Arch;
    static constexpr auto kMembers = &sAnswer::pHourVChMember;
    static constexpr auto kSum = &Record::Vru;
    static constexpr RingArea kCalendarArea = kFlash7Map.HourCalendar;
    static constexpr RingArea kMemberArea = kFlash7Map.Hours;
    static constexpr ErrorCode kCalendarFault = ErrorCode::HoursCalendarError;
    static constexpr ErrorCode kMemberFault = ErrorCode::HoursVChEntriesError;

    static Ring RingOf(const CommonBlock800& block) { return RingBefore(block.HoursRing, kHourRingSize); }
    static Record Dated(ByteReader entry) { return {ReadHourCalEntry(entry), {}}; }
    static void Fill(sHourPPEntry& hour, ByteReader entry) { hour = ReadHourPPEntry(entry); }

    static std::uint32_t Volume(const Records& hours, int index, const Ring& ring)
    {
        return VolumeOfHour(hours, index, &Record::V, ring.Wrapped);
    }

    static void SetPoweredTime(RecordRow& row, const Records& hours, int index, const Ring& ring)
    {
        const RunTime tnar = hours[index].Tnar;
        if (index > 0)
            row.SetPoweredTime(SecondsToHours(SecondsBetween(hours[index - 1].Tnar, tnar)),
                               kChannelTonColumn);
        else
            row.SetInFile(kChannelTonColumn, ring.Wrapped ? kNoValue : FormatCFloat(TimeToHours(tnar)));
    }
};

template <typename Period>
class ChannelReading {
public:
    ChannelReading(RunContext& run, const Ring& ring)
        : run_(run), ring_(ring), formula_(run.Answer.Common800.FormulaOf(run.Request.PPNumber)),
          transducers_(formula_.Members()), records_(run.Answer.*Period::kRecords),
          members_(run.Answer.*Period::kMembers), table_(run, Period::kArchive)
    {
        records_.assign(ring.Count, {});
        for (int slot = 0; slot < SlotCount(); ++slot)
            members_[slot] = records_;
        table_.SaveTo({Period::kTag, Header()});
    }

    bool Read()
    {
        const ArchiveName name = Period::kArchive.Name;
        const auto show = [&] { table_.Show(); };
        const int stageCount = SlotCount() + 1;

        PageStage stage = CalendarStage(name, Period::kCalendarArea, Period::kCalendarFault);
        ProgressSpan gauge = kRequestsGauge;
        gauge.Length /= stageCount;
        stage.Progress.Gauge = gauge;
        if (!RunStage(run_, ring_, stage, std::bind_front(&ChannelReading::TakeDate, this), show))
            return false;

        for (int slot = 0; slot < SlotCount(); ++slot) {
            stage = TransducerStage(name, Period::kMemberArea, transducers_[slot], Period::kMemberFault);
            gauge.From += gauge.Length;
            gauge.Length = static_cast<double>(kStepDone) / stageCount;
            stage.Progress.Gauge = gauge;
            if (!RunStage(run_, ring_, stage, std::bind_front(&ChannelReading::TakeMember, this, slot), show))
                return false;
        }
        return true;
    }

private:
    int SlotCount() const { return static_cast<int>(transducers_.size()); }

    QString Header() const
    {
        QString header = QString("№ п/п\tДата и время\tTнар, ч\tTвкл, ч\tНС\tV, ") + Period::kUnit;
        for (const int transducer : transducers_)
            header += '\t' + formula_.TermOf(transducer) + ' ' + Period::kUnit;
        return header;
    }

    RecordRow CalendarRow(int index)
    {
        RecordRow row(run_, index, records_[index].Stamp);
        row.SetRunTime(records_[index].Tnar, kRunTimeDigits, kChannelTnarColumn);
        Period::SetPoweredTime(row, records_, index, ring_);
        return row;
    }

    void TakeDate(int index, ByteReader entry)
    {
        records_[index] = Period::Dated(entry);
        for (int slot = 0; slot < SlotCount(); ++slot)
            members_[slot][index] = records_[index];
        table_.Draft(CalendarRow(index));
    }

    void TakeMember(int slot, int index, ByteReader entry)
    {
        auto& member = members_[slot][index];
        auto& channel = records_[index];
        Period::Fill(member, entry);

        const bool subtracted = formula_.Subtracts(transducers_[slot]);
        Accumulate(channel.*Period::kSum, Period::Volume(members_[slot], index, ring_), subtracted);
        if constexpr (requires { channel.Vns; })
            Accumulate(channel.Vns, member.Vns, subtracted);
        channel.Tns1 += member.Tns1;
        channel.FlagA |= member.FlagA;
        channel.FlagB |= member.FlagB;

        RecordRow row = CalendarRow(index);
        row.SetFlags({channel.FlagA, channel.FlagB}, kChannelNsColumn);
        row.Set(kSumColumn, static_cast<std::int32_t>(channel.*Period::kSum));
        for (int shown = 0; shown <= slot; ++shown)
            row.Set(kFirstMemberColumn + shown, Period::Volume(members_[shown], index, ring_));
        if (slot + 1 < SlotCount())
            table_.Draft(std::move(row));
        else
            table_.Complete(std::move(row));
    }

    RunContext& run_;
    Ring ring_;
    ChannelFormula formula_;
    std::vector<int> transducers_; ///< by slot
    typename Period::Records& records_;
    PerTransducer<typename Period::Records>& members_;
    RecordTable table_;
};

template <typename Period>
bool ReadChannel(RunContext& run)
{
    if (!IsVirtualChannel(run.Request.PPNumber))
        return Fail(run.Answer, ErrorCode::NotSupported);
    const Ring ring = Period::RingOf(run.Answer.Common800);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, Period::kCalendarFault);
    return ChannelReading<Period>(run, ring).Read();
}

} // namespace

bool ReadDaysArchiveVCh(RunContext& run)
{
    return ReadChannel<DailyChannel>(run);
}

bool ReadHoursArchiveVCh(RunContext& run)
{
    return ReadChannel<HourlyChannel>(run);
}

} // namespace tamiq
