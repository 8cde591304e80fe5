#pragma once

#include "base/bytes.h"
#include "device/firmware.h"

#include <array>
#include <bitset>
#include <optional>

// The parameter block of a primary transducer (ПП). Five layouts decode into one record.
namespace tamiq {

enum class PPLayout {
    None,
    Block300, ///< the older meter
    Block400, ///< КМ9
    Block950, ///< Векта
    BlockT23, ///< the multi-ray Векта transducers of device types 23 and 26
    BlockT26,
};

constexpr int kDeviceTypeKm9 = 10;
constexpr int kDeviceTypeIndicator = 55;
/// A Векта that does not tell its type and software counts as having these.
constexpr int kFirstVektaType = 20;
constexpr int kFirstVektaSoftware = 7;
constexpr int kDeviceType21 = 21;
constexpr int kDeviceType22 = 22;
constexpr int kDeviceType23 = 23;
constexpr int kDeviceType26 = 26;

constexpr std::size_t kPPExtBlockT22Size = 3432;

/// The medium code of the older and the КМ9 meters for steam, which is counted as mass and heat.
constexpr int kSteamMedium = 9;

/// Firmware 900 to 949 has the Векта layouts too, although no grid shows them.
PPLayout PPLayoutOf(Firmware firmware, int deviceType);
std::size_t PPBlockSize(PPLayout layout);

constexpr bool IsMultiRay(PPLayout layout)
{
    return layout == PPLayout::BlockT23 || layout == PPLayout::BlockT26;
}

constexpr bool IsVektaLayout(PPLayout layout)
{
    return layout == PPLayout::Block950 || IsMultiRay(layout);
}

struct GasShare {
    int Code = 0; ///< in the layout's `NameGroup` of components
    float Percent = 0;
};

/// A Векта block may lack either end.
struct GraduationRange {
    std::optional<float> Low;
    std::optional<float> High;
};

/// The graduation tables of the multi-ray transducers.
struct RayGraduation {
    static constexpr std::size_t kTemperaturePoints = 5;
    static constexpr std::size_t kFlowPoints = 16;

    struct Ray {
        bool Graduated = false;
        float PathLength = 0;                          ///< m
        std::array<float, kFlowPoints> Coefficients{}; ///< one for each reference flow
    };

    std::array<float, kTemperaturePoints> ConverterReadings{};
    std::array<float, kTemperaturePoints> Temperatures{};
    std::array<float, kFlowPoints> ReferenceFlows{};
    std::array<Ray, 8> Rays{};
};

/// What a layout does not hold stays zero or empty.
struct PPDataBlock {
    PPLayout Layout = PPLayout::None;
    Bytes Image; ///< as it was read

    /// A copy's service block gives it before, or without, the block itself.
    std::uint32_t FactoryNumber = 0;
    double Diameter = 0;  ///< mm; the nominal size of a Векта
    double InnerSize = 0; ///< mm; the bluff body's diameter, or the ray path of a Векта
    /// m³/h. The Векта layouts keep them in a page's tail, so the block's reader fills them in.
    float PPFlowMin = 0;
    float PPFlowMax = 0;
    GraduationRange PressureRange;    ///< kPa
    GraduationRange TemperatureRange; ///< K

    int MediumCode = 0; ///< the `GasTypeIndex` of a Векта; it also selects the calculation method
    float Density = 0;  ///< kg/m³ at standard conditions
    /// The listed components; a Векта has all 16 or 24 in their fixed order, the absent ones as 0.
    std::vector<GasShare> Composition;

    std::optional<double> ContractTemperature; ///< °C
    std::optional<float> ContractPressure;     ///< kPa
    bool CountsAtBadSignal = false;
    int VerificationMode = 0; ///< 0 is off
    int AdjustmentMode = 0;

    RayGraduation Graduation;
    std::bitset<8> RayFlags; ///< bit r - 1: the diagnostics of ray r are to be read

    // The block's reader fills these in for firmware 900 to 999.
    std::array<std::uint8_t, 6> PPCheckBytes{};
    Bytes PPExtBlockT22;

    /// Per cent; 0 when absent.
    float Co2() const;
    float N2() const;

    /// Unless neither the block nor the number was read.
    std::optional<std::uint32_t> KnownFactoryNumber() const
    {
        return Layout != PPLayout::None || FactoryNumber != 0 ? std::optional(FactoryNumber) : std::nullopt;
    }
};

/// Bytes that `image` lacks of the layout's size count as zeros.
PPDataBlock DecodePPBlock(PPLayout layout, ByteView image);

} // namespace tamiq
