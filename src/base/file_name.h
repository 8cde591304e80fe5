#pragma once

#include <QString>

namespace tamiq {

/// Makes a text fit to be one file's name: separators and control characters become "_".
QString SafeFileName(QString text);

} // namespace tamiq
