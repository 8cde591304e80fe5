#pragma once

#include "flash/media/spi_bridge.h"

// The PC adapter of type 2.
namespace tamiq {

std::vector<AdapterEntry> RefreshCp2130List();

/// Opens the request's adapter. Null on failure.
std::unique_ptr<SpiBridge> OpenCp2130(const sRequest& request, sAnswer& answer);

} // namespace tamiq
