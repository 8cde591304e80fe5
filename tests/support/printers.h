#pragma once

#include "base/error_code.h"

#include <QString>
#include <gmock/gmock.h>

// Lets GoogleTest show these types in a failed expectation.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tamiq {

inline void PrintTo(ErrorCode code, std::ostream* out)
{
    *out << static_cast<int>(code);
}

} // namespace tamiq
