#pragma once

#include "device/answer.h"
#include "device/request.h"

#include <array>

// The commands for what a transducer measures: the one of `request.PPNumber`, or the first for channel 0.
namespace tamiq {

/// What recorders below firmware 900 take.
struct MediumType {
    int Medium = 0;          ///< a code of `NameGroup::Medium`
    float CarbonDioxide = 0; ///< %
    float Nitrogen = 0;      ///< %
    float Density = 0;       ///< kg/m³ at standard conditions

    bool operator==(const MediumType&) const = default;
};

bool SetMediumType(sRequest& request, sAnswer& answer, const MediumType& medium);

/// What firmware 900 to 999 keeps.
struct GasRecord {
    int GasType = 0;                  ///< a code of `NameGroup::VektaMedium`
    int PercentKind = 0;              ///< the shares are of 0 volume, 1 mass, 2 moles
    float Density = 0;                ///< kg/m³ at standard conditions
    float Moisture = 0;               ///< %
    float MassHeatContent = 0;        ///< MJ/kg
    float VolumeHeatContent = 0;      ///< MJ/m³
    float ReturnWaterTemperature = 0; ///< °C
    std::array<float, 16> Shares{};   ///< %, in the order of `NameGroup::VektaComponent`

    bool operator==(const GasRecord&) const = default;
};

enum class GasMode { Read, Write, Check };

/// By function 70. After a success in any mode `gas` holds what the recorder answered.
bool GasComposition(sRequest& request, sAnswer& answer, GasMode mode, GasRecord& gas);

/// By registers, which carry only the gas type, the density and the shares. A read keeps the percent kind and
/// clears the rest. Whether the recorder took what was written shows only in a check.
bool GasCompositionStd(sRequest& request, sAnswer& answer, GasMode mode, GasRecord& gas);

} // namespace tamiq
