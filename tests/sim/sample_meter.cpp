#include "sim/sample_meter.h"

#include "sim/meter/fields.h"

#include <cmath>
#include <numbers>

namespace tamiq::sim {

namespace {

constexpr Time kStart = At(2023, 12, 1, 10);
constexpr double kStandardPressure = 101.325; // kPa
constexpr double kStandardKelvin = 293.15;

struct Consumer {
    std::uint32_t Serial;
    float Diameter;
    double BaseFlow;      ///< m³/h
    double FlowPerDegree; ///< For each degree below 18 °C outdoors.
    double ShiftFlow;     ///< On weekdays from 8 to 17.
    double Pressure;      ///< kPa
    std::uint32_t ContractFlow;
    std::uint32_t Losses;
};

constexpr Consumer kConsumers[] = {{14862, 100, 180, 14, 40, 395, 700, 12},
                                   {14907, 80, 120, 1.5, 150, 310, 350, 5},
                                   {15113, 50, 6, 0.4, 22, 104.5, 45, 0}};

double Wave(double hours, double period)
{
    return std::sin(2 * std::numbers::pi * hours / period);
}

Conditions ConditionsAt(const Consumer& consumer, Time time)
{
    const double hours = std::chrono::duration<double, std::ratio<3600>>(time - kStart).count();
    const Stamp stamp(time);
    const double season = 5 - 15 * Wave(hours + 1100, 8760);
    const double outdoors = season + 3.5 * Wave(hours, 197) + 3 * Wave(stamp.Hour - 9, 24);
    const bool shift = stamp.Weekday >= 2 && stamp.Weekday <= 6 && stamp.Hour >= 8 && stamp.Hour < 17;
    const double demand =
        consumer.BaseFlow + consumer.FlowPerDegree * (18 - outdoors) + shift * consumer.ShiftFlow;

    const double flow = demand * (1 + 0.04 * Wave(hours + consumer.Serial, 5.3));
    const double pressure = consumer.Pressure * (1 + 0.012 * Wave(hours + consumer.Serial, 61));
    const double celsius = 6 + 0.45 * outdoors;
    return {.Flow = flow,
            .WorkingFlow = flow * kStandardPressure / pressure * (celsius + kZeroCelsius) / kStandardKelvin,
            .Pressure = static_cast<float>(pressure),
            .Celsius = static_cast<float>(celsius)};
}

/// The contract and the gas are entered on the first morning, so that the archives know them from then on.
void Commission(Transducer& transducer, const Consumer& consumer)
{
    transducer.Serial = consumer.Serial;
    transducer.Diameter = consumer.Diameter;
    transducer.BluffBodyDiameter = 0.3F * consumer.Diameter;
    transducer.MinFlow = consumer.Diameter / 20;
    transducer.MaxFlow = consumer.Diameter * consumer.Diameter / 8;
    transducer.Varying = [consumer](Time time) { return ConditionsAt(consumer, time); };
    transducer.Contract = {.Flow = 0, .WarmFlow = 0, .Celsius = 20, .Pressure = 101};

    Contract contract{.Flow = consumer.ContractFlow,
                      .WarmFlow = consumer.ContractFlow * 4 / 5,
                      .Losses = consumer.Losses,
                      .Celsius = 5,
                      .Pressure = static_cast<int>(consumer.Pressure)};
    transducer.ContractChanges.push_back({kStart, contract});
    contract.Flow = consumer.ContractFlow * 6 / 7;
    transducer.ContractChanges.push_back({At(2024, 3, 18, 11, 24), contract});
    transducer.GasChanges = {
        {kStart, {.Density = 0.687F, .CarbonDioxide = 0.11F, .Nitrogen = 0.79F}},
        {At(2024, 3, 5, 14, 7), {.Density = 0.692F, .CarbonDioxide = 0.14F, .Nitrogen = 0.83F}}};
}

} // namespace

Meter SampleMeter(int firmware)
{
    Meter meter(firmware, std::size(kConsumers));
    meter.Serial = 20417;
    meter.Plant = "ООО \"Заречный кирпичный завод\", ГРП-2, г. Заречный, ул. Промышленная, 14";
    meter.Supplier = "Соколова Е.В.";
    meter.Customer = "Кузнецов А.Н.";
    meter.Formulas = {0x2A, 0x32};
    meter.Start = kStart;
    meter.End = At(2024, 4, 2, 11, 35);
    for (std::size_t i = 0; i < std::size(kConsumers); ++i)
        Commission(meter.Transducers[i], kConsumers[i]);

    meter.Outage(At(2024, 1, 17, 6, 12), At(2024, 1, 17, 6, 31));
    meter.Outage(At(2024, 3, 12, 14, 20), At(2024, 3, 12, 15, 45));
    meter.Event(At(2024, 2, 9, 3, 40), At(2024, 2, 9, 5, 5), kTemperatureOutOfRange);
    meter.Event(At(2024, 3, 7, 16, 2), At(2024, 3, 7, 16, 24), kBadSignal);
    meter.Event(At(2024, 3, 21, 9, 15), At(2024, 3, 21, 11, 50), kPressureOutOfRange);
    meter.Event(At(2024, 3, 26, 13, 5), At(2024, 3, 26, 13, 17), kFlowAboveMax);
    meter.Event(At(2024, 3, 14, 19, 30), At(2024, 3, 14, 20, 10), kNoData, 2);
    meter.Event(At(2024, 3, 8, 0, 0), At(2024, 3, 11, 6, 0), kNoFlow, 3);
    return meter;
}

} // namespace tamiq::sim
