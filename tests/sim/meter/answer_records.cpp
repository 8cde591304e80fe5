#include "sim/meter/answer_records.h"

#include "sim/meter/fields.h"
#include "sim/meter/flash.h"

namespace tamiq::sim {

namespace {

struct Member {
    int Index;
    int Sign;
};

std::vector<Member> MembersOf(const Meter& meter, int channel)
{
    if (channel <= kMaxTransducers)
        return {{channel - 1, 1}};
    const int formula = meter.Formulas.at(channel - kMaxTransducers - 1);
    std::vector<Member> members;
    for (int i = 0; i < ChannelCount(meter); ++i) {
        if (formula >> 2 * i & 2)
            members.push_back({i, formula >> 2 * i & 1 ? -1 : 1});
    }
    return members;
}

std::uint16_t FlagsOf(const Meter& meter, const EventEntry& event, int channel)
{
    std::uint16_t flags = 0;
    for (const Member& member : MembersOf(meter, channel))
        flags |= event.FlagB.at(member.Index);
    return flags;
}

Conditions ConditionsOf(const Meter& meter, const Books& books, int channel)
{
    if (channel <= kMaxTransducers)
        return books.PP.at(channel - 1).Now;
    Conditions sum{0, 0, 0, 0};
    for (const auto [index, sign] : MembersOf(meter, channel)) {
        sum.Flow += sign * books.PP[index].Now.Flow;
        sum.WorkingFlow += sign * books.PP[index].Now.WorkingFlow;
    }
    return sum;
}

Time OpeningOf(const Period& day)
{
    return day.End.ReportingDate + std::chrono::hours(day.OpeningHour);
}

/// Counters, volumes, pressure and temperature: 24 bytes that all records share.
void PutFigures(Fields& record, int at, const Figures& pp)
{
    record.U32(at, pp.Counter).U32(at + 4, pp.WorkingCounter).U32(at + 8, pp.Volume);
    record.U32(at + 12, pp.WorkingVolume).F32(at + 16, pp.Pressure).F32(at + 20, pp.Celsius);
}

Fields Record33(const Meter& meter, const Period& period, int channel, Time stamp)
{
    const Figures pp = FiguresOf(meter, period, channel);
    Fields record(33);
    PutFigures(record.Minute(0, stamp).RunTime(5, period.End.RunTime), 9, pp);
    return CountsHeat(meter.Firmware) ? record.F32(13, pp.HeatCounter) : record;
}

} // namespace

Figures FiguresOf(const Meter& meter, const Period& period, int channel)
{
    if (channel <= kMaxTransducers)
        return period.PP.at(channel - 1);
    Figures sum;
    for (const auto [index, sign] : MembersOf(meter, channel)) {
        const Figures& member = period.PP[index];
        for (const auto volume : {&Figures::Counter, &Figures::WorkingCounter, &Figures::Volume,
                                  &Figures::WorkingVolume, &Figures::Ns2Volume, &Figures::ContractVolume})
            sum.*volume += sign * member.*volume;
        sum.Ns1Seconds += member.Ns1Seconds;
        sum.FlagB |= member.FlagB;
    }
    return sum;
}

Bytes DayRecord33(const Meter& meter, const Period& day, int channel)
{
    return Record33(meter, day, channel, OpeningOf(day));
}

Bytes DayRecord59(const Meter& meter, const Period& day, int channel)
{
    return Fields(59).Raw(0, Slice(DayRecord61(meter, day, channel), 1, 55));
}

Bytes DayRecord61(const Meter& meter, const Period& day, int channel)
{
    const Figures pp = FiguresOf(meter, day, channel);
    Fields record(61);
    record.Minute(0, OpeningOf(day)).RunTime(5, day.End.RunTime).F32(9, day.OnSeconds / 3600.0);
    PutFigures(record, 13, pp);
    record.U16(37, MinutesOf(day.OffSeconds)).U16(39, MinutesOf(pp.Ns1Seconds));
    record.U16(41, MinutesOf(pp.Ns2Seconds)).U32(45, pp.Ns2Volume).U32(49, pp.ContractVolume);
    return record.U8(53, day.FlagA)
        .U16(54, pp.FlagB)
        .U8(56, Stamp(day.End.When).Hour)
        .U32(57, pp.NoFlowSeconds);
}

Bytes HourRecord33(const Meter& meter, const Period& hour, int channel)
{
    return Record33(meter, hour, channel, hour.End.When);
}

Bytes HourRecord52(const Meter& meter, const Period& hour, int channel)
{
    const Figures pp = FiguresOf(meter, hour, channel);
    Fields record(52);
    PutFigures(record.Minute(0, hour.End.When).RunTime(5, hour.End.RunTime), 9, pp);
    record.U16(33, hour.OffSeconds).U16(35, pp.Ns1Seconds).U16(37, pp.Ns2Seconds).U32(41, pp.Ns2Volume);
    return record.U8(45, hour.FlagA).U16(46, pp.FlagB);
}

Bytes EventRecord(const Meter& meter, const EventEntry& event, int channel)
{
    Fields record(12);
    record.Minute(0, event.At.When).RunTime(5, event.At.RunTime);
    return record.U8(9, event.FlagA).U16(10, FlagsOf(meter, event, channel));
}

Bytes NativeCurrentValues(const Meter& meter, const Books& books, int channel)
{
    const Conditions now = ConditionsOf(meter, books, channel);
    Fields values(31);
    values.Minute(0, ClockOf(meter)).RunTime(5, books.Now.At.RunTime);
    values.U32(9, FiguresOf(meter, books.Unfinished, channel).Counter);
    values.F32(13, now.Flow).F32(17, now.Pressure).F32(21, now.Celsius);
    values.U8(25, books.ReportHour).U8(27, ConnectedMask(meter));
    return values.U8(28, books.Now.FlagA).U16(29, FlagsOf(meter, books.Now, channel));
}

Bytes StandardCurrentValues(const Meter& meter, const Books& books, int channel)
{
    const Conditions now = ConditionsOf(meter, books, channel);
    Fields values(34);
    values.U8(0, Stamp(ClockOf(meter)).Second).Minute(1, ClockOf(meter)).ToBcd(0, 6);
    values.RunTime(6, books.Now.At.RunTime).U32(10, FiguresOf(meter, books.Unfinished, channel).Counter);
    values.F32(14, now.Flow)
        .F32(18, now.WorkingFlow)
        .F32(22, now.Pressure)
        .F32(26, now.Celsius + kZeroCelsius);
    return values.U8(30, books.Now.FlagA).U16(32, FlagsOf(meter, books.Now, channel));
}

} // namespace tamiq::sim
