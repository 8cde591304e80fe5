#pragma once

#include "base/error_code.h"

#include <QRect>
#include <QString>
#include <gmock/gmock.h>

// Lets GoogleTest show these types in a failed expectation.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect& place, std::ostream* out)
{
    *out << place.width() << " x " << place.height() << " at " << place.x() << ", " << place.y();
}

namespace tamiq {

inline void PrintTo(ErrorCode code, std::ostream* out)
{
    *out << static_cast<int>(code);
}

} // namespace tamiq
