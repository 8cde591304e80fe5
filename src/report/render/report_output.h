#pragma once

#include "report/data/builders/report.h"

#include <optional>

class QPrinter;

namespace tamiq {

/// Where a report's PDF goes: into `folder` when that exists, else into the current folder.
QString ReportPdfPath(const Report& report, const QString& folder);

/// False when the file cannot be written; then whatever had that name is untouched. `reason`, when given,
/// receives the system's reason, in Russian.
bool ExportReportPdf(const Report& report, const QString& path, QString* reason = nullptr);
/// Writes the PDF whole under `path`, or, where anything has that name, under the first free one of
/// "name_2.pdf", "name_3.pdf" and so on: no report replaces another. The path written, or none.
std::optional<QString> ExportNewReportPdf(const Report& report, const QString& path,
                                          QString* reason = nullptr);

/// Prints the pages and copies that the printer is set to.
bool PrintReport(const Report& report, QPrinter& printer);

} // namespace tamiq
