#pragma once

#include "base/bytes.h"
#include "base/date_time.h"
#include "device/channel.h"
#include "device/firmware.h"
#include "device/run_time.h"

#include <array>

// The recorder's own settings block. Every layout starts with the firmware number and ends with a CRC-16.
namespace tamiq {

constexpr std::size_t kCommonBlock400Size = 72;
/// Of the 500 family's block only the firmware number and the check word are known, so nothing of it is kept.
constexpr std::size_t kCommonBlock500Size = 126;
constexpr std::size_t kCommonBlock800Size = 133;

/// Where an archive ring stands. `Position` is the last record written in the 400 family, and the next one to
/// be written in the others.
struct RingPointer {
    std::uint8_t Lap = 0; ///< 0 until the ring has wrapped
    std::uint16_t Position = 0;

    bool operator==(const RingPointer&) const = default;
};

/// Which transducers (1 to 4) a virtual channel adds or subtracts.
struct ChannelFormula {
    std::uint8_t Bits = 0;

    constexpr bool Includes(int transducer) const { return Bits >> (2 * transducer - 1) & 1; }
    constexpr bool Subtracts(int transducer) const { return Bits >> (2 * transducer - 2) & 1; }
    /// In ascending order.
    std::vector<int> Members() const;
    /// "+Q1" or "-Q2"
    QString TermOf(int member) const;
};

/// "Sum=+Q1-Q2"; empty for a channel without members.
QString FormatChannelSumFormula(ChannelFormula formula);

using PasswordText = std::array<std::uint8_t, 6>;

/// One value for each transducer: transducer k has index k - 1.
template <typename Value>
using PerTransducer = std::array<Value, kTransducerCount>;

/// What the decoded layouts share. BCD fields are already numbers.
struct CommonSettings {
    Bytes Image; ///< empty until a block is read
    std::uint16_t Version = 0;
    std::uint8_t Address = 0;
    std::uint8_t SpeedCode = 0;
    std::uint8_t ReportHour = 0;
    std::uint8_t MonthStartDay = 0;
    PasswordText ConstantsPassword{};
    CivilTime Clock; ///< unchecked, with the full year
    std::uint8_t SeasonChangeHour = 0;
    std::uint8_t ClockCorrection = 0; ///< seconds a day: bit 7 is the sign
    RunTime OperatingTime;
    RingPointer EventsRing;
    RingPointer HoursRing;
};

/// Firmware 300 to 499, 605 and 655.
struct CommonBlock400 : CommonSettings {
    std::uint8_t PPAddress = 0;
    std::uint8_t FLAGset = 0;
    std::uint32_t ContractFlowLow = 0;     ///< m³/h, up to the boundary temperature
    std::uint32_t ContractFlowHigh = 0;    ///< m³/h, above it
    std::uint16_t BoundaryTemperature = 0; ///< K
    RingPointer ConstantsRing;
};

/// Firmware 700 to 999 and 609 to 629.
struct CommonBlock800 : CommonSettings {
    PerTransducer<std::uint8_t> PPAddresses{};
    std::uint16_t FLAGset = 0;
    std::uint8_t FLAGset_1 = 0;
    std::uint8_t DisplayedPP = 0; ///< from 0
    std::uint8_t ConnectedMask = 0;
    PerTransducer<std::uint32_t> ContractFlows{}; ///< m³/h
    PerTransducer<std::uint32_t> DailyLosses{};   ///< see `LossesAreHourly`
    RingPointer DaysRing;
    PerTransducer<RingPointer> GasChangeRings{};
    PerTransducer<RingPointer> ConstantsRings{};
    std::uint8_t NewReportHour = 0; ///< the one that users are shown
    std::array<ChannelFormula, kLastChannel - kTransducerCount> Formulas{};
    std::uint16_t FactoryNumber = 0;
    std::uint8_t Certificate = 0;

    /// The recorder itself and the virtual channels count as not connected.
    bool IsConnected(int channel) const
    {
        return IsTransducer(channel) && (ConnectedMask >> (channel - 1) & 1);
    }

    /// A channel that is not virtual has no members.
    ChannelFormula FormulaOf(int channel) const;

    std::uint8_t LowFlags() const { return static_cast<std::uint8_t>(FLAGset); }
    bool PressureInMPa() const { return FLAGset & 0x0040; }
    bool UsesOtherNaturalGasMethod() const { return FLAGset & 0x4000; }
    bool CountsSteamByVolume() const { return FLAGset_1 & 0x04; }
    bool KeepsWholeDailyLosses() const { return FLAGset_1 & 0x08; }
};

constexpr bool HasCommonBlock800(Firmware firmware)
{
    return firmware.In({{700, 999}, {609, 629}});
}

/// Both take the block from the start of `bytes`, leave its check word unchecked and raise `ShortBuffer`.
CommonBlock400 DecodeCommonBlock400(ByteReader bytes);
CommonBlock800 DecodeCommonBlock800(ByteReader bytes);

} // namespace tamiq
