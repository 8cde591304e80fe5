#pragma once

#include <QString>

namespace tamiq {

/// "caption: text" on a line of standard error, where a scheduled job's output is kept.
void ToStandardError(const QString& caption, const QString& text);

/// A line alone on standard output, in the system's encoding of file names when it is a path.
void ToStandardOutput(const QString& line);

} // namespace tamiq
