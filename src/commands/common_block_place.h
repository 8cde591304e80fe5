#pragma once

#include "device/exchange_log.h"
#include "device/firmware.h"

#include <optional>

namespace tamiq {

struct CommonBlockPlace {
    int Page = 0;
    std::size_t Size = 0;
};

/// Nothing for a firmware of no known family.
std::optional<CommonBlockPlace> CommonBlockPlaceOf(Firmware firmware, MemoryLayoutMode mode);

/// What the exchange log must not show of a page: the passwords in the common block, and its check word.
Secrets SecretsOfPage(Firmware firmware, MemoryLayoutMode mode, int page);

} // namespace tamiq
