#pragma once

#include <QString>

namespace tamiq {

/// "caption: text" on a line of standard error, where a scheduled job's output is kept.
void ToStandardError(const QString& caption, const QString& text);

} // namespace tamiq
