#pragma once

#include "device/answer.h"
#include "device/plant_names_block.h"
#include "device/request.h"

// Writing the recorder's memory over a live link. A write that fails leaves the pieces before it written.
namespace tamiq {

/// Writes whole registers, 64 at most: where the range begins or ends inside one, its other byte becomes 0.
bool WriteBlock(sRequest& request, sAnswer& answer, int block, int offset, ByteView bytes);

/// Writes a whole flash page: `tables`, and zeros after them.
bool WriteCompositionTables(sRequest& request, sAnswer& answer, int page, ByteView tables);

bool WritePlantNamesBlock(sRequest& request, sAnswer& answer, const PlantNames& names);

} // namespace tamiq
