#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

enum class PrintKind { Hourly = 0, Daily = 3 };

/// Has the recorder print a report down the serial line, and leaves the text there for the caller to read.
/// After -35 and -36 the recorder prints all the same, though not the days asked for.
bool CommandPrintReport(sRequest& request, sAnswer& answer, PrintKind kind, Date first, Date last);

} // namespace tamiq
