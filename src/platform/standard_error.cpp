#include "platform/standard_error.h"

#include <QFile>

#include <iostream>

namespace tamiq {

void ToStandardError(const QString& caption, const QString& text)
{
    std::cerr << caption.toStdString() << ": " << text.toStdString() << std::endl;
}

void ToStandardOutput(const QString& line)
{
    std::cout << QFile::encodeName(line).toStdString() << std::endl;
}

} // namespace tamiq
