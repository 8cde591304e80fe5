#pragma once

#include "device/record_stamp.h"

// The records that a recorder hands out on request. V and Q are at standard conditions, Vru and Qru at
// working conditions, all in whole m³; meters of mass and heat keep kg and Mcal in the same fields.
namespace tamiq {

/// A day or an hour of the older recorders.
struct sArchRec33 {
    static constexpr std::size_t kSize = 33;
    static sArchRec33 From(ByteReader bytes);

    RecordStamp Stamp;
    RunTime Tnar;
    std::uint32_t V = 0;   ///< counter
    std::uint32_t Vru = 0; ///< counter
    std::uint32_t Q = 0;
    std::uint32_t Qru = 0;
    float P = 0; ///< kPa
    float T = 0; ///< °C

    /// Heat meters keep a float, in Gcal, in the place of `Vru`.
    float Heat() const { return std::bit_cast<float>(Vru); }
};

/// An hour with its abnormal situations. It begins like the short record.
struct sHourRec52 : sArchRec33 {
    static constexpr std::size_t kSize = 52;
    static sHourRec52 From(ByteReader bytes);

    std::uint16_t Tns0 = 0; ///< seconds of abnormal situation 0
    std::uint16_t Tns1 = 0;
    std::uint16_t Tns2 = 0;
    std::uint32_t Qns2 = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
};

/// A day with its abnormal situations.
struct sDayRec59 {
    static constexpr std::size_t kSize = 59;
    static sDayRec59 From(ByteReader bytes);

    RecordStamp Stamp; ///< the start of the reporting day; the 59-byte record has no minute
    RunTime Tnar;
    float Ton = 0;         ///< "Tвкл"; the recorder may send a negative value
    std::uint32_t V = 0;   ///< counter
    std::uint32_t Vru = 0; ///< counter
    std::uint32_t Q = 0;
    std::uint32_t Qru = 0;
    float P = 0;            ///< kPa
    float T = 0;            ///< °C
    std::uint16_t Tns0 = 0; ///< minutes of abnormal situation 0
    std::uint16_t Tns1 = 0;
    std::uint16_t Tns2 = 0;
    std::uint32_t Qns2 = 0;
    std::uint32_t Vns = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
};

/// A day asked for by its date.
struct sDayAvgRec61 : sDayRec59 {
    static constexpr std::size_t kSize = 61;
    static sDayAvgRec61 From(ByteReader bytes);

    std::uint8_t ReportHour = 0;
    std::int32_t NoFlowSeconds = 0;
};

/// The flags as they stood after one of them had changed.
struct sEventRec {
    static constexpr std::size_t kSize = 12;
    static sEventRec From(ByteReader bytes);

    RecordStamp Stamp;
    RunTime Tnar;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;

    bool operator==(const sEventRec&) const = default;
};

/// A record of the short archive that a transducer keeps by itself.
struct sMiniArchRec {
    static constexpr std::size_t kSize = 16;
    static sMiniArchRec From(ByteReader bytes);

    std::uint32_t RunSeconds = 0;
    std::uint32_t ForwardVolume = 0;
    std::uint32_t ReverseVolume = 0;
    std::uint32_t CheckSum = 0;
};

/// Decodes records that lie back to back, and adds them to `records`.
template <typename Record>
void AppendRecords(ByteReader bytes, std::vector<Record>& records)
{
    for (std::size_t at = 0; at + Record::kSize <= bytes.Size(); at += Record::kSize)
        records.push_back(Record::From(bytes.Slice(at, Record::kSize)));
}

} // namespace tamiq
