#pragma once

#include "sim/meter/device.h"

#include <utility>

namespace tamiq::sim {

/// The maker's own function. Offsets into a request count from its address byte.
class Function70 {
public:
    Function70(Device& device, const Recorder& habits) : device_(device), habits_(habits) {}

    /// What follows the address, the function and the sub-function in the answer.
    Bytes Answer(const Bytes& request);
    Bytes TakePrintout() { return std::exchange(printout_, {}); }

private:
    /// An archive on its way, portion by portion.
    struct Transfer {
        Bytes Request; ///< With portion control 0.
        std::vector<Bytes> Records;
        int Portion = 0;
    };

    Bytes Identify(const Bytes& request);
    Bytes SendPortion(const Bytes& request);
    Bytes SendDayOfDate(const Bytes& request);
    Bytes SendCurrentValues(const Bytes& request);
    Bytes SendMemory(const Bytes& request);
    Bytes Print(const Bytes& request);
    Bytes SetMedium(const Bytes& request);
    Bytes ExchangeComposition(const Bytes& request);
    Bytes SetClock(const Bytes& request);
    Bytes SetReportHour(const Bytes& request);
    Bytes Connect(const Bytes& request);
    Bytes Disconnect(const Bytes& request);

    Device& device_;
    const Recorder& habits_;
    Transfer transfer_;
    Bytes printout_;
    /// By transducer, the last composition request: no block shows its kind of percentages and heat values.
    std::map<int, Bytes> compositions_;
};

} // namespace tamiq::sim
