#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

/// Finds out what is at the other end: fills the identification of the answer and the flash geometry of the
/// request. For an image file it also settles the connection code.
bool IdentifyDevice(sRequest& request, sAnswer& answer);

/// The identification by function 70, which needs the password.
bool ReadIdent(sRequest& request, sAnswer& answer);

} // namespace tamiq
