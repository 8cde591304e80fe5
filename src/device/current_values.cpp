#include "device/current_values.h"

namespace tamiq {

CurrentValues CurrentValues::FromNative(ByteReader bytes)
{
    return {.Stamp = ReadRecordStamp(bytes),
            .Tnar = ReadRunTime(bytes, 5),
            .V = bytes.U32(9),
            .Q = bytes.F32(13),
            .P = bytes.F32(17),
            .T = bytes.F32(21),
            .FlagA = bytes.U8(28),
            .FlagB = bytes.U16(29),
            .ReportHour = bytes.U8(25),
            .Settings = bytes.U8(26),
            .ConnectedPP = bytes.U8(27)};
}

CurrentValues CurrentValues::FromRegisters(ByteReader bytes)
{
    return {.Stamp = ReadBcdRecordStamp(bytes.From(1)),
            .Tnar = ReadRunTime(bytes, 6),
            .V = bytes.U32(10),
            .Q = bytes.F32(14),
            .P = bytes.F32(22),
            .T = bytes.F32(26),
            .FlagA = bytes.U16(30),
            .FlagB = bytes.U16(32),
            .Second = bytes.Bcd(0),
            .Qru = bytes.F32(18)};
}

CurrentValues CurrentValues::FromCard(ByteReader bytes)
{
    return {.Stamp = ReadBcdRecordStamp(bytes.From(1)),
            .Tnar = ReadRunTime(bytes, 6),
            .V = bytes.U32(14),
            .Q = bytes.F32(18),
            .P = bytes.F32(22),
            .T = bytes.F32(26),
            .FlagA = bytes.U8(10),
            .FlagB = bytes.U16(11),
            .Second = bytes.Bcd(0)};
}

} // namespace tamiq
