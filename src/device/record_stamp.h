#pragma once

#include "base/date_time.h"
#include "device/run_time.h"

namespace tamiq {

/// When an archive record was made, as the recorder wrote it: the fields need not form a real date.
struct RecordStamp {
    std::uint8_t Minute = 0;
    std::uint8_t Hour = 0;
    std::uint8_t Day = 0;
    std::uint8_t Month = 0;
    std::uint8_t Year = 0; ///< from 2000

    bool operator==(const RecordStamp&) const = default;
};

/// The five bytes with which most records begin.
inline RecordStamp ReadRecordStamp(ByteReader record)
{
    return {record.U8(0), record.U8(1), record.U8(2), record.U8(3), record.U8(4)};
}

/// The same in the pages of the 400 family, which keeps them in BCD.
inline RecordStamp ReadBcdRecordStamp(ByteReader record)
{
    return {record.Bcd(0), record.Bcd(1), record.Bcd(2), record.Bcd(3), record.Bcd(4)};
}

/// Daily records have no minute: they begin with the reporting hour.
inline RecordStamp ReadDayStamp(ByteReader record)
{
    return {0, record.U8(0), record.U8(1), record.U8(2), record.U8(3)};
}

/// "05.03.2024 09:05"
inline QString FormatStamp(RecordStamp stamp)
{
    return FormatDate2000(stamp.Year, stamp.Month, stamp.Day) + ' ' +
           FormatHourMinute(stamp.Hour, stamp.Minute);
}

/// Nothing when the fields form no real date or time.
inline std::optional<DateTime> ToDateTime(RecordStamp stamp)
{
    return MakeDateTime({kBaseYear + stamp.Year, stamp.Month, stamp.Day, stamp.Hour, stamp.Minute});
}

/// The day of the stamp, whatever its hour and minute; nothing when its fields form no real date.
inline std::optional<Date> DateOf(RecordStamp stamp)
{
    return MakeDate(kBaseYear + stamp.Year, stamp.Month, stamp.Day);
}

/// The stamp of a record of the time: `ToDateTime` the other way.
inline RecordStamp StampAt(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return {.Minute = static_cast<std::uint8_t>(civil.Minute),
            .Hour = static_cast<std::uint8_t>(civil.Hour),
            .Day = static_cast<std::uint8_t>(civil.Day),
            .Month = static_cast<std::uint8_t>(civil.Month),
            .Year = static_cast<std::uint8_t>(civil.Year - kBaseYear)};
}

} // namespace tamiq
