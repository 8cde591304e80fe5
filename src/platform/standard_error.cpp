#include "platform/standard_error.h"

#include <iostream>

namespace tamiq {

void ToStandardError(const QString& caption, const QString& text)
{
    std::cerr << caption.toStdString() << ": " << text.toStdString() << std::endl;
}

} // namespace tamiq
