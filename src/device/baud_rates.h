#pragma once

#include <array>

namespace tamiq {

/// The rates that users may choose. A recorder's speed code is an index into them.
constexpr std::array kBaudRates{2400,  4800,  9600,   14400,  19200,  28800,
                                38400, 57600, 115200, 230400, 460800, 921600};

} // namespace tamiq
