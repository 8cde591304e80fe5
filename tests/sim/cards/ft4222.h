#pragma once

#include "sim/cards/chips.h"

#include <QString>

#include <functional>
#include <string>

namespace tamiq::sim {

/// An FT4222 behind the stand-in library (sim/stand_in/), plugged in while it lives.
class Ft4222 {
public:
    /// Puts the stand-in into `folder` under the names of both libraries.
    Ft4222(SpiChip& chip, const QString& folder);
    Ft4222(const Ft4222&) = delete;
    ~Ft4222() { *socket_ = nullptr; }

    SpiChip& Chip;
    /// The descriptions in the library's device list. Only an "FT4222 A" opens.
    std::vector<std::string> Devices{"FT4222 A", "FT4222 B"};
    /// The status of a call, which is spelled as in `Calls`.
    std::function<unsigned(const std::string& call)> Status = [](const std::string&) { return 0U; };

    /// "Open 0", "SetClock 2", "Init 1 0 0 0 1", "MaxSize", "SetCS 0", "Transfer 4", "Close".
    std::vector<std::string> Calls;

private:
    Ft4222** socket_;
};

} // namespace tamiq::sim
