#pragma once

#include "base/bytes.h"

#include <string_view>

namespace tamiq {

/// An OLE compound file that holds one stream, filled up with zeros to whole sectors.
Bytes MakeCompoundFile(std::u16string_view streamName, Bytes stream);

} // namespace tamiq
