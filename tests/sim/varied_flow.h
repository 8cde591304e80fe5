#pragma once

#include "sim/meter.h"

#include <cstdint>

namespace tamiq::sim {

/// What passes a meter whose gas varies as a real one's does: each hour's working flow swings about a day's
/// cycle, pressure and temperature wander within their graduation, and the standard flow is the working
/// flow at the hour's conditions, as the recorder counts it. The same seed and hour give the same hour, so
/// that a spoiled meter and its intact twin pass the same gas.
struct VariedFlow {
    std::uint64_t Seed = 40;
    double MeanWorkingFlow = 950; ///< m³/h
    double DayCycle = 0.25;   ///< The share by which the day's cycle lifts its peak and lowers its trough.
    double Swing = 0.35;      ///< The share by which an hour may lie off the cycle, either way.
    double MinPressure = 340; ///< kPa, absolute
    double MaxPressure = 580;
    double MinCelsius = -2;
    double MaxCelsius = 22;
    /// Of the gas at standard conditions to that at working ones: the recorder's factor K.
    double Compressibility = 1.01;
    /// Of a heat meter's medium: kilograms in a cubic metre at standard conditions, and kcal in a kilogram.
    double Density = 0.68;
    double Enthalpy = 660;

    /// The conditions of the hour that begins at `hour`. Flows are whole even numbers, so that each half
    /// hour passes whole m³ (or kg) and no hand figure of a fraction of an hour carries a fraction; the
    /// rounding lies within a cubic metre of thousands.
    Conditions At(Time hour) const;
    /// Of a heat meter: mass in kg/h as `Flow`, and heat in Gcal/h, of whole kcal, as `WorkingFlow`.
    Conditions HeatAt(Time hour) const;
};

/// Gives the meter's transducers the varied flow, transducer k its own seed and k times the mean, and a
/// block whose largest flow is ten times the mean working flow. A heat meter's transducer counts the
/// flow's mass and heat.
void Vary(Meter& meter, const VariedFlow& flow = {});

/// The standard volume (or mass) that transducer `number` passed from `from` to `to` at the conditions that
/// its history gives, with the recorder powered throughout.
double FlowBetween(const Meter& meter, int number, Time from, Time to);
/// Likewise of the working volume, or a heat meter's Gcal.
double WorkingFlowBetween(const Meter& meter, int number, Time from, Time to);

} // namespace tamiq::sim
