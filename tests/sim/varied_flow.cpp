#include "sim/varied_flow.h"

#include "sim/meter/family.h"
#include "sim/meter/fields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamiq::sim {

namespace {

using namespace std::chrono_literals;

constexpr double kStandardPressure = 101.325; // kPa
constexpr double kStandardKelvin = 293.15;
constexpr double kKcalInGcal = 1e6;

/// A number in [0, 1) that the seed, the hour and a draw alone decide.
double Draw(std::uint64_t seed, std::int64_t hour, std::uint64_t draw)
{
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL +
                      static_cast<std::uint64_t>(hour) * 0xBF58476D1CE4E5B9ULL + draw * 0x94D049BB133111EBULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
}

double EvenWhole(double value)
{
    return 2 * std::round(value / 2);
}

/// Of the day's cycle: 1 at its peak, -1 at its trough, the peak at 10:00 and the trough at 22:00.
double Cycle(int hourOfDay, double shift)
{
    return std::cos(2 * std::numbers::pi * (hourOfDay - 10 - shift) / 24);
}

} // namespace

Conditions VariedFlow::At(Time hour) const
{
    const std::int64_t index = std::chrono::floor<std::chrono::hours>(hour).time_since_epoch().count();
    const int hourOfDay = Stamp(hour).Hour;
    const double working =
        MeanWorkingFlow * (1 + DayCycle * Cycle(hourOfDay, 0)) * (1 + Swing * (2 * Draw(Seed, index, 0) - 1));
    // The line's pressure falls as the day's draw rises; the gas is warmest in the afternoon.
    const double middle = (MinPressure + MaxPressure) / 2;
    const double pressure = std::clamp(middle - 0.6 * (MaxPressure - middle) * Cycle(hourOfDay, 0) +
                                           0.4 * (MaxPressure - middle) * (2 * Draw(Seed, index, 1) - 1),
                                       MinPressure, MaxPressure);
    const double warm = (MinCelsius + MaxCelsius) / 2;
    const double celsius = std::clamp(warm + 0.7 * (MaxCelsius - warm) * Cycle(hourOfDay, 5) +
                                          0.3 * (MaxCelsius - warm) * (2 * Draw(Seed, index, 2) - 1),
                                      MinCelsius, MaxCelsius);
    const auto storedPressure = static_cast<float>(pressure);
    const auto storedCelsius = static_cast<float>(celsius);
    const double evenWorking = EvenWhole(working);
    const double standard = evenWorking * storedPressure / kStandardPressure * kStandardKelvin /
                            (storedCelsius + kZeroCelsius) * Compressibility;
    return {.Flow = EvenWhole(standard),
            .WorkingFlow = evenWorking,
            .Pressure = storedPressure,
            .Celsius = storedCelsius};
}

Conditions VariedFlow::HeatAt(Time hour) const
{
    Conditions conditions = At(hour);
    const double mass = EvenWhole(conditions.Flow * Density);
    conditions.Flow = mass;
    conditions.WorkingFlow = mass * Enthalpy / kKcalInGcal;
    return conditions;
}

void Vary(Meter& meter, const VariedFlow& flow)
{
    const bool heat = CountsHeat(meter.Firmware);
    for (std::size_t i = 0; i < meter.Transducers.size(); ++i) {
        Transducer& transducer = meter.Transducers[i];
        VariedFlow own = flow;
        own.Seed = flow.Seed + 1000 * i;
        own.MeanWorkingFlow = flow.MeanWorkingFlow * static_cast<double>(i + 1);
        transducer.MaxFlow = static_cast<float>(10 * own.MeanWorkingFlow);
        transducer.MinFlow = static_cast<float>(own.MeanWorkingFlow / 20);
        transducer.Varying = [own, heat](Time hour) { return heat ? own.HeatAt(hour) : own.At(hour); };
    }
}

namespace {

template <typename Of>
double Between(const Meter& meter, int number, Time from, Time to, Of of)
{
    const Transducer& transducer = meter.PP(number);
    double sum = 0;
    for (Time at = from; at < to;) {
        const Time hourEnd = std::chrono::floor<std::chrono::hours>(at) + 1h;
        const Time until = std::min(hourEnd, to);
        const Conditions now = transducer.Varying
                                   ? transducer.Varying(std::chrono::floor<std::chrono::hours>(at))
                                   : transducer.Steady;
        sum += of(now) * static_cast<double>((until - at).count()) / 3600;
        at = until;
    }
    return sum;
}

} // namespace

double FlowBetween(const Meter& meter, int number, Time from, Time to)
{
    return Between(meter, number, from, to, [](const Conditions& now) { return now.Flow; });
}

double WorkingFlowBetween(const Meter& meter, int number, Time from, Time to)
{
    return Between(meter, number, from, to, [](const Conditions& now) { return now.WorkingFlow; });
}

} // namespace tamiq::sim
