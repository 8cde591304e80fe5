#pragma once

#include "base/bytes.h"

#include <QByteArray>

namespace tamiq::test {

/// `Hex("01 11 C0 2C")`
inline Bytes Hex(const char* text)
{
    const QByteArray bytes = QByteArray::fromHex(text);
    return {bytes.begin(), bytes.end()};
}

} // namespace tamiq::test
