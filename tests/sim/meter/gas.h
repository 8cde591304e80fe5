#pragma once

#include "sim/meter.h"

namespace tamiq::sim {

/// A composition as transducers below firmware 900 list it: code 1 is carbon dioxide, code 2 nitrogen.
inline std::vector<Component> CodedComponents(const Gas& gas, std::size_t room)
{
    std::vector<Component> components = gas.Others;
    components.insert(components.begin(), {{1, gas.CarbonDioxide}, {2, gas.Nitrogen}});
    components.resize(room);
    return components;
}

/// A composition in the fixed order of firmware 900 to 999.
inline std::array<float, 24> SharesOf(const Gas& gas)
{
    std::array<float, 24> shares{gas.Nitrogen, gas.CarbonDioxide};
    for (const Component& component : gas.Others)
        shares.at(component.Code) = component.Percent;
    return shares;
}

} // namespace tamiq::sim
