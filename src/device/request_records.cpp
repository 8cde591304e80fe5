#include "device/request_records.h"

namespace tamiq {

sArchRec33 sArchRec33::From(ByteReader bytes)
{
    return {.Stamp = ReadRecordStamp(bytes),
            .Tnar = ReadRunTime(bytes, 5),
            .V = bytes.U32(9),
            .Vru = bytes.U32(13),
            .Q = bytes.U32(17),
            .Qru = bytes.U32(21),
            .P = bytes.F32(25),
            .T = bytes.F32(29)};
}

sHourRec52 sHourRec52::From(ByteReader bytes)
{
    sHourRec52 record{sArchRec33::From(bytes)};
    record.Tns0 = bytes.U16(33);
    record.Tns1 = bytes.U16(35);
    record.Tns2 = bytes.U16(37);
    record.Qns2 = bytes.U32(41);
    record.FlagA = bytes.U8(45);
    record.FlagB = bytes.U16(46);
    return record;
}

sDayRec59 sDayRec59::From(ByteReader bytes)
{
    return {.Stamp = ReadDayStamp(bytes),
            .Tnar = ReadRunTime(bytes, 4),
            .Ton = bytes.F32(8),
            .V = bytes.U32(12),
            .Vru = bytes.U32(16),
            .Q = bytes.U32(20),
            .Qru = bytes.U32(24),
            .P = bytes.F32(28),
            .T = bytes.F32(32),
            .Tns0 = bytes.U16(36),
            .Tns1 = bytes.U16(38),
            .Tns2 = bytes.U16(40),
            .Qns2 = bytes.U32(44),
            .Vns = bytes.U32(48),
            .FlagA = bytes.U8(52),
            .FlagB = bytes.U16(53)};
}

sDayAvgRec61 sDayAvgRec61::From(ByteReader bytes)
{
    sDayAvgRec61 record{sDayRec59::From(bytes.From(1))};
    record.Stamp.Minute = bytes.U8(0);
    record.ReportHour = bytes.U8(56);
    record.NoFlowSeconds = bytes.I32(57);
    return record;
}

sEventRec sEventRec::From(ByteReader bytes)
{
    return {.Stamp = ReadRecordStamp(bytes),
            .Tnar = ReadRunTime(bytes, 5),
            .FlagA = bytes.U8(9),
            .FlagB = bytes.U16(10)};
}

sMiniArchRec sMiniArchRec::From(ByteReader bytes)
{
    return {.RunSeconds = bytes.U32(0),
            .ForwardVolume = bytes.U32(4),
            .ReverseVolume = bytes.U32(8),
            .CheckSum = bytes.U32(12)};
}

} // namespace tamiq
