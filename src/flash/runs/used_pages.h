#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

/// The last page, short of the service page, in which the identified source keeps anything.
int LastUsedPage(const sRequest& request, const sAnswer& answer);

} // namespace tamiq
