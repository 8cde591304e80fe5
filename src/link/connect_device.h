#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

// The characters that the hub's login has room for.
constexpr int kNotifierImeiSize = 15;
constexpr int kNotifierSerialSize = 5;

/// Opens the prepared link, or takes over one that was kept open for the same meter. When the hub says that
/// the notifier is offline the result is true, with `NotifierOffline` left in the answer.
bool ConnectDevice(sRequest& request, sAnswer& answer);

/// Names the request's notifier to the hub.
bool HubLogin(sRequest& request, sAnswer& answer);

/// Fills `HubRegisters`. False with `NotifierOffline` when the hub answered but has no such notifier online.
bool HubReadStatus(sRequest& request, sAnswer& answer);

/// The request's serial settings, as `TComPort::Open` takes them.
ComPortSettings ComPortSettingsOf(const sRequest& request);

} // namespace tamiq
