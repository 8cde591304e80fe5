#pragma once

#include "run/run_context.h"

namespace tamiq {

struct AddressSearch {
    /// Goes on from the request's port through every later one.
    bool AlsoDetectCOMPortNumber = false;
    /// Told every address that answers, for the address field.
    std::function<void(int address)> Found = [](int) {};
};

/// Asks the addresses 1 to 254 of a serial link for their identification. True when it ran to its end.
bool SearchDeviceAddress(RunContext& run, const AddressSearch& search);

/// Looks for the COM flash adapter on every port, and tells `found` each port that has one.
/// True when it ran to its end.
bool SearchUsbFlashAdapter(RunContext& run, const std::function<void(int port)>& found);

} // namespace tamiq
