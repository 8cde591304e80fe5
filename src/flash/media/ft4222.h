#pragma once

#include "flash/media/spi_bridge.h"

// The PC adapter of type 3. Without its libraries (see `LoadFtdiLibraries`) none is found.
namespace tamiq {

std::vector<AdapterEntry> RefreshFt4222List();

/// Opens the request's adapter. Null on failure.
std::unique_ptr<SpiBridge> OpenFt4222(const sRequest& request, sAnswer& answer);

} // namespace tamiq
