#pragma once

#include "report/data/builders/report.h"
#include "report/render/document.h"

namespace tamiq {

/// Arranges a report's lines and tables as its form wants them.
Document ComposeDocument(const Report& report);

} // namespace tamiq
