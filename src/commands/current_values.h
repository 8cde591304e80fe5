#pragma once

#include "device/answer.h"
#include "device/request.h"

// Both fill `answer.CurrentValues` for channel `request.PPNumber`, and leave it alone when they fail.
namespace tamiq {

/// By function 70.
bool RequestCurrentValues(sRequest& request, sAnswer& answer);

/// By holding registers, for the "03/16" command set.
bool ReadCurrentValuesStd(sRequest& request, sAnswer& answer);

} // namespace tamiq
