#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

/// Gives both records the type of a card or a dump, and the geometry and channels that follow from it.
inline void TakeFlashType(sRequest& request, sAnswer& answer, FlashType type)
{
    request.FlashType = answer.FlashType = type;
    request.PageCount = GeometryOf(type).PageCount;
    request.PageSize = GeometryOf(type).PageSize;
    answer.ChannelCount = ChannelCountOf(type);
}

} // namespace tamiq
