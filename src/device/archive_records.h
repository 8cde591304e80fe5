#pragma once

#include "base/conversions.h"
#include "device/record_stamp.h"
#include "device/request_records.h"

#include <array>

// The archive records that lie in a recorder's memory pages. Pressures are in kPa and temperatures in
// kelvin. V and Q are volumes at standard conditions, Vru and Qru at working conditions; under the
// mass-and-heat layout the former count kilograms and the latter Mcal.
namespace tamiq {

/// The records that one day added to another ring.
struct RingSpan {
    std::uint16_t First = 0; ///< the ring index of the first
    std::uint8_t Lap = 0;    ///< the ring's lap at that record
    std::uint16_t Count = 0;
};

/// What a day has in common for all transducers.
struct sDayCalEntry {
    RecordStamp Stamp;      ///< the start of the reporting day
    float Ton = 0;          ///< "Tвкл": hours powered
    RunTime Tnar;           ///< at the end of the day
    std::uint16_t Tns0 = 0; ///< minutes
    std::uint8_t ContractHour = 0;
    RingSpan Hours;
    RingSpan Events;
};

struct sDayPPEntry {
    std::uint32_t V = 0; ///< counters
    std::uint32_t Vru = 0;
    std::uint32_t Q = 0; ///< of the day
    std::uint32_t Qru = 0;
    float P = 0;
    float T = 0;
    std::uint16_t Tns1 = 0; ///< minutes
    std::uint32_t Qns2 = 0;
    std::uint32_t Vns = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
    RingSpan GasChanges;
    RingSpan Constants;
};

/// In a virtual channel's record Q and Vns are signed sums in two's complement, Tns1 is a plain sum, the
/// flags are those of all members, and the rest of the transducer's part is zero.
struct sDay800Arch : sDayCalEntry, sDayPPEntry {};

struct sHourCalEntry {
    RecordStamp Stamp;
    RunTime Tnar; ///< at the end of the hour
};

struct sHourPPEntry {
    std::uint32_t V = 0; ///< counters
    std::uint32_t Vru = 0;
    float P = 0;
    float T = 0;
    std::uint16_t Tns1 = 0; ///< seconds
    std::uint32_t Qns2 = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
};

/// In a virtual channel's record Vru is the signed sum, in two's complement, of the members' standard volumes
/// of the hour; Tns1 and the flags are as in its daily record.
struct sHour800Arch : sHourCalEntry, sHourPPEntry {};

/// An hour of the 400 family as it is stored.
struct sHour400Rec {
    RecordStamp Stamp;
    RunTime Tnar;
    std::uint32_t V = 0;
    std::uint32_t Vru = 0; ///< a heat meter keeps the bits of `Heat` here
    float P = 0;
    float T = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
    std::uint16_t Tns = 0;  ///< seconds
    std::uint16_t Tns2 = 0; ///< seconds for firmware 300 to 399; the others pack `Qns2` into it
};

/// The stored hour, and what follows from it and from the hour before.
struct sHour400Arch : sHour400Rec {
    std::uint32_t dV = 0;
    std::uint32_t dVru = 0;
    double Ton = 0;       ///< hours powered
    double Toff = 0;      ///< hours without power
    double TnarHours = 0; ///< `Tnar` as one number
    float Heat = 0;       ///< a heat meter's counter, Gcal
    float dHeat = 0;
    float Voff = 0; ///< `Toff` at the larger contract flow
    float Qns1 = 0;
    float Qns2 = 0;
};

/// A change of the contract constants in the 700 and 800 families, with the values in force after it.
struct sConstRec32 {
    RecordStamp Stamp;
    RunTime Tnar;
    std::uint16_t ChangeMask = 0;
    std::uint16_t Tdog = 0; ///< hundredths of a kelvin
    std::uint16_t Pdog = 0;
    std::uint32_t Qdog = 0;
    std::uint32_t Ptp = 0; ///< "ПТП": production and technological losses
    std::uint8_t ContractHour = 0;
    std::uint8_t ContractDay = 0;
    std::uint8_t Flags = 0;
};

/// A recorder may report a type that is not listed.
enum class Const400Change : std::uint8_t {
    ArchiveReset,
    Medium,
    BoundaryTemperature,
    FlowBelowBoundary,
    FlowAboveBoundary,
    BadSignalAccounting,
    ContractTemperature,
    ContractPressure,
};

/// A change of the contract constants in the 400 family. The values share their bytes, so only those of the
/// record's type mean anything.
struct sConst400Rec {
    RecordStamp Stamp;
    RunTime Tnar;
    Const400Change Type = Const400Change::ArchiveReset;

    std::uint8_t Medium = 0;
    std::array<std::uint8_t, 8> Codes{};
    std::array<float, 11> Values{}; ///< the percentage of each code, then the density

    std::uint16_t Tgran = 0;
    std::uint32_t QdogBelow = 0;
    std::uint32_t QdogAbove = 0;
    bool CountsBadSignal = false;
    std::uint16_t Tdog = 0;
    std::uint16_t Pdog = 0;

    float Density() const { return Values[Codes.size()]; }
};

/// A change of the medium or of its composition.
struct sGasChangeRec {
    RecordStamp Stamp;
    RunTime Tnar;
    std::uint8_t Medium = 0; ///< 128 more in the second record of a split composition
    std::array<std::uint8_t, 12> Codes{};
    std::array<float, 16> Values{}; ///< the percentage of each code, then the density

    // Firmware 900 to 999 needs no codes, and may keep one of these in their place.
    std::array<float, 3> ExtraValues{};
    std::array<std::uint8_t, 20> UserName{};

    float Density() const { return Values[Codes.size()]; }
};

/// The counters of an ultrasonic transducer at the end of a day or an hour. They wrap at 65,536.
using sDiagDayRec = std::array<std::uint16_t, 32>;
using sDiagHourRec = sDiagDayRec;
using sDiagRayRec = std::array<std::uint16_t, 16>;

/// What a diagnostics counter gained between two records. It counts in fours.
constexpr int DiagIncrease(std::uint16_t before, std::uint16_t after)
{
    return static_cast<std::uint16_t>(after - before) * 4;
}

// Each takes the bytes of one stored entry.
sDayCalEntry ReadDayCalEntry(ByteReader entry);
sDayPPEntry ReadDayPPEntry(ByteReader entry);
sHourCalEntry ReadHourCalEntry(ByteReader entry);
sHourPPEntry ReadHourPPEntry(ByteReader entry);
sHour400Rec ReadHour400Rec(ByteReader entry);
sEventRec ReadEventCalEntry(ByteReader entry);    ///< without FlagB, which is each transducer's own
std::uint16_t ReadEventPPEntry(ByteReader entry); ///< that FlagB
sEventRec ReadEvent400Rec(ByteReader entry);
sConstRec32 ReadConstRec32(ByteReader entry);
sConst400Rec ReadConst400Rec(ByteReader entry);
sGasChangeRec ReadGasChangeRec(ByteReader entry);
sDiagDayRec ReadDiagRec(ByteReader entry);
sDiagRayRec ReadDiagRayRec(ByteReader entry);

} // namespace tamiq
