#pragma once

#include "sim/meter/device.h"

namespace tamiq::sim {

/// The recorder's holding registers, for functions 3 and 16. Values pass low byte first, as in its memory.
class Registers {
public:
    Registers(Device& device, const Recorder& habits) : device_(device), habits_(habits) {}

    Bytes Read(int first, int count) const;
    void Write(int first, const Bytes& values);

private:
    Bytes GasRegisters() const;
    void WriteGas(int first, const Bytes& values);

    Device& device_;
    const Recorder& habits_;
    int block_ = 0;
    int transducer_ = 1;
    Bytes newGas_; ///< The gas registers as written so far; they take effect with the gas type.
};

} // namespace tamiq::sim
