#pragma once

#include "device/answer.h"
#include "device/request.h"

#include <optional>

// The commands that change the recorder's own settings. They send their values unchecked.
namespace tamiq {

bool SetDateTime(sRequest& request, sAnswer& answer, DateTime time);
bool SetReportHour(sRequest& request, sAnswer& answer, int hour);

/// Returns the factory number of the transducer that the recorder has found at `address`.
std::optional<int> ConnectPP(sRequest& request, sAnswer& answer, int transducer, int address);
bool DisconnectPP(sRequest& request, sAnswer& answer, int transducer);

} // namespace tamiq
