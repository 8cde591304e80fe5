#include "report/data/judge/flow_limits.h"

#include "device/flash_geometry.h"
#include "device/meter_rules.h"

namespace tamiq {

FlowLimit FlowLimitOf(const sAnswer& answer)
{
    return FlowLimitOf(answer, answer.PPBlock);
}

FlowLimit FlowLimitOf(const sAnswer& answer, const PPDataBlock& transducer)
{
    constexpr double kStandardKilopascals = 101.325;
    constexpr double kStandardKelvin = 293.15;
    FlowLimit limit{.KeepsHeat = answer.Firmware.CountsHeat(),
                    .Counters = {.KeepsHeat = answer.Firmware.CountsHeat()},
                    .Conditions = Sensors::Of(transducer)};
    // On the large memories a counter of mass wraps where the volume that it is worked out from does.
    if (IsLargeFlash(answer.FlashType) && HasMassAndHeatLayout(answer, transducer))
        limit.Counters.Standard = static_cast<long double>(transducer.Density) * kVolumeCounterWrap;
    // A counter of mass gains kilograms, which no flow in cubic metres bounds: a heat meter's water alone
    // gives a thousand to each. Its steps are then bounded as where the block tells no flow, and so are
    // those of every channel of the recorder that has one channel of mass alone, both counters alike.
    if (CountsMass400(answer) || HasMassAndHeatLayout(answer, transducer) ||
        CountsMassOnly(answer.Firmware, 2))
        return limit;
    const double highest = transducer.PressureRange.High.value_or(0);
    const double coldest = transducer.TemperatureRange.Low.value_or(0);
    limit.PerHour = transducer.PPFlowMax * highest / kStandardKilopascals * kStandardKelvin / coldest;
    limit.WorkingPerHour = transducer.PPFlowMax;
    return limit;
}

} // namespace tamiq
