#pragma once

#include "device/common_block.h"

#include <algorithm>
#include <cmath>

// How the 400 family accounts for abnormal situations, in its archive table and in its reports alike.
namespace tamiq {

/// Firmware 300 to 399 records the time of НС2 and leaves it out of the bill. The later keeps its volume.
constexpr bool KeepsTns2(Firmware firmware)
{
    return firmware.In(300, 399);
}

/// Downtime is billed at this flow.
inline std::uint32_t LargerContractFlow(const CommonBlock400& block)
{
    return std::max(block.ContractFlowLow, block.ContractFlowHigh);
}

/// The contract has one flow for the cold and one for the warmth. Without a temperature the larger counts.
inline std::uint32_t ContractFlowOfRecord(const CommonBlock400& block, std::uint16_t flagB, double kelvin)
{
    constexpr std::uint16_t kTemperatureOutOfRange = 0x0040;
    constexpr std::uint16_t kNoData = 0x0100;
    if ((flagB & (kTemperatureOutOfRange | kNoData)) || !std::isfinite(kelvin))
        return LargerContractFlow(block);
    return block.BoundaryTemperature >= kelvin ? block.ContractFlowLow : block.ContractFlowHigh;
}

} // namespace tamiq
