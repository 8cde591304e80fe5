#pragma once

#include "base/bytes.h"

#include <QString>

// The recorder speaks code page 866, text files are in Windows-1251, and everything inside is Unicode.
// A character that a code page lacks is written as "?".
namespace tamiq {

QString FromCp866(ByteView bytes);
QString FromCp1251(ByteView bytes);
/// A text that ends with its field, or at a zero byte.
QString Cp1251Field(ByteView field);
Bytes ToCp866(QStringView text);
Bytes ToCp1251(QStringView text);

} // namespace tamiq
