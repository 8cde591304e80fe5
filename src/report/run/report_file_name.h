#pragma once

#include "run/run_context.h"

namespace tamiq {

/// The name of a report's PDF: the transducer's number, a tag such as "_(Days_Report)_", and the time.
QString ReportFileName(const RunContext& run, const QString& tag);

} // namespace tamiq
