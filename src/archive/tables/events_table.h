#pragma once

#include "base/grid.h"
#include "device/firmware.h"
#include "device/request_records.h"

#include <span>

namespace tamiq {

/// A record holds the flags as they stood at one moment. This sorts `records` by run time, and replaces the
/// rows of `table` by the periods during which each event lasted, kind by kind. Without any it leaves one
/// empty row.
void BuildEventsTable(Grid& table, std::span<sEventRec> records, Firmware firmware);

} // namespace tamiq
