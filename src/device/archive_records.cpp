#include "device/archive_records.h"

namespace tamiq {
namespace {

constexpr std::size_t kTnarAt = 5;

template <typename Value, std::size_t count>
std::array<Value, count> ReadArray(ByteReader entry, std::size_t at,
                                   Value (ByteReader::*read)(std::size_t) const)
{
    std::array<Value, count> values;
    for (std::size_t i = 0; i < count; ++i)
        values[i] = (entry.*read)(at + i * sizeof(Value));
    return values;
}

/// Qнс2 outgrew its word, so its third byte lies at the end of the entry.
std::uint32_t ReadQns2(ByteReader entry, std::size_t lowWordAt, std::size_t highByteAt)
{
    return entry.U16(lowWordAt) | std::uint32_t{entry.U8(highByteAt)} << 16;
}

RingSpan ReadSmallSpan(ByteReader entry, std::size_t at)
{
    return {.First = entry.U8(at), .Lap = entry.U8(at + 1), .Count = entry.U8(at + 2)};
}

} // namespace

sDayCalEntry ReadDayCalEntry(ByteReader entry)
{
    return {.Stamp = ReadDayStamp(entry),
            .Ton = entry.F32(4),
            .Tnar = ReadRunTime(entry, 8),
            .Tns0 = entry.U16(12),
            .ContractHour = entry.U8(14),
            .Hours = {.First = entry.U16(15), .Lap = entry.U8(17), .Count = entry.U8(18)},
            .Events = {.First = entry.U16(19), .Lap = entry.U8(21), .Count = entry.U16(22)}};
}

sDayPPEntry ReadDayPPEntry(ByteReader entry)
{
    return {.V = entry.U32(0),
            .Vru = entry.U32(4),
            .Q = entry.U32(8),
            .Qru = entry.U32(12),
            .P = entry.F32(16),
            .T = entry.F32(20),
            .Tns1 = entry.U16(24),
            .Qns2 = ReadQns2(entry, 26, 41),
            .Vns = entry.U32(28),
            .FlagA = entry.U8(32),
            .FlagB = entry.U16(33),
            .GasChanges = ReadSmallSpan(entry, 35),
            .Constants = ReadSmallSpan(entry, 38)};
}

sHourCalEntry ReadHourCalEntry(ByteReader entry)
{
    return {.Stamp = ReadRecordStamp(entry), .Tnar = ReadRunTime(entry, kTnarAt)};
}

sHourPPEntry ReadHourPPEntry(ByteReader entry)
{
    return {.V = entry.U32(0),
            .Vru = entry.U32(4),
            .P = entry.F32(8),
            .T = entry.F32(12),
            .Tns1 = entry.U16(16),
            .Qns2 = ReadQns2(entry, 18, 23),
            .FlagA = entry.U8(20),
            .FlagB = entry.U16(21)};
}

sHour400Rec ReadHour400Rec(ByteReader entry)
{
    return {.Stamp = ReadBcdRecordStamp(entry),
            .Tnar = ReadRunTime(entry, kTnarAt),
            .V = entry.U32(9),
            .Vru = entry.U32(13),
            .P = entry.F32(17),
            .T = entry.F32(21),
            .FlagA = entry.U8(25),
            .FlagB = entry.U16(26),
            .Tns = entry.U16(28),
            .Tns2 = entry.U16(30)};
}

sEventRec ReadEventCalEntry(ByteReader entry)
{
    sEventRec event = sEventRec::From(entry);
    event.FlagB = 0;
    return event;
}

std::uint16_t ReadEventPPEntry(ByteReader entry)
{
    return entry.U16(0);
}

sEventRec ReadEvent400Rec(ByteReader entry)
{
    sEventRec event = sEventRec::From(entry);
    event.Stamp = ReadBcdRecordStamp(entry);
    return event;
}

sConstRec32 ReadConstRec32(ByteReader entry)
{
    return {.Stamp = ReadRecordStamp(entry),
            .Tnar = ReadRunTime(entry, kTnarAt),
            .ChangeMask = entry.U16(9),
            .Tdog = entry.U16(11),
            .Pdog = entry.U16(13),
            .Qdog = entry.U32(15),
            .Ptp = entry.U32(19),
            .ContractHour = entry.U8(23),
            .ContractDay = entry.U8(24),
            .Flags = entry.U8(25)};
}

sConst400Rec ReadConst400Rec(ByteReader entry)
{
    constexpr std::uint8_t kCountsBadSignal = 0x08;
    return {.Stamp = ReadBcdRecordStamp(entry),
            .Tnar = ReadRunTime(entry, kTnarAt),
            .Type = Const400Change{entry.U8(9)},
            .Medium = entry.U8(10),
            .Codes = ReadArray<std::uint8_t, 8>(entry, 11, &ByteReader::U8),
            .Values = ReadArray<float, 11>(entry, 19, &ByteReader::F32),
            .Tgran = entry.U16(22),
            .QdogBelow = entry.U32(14),
            .QdogAbove = entry.U32(18),
            .CountsBadSignal = (entry.U8(10) & kCountsBadSignal) != 0,
            .Tdog = entry.U16(10),
            .Pdog = entry.U16(12)};
}

sGasChangeRec ReadGasChangeRec(ByteReader entry)
{
    return {.Stamp = ReadRecordStamp(entry),
            .Tnar = ReadRunTime(entry, kTnarAt),
            .Medium = entry.U8(9),
            .Codes = ReadArray<std::uint8_t, 12>(entry, 10, &ByteReader::U8),
            .Values = ReadArray<float, 16>(entry, 22, &ByteReader::F32),
            .ExtraValues = ReadArray<float, 3>(entry, 10, &ByteReader::F32),
            .UserName = ReadArray<std::uint8_t, 20>(entry, 10, &ByteReader::U8)};
}

sDiagDayRec ReadDiagRec(ByteReader entry)
{
    return ReadArray<std::uint16_t, 32>(entry, 0, &ByteReader::U16);
}

sDiagRayRec ReadDiagRayRec(ByteReader entry)
{
    return ReadArray<std::uint16_t, 16>(entry, 0, &ByteReader::U16);
}

} // namespace tamiq
