#pragma once

#include "report/data/report.h"

class QPrinter;

namespace tamiq {

/// Where a report's PDF goes: into `folder` when that exists, else into the current folder.
QString ReportPdfPath(const Report& report, const QString& folder);

/// False when the file cannot be written; then whatever had that name is untouched.
bool ExportReportPdf(const Report& report, const QString& path);

/// Prints the pages and copies that the printer is set to.
bool PrintReport(const Report& report, QPrinter& printer);

} // namespace tamiq
