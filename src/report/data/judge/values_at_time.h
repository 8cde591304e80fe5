#pragma once

#include "device/answer.h"

#include <span>

// A report states what was in force during its period, not what the recorder holds now. Times are values of
// the run-time counter in hours, and are compared in whole seconds. Nothing means that no record applies.
namespace tamiq {

/// The nearest whole second; 0 for what is no number.
std::int64_t WholeSeconds(double hours);

struct GasInForce {
    int Medium = 0;
    float Density = 0;
    float N2 = 0; ///< per cent; -1 when neither the record nor the transducer's block lists it
    float Co2 = 0;
};

/// The share that a block lists for a component code, else -1.
float ListedShare(const PPDataBlock& block, int code);

std::optional<GasInForce> GetGasCompositionAtTime(const sAnswer& answer, double hours);
/// At the start of a day, by the place in the ring that its record names.
std::optional<GasInForce> GetGasCompositionAtTimeRing(const sAnswer& answer, int transducer, RingSpan day);

/// `records` are one transducer's changes, oldest first; each holds all values in force after it.
std::optional<sConstRec32> GetConstantsAtTime(std::span<const sConstRec32> records, double hours);
std::optional<sConstRec32> GetConstantsAtTimeRing(const sAnswer& answer, int transducer, RingSpan day);

struct ContractValues {
    std::int32_t Flow = 0;   ///< Qдог
    std::int32_t Losses = 0; ///< ПТП
};

/// The contract values of a transducer (1 to 4), with the fallbacks for a time before its oldest record.
/// Both are `kNotAvailable` once the ring has wrapped over them.
ContractValues GetChannelConstantsAtTime(const CommonBlock800& block, std::span<const sConstRec32> records,
                                         int transducer, double hours);
/// Those that bill an hour that began at `hours`, of a day that ends at `dayEnd`. An hour before the oldest
/// record that the ring holds, in the day that wrote it, takes that record's: it holds all values, and those
/// that it did not change were in force before it.
ContractValues GetChannelConstantsOfHour(const CommonBlock800& block, std::span<const sConstRec32> records,
                                         int transducer, double hours, double dayEnd);

} // namespace tamiq
