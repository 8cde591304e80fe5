#pragma once

#include "base/bytes.h"

namespace tamiq {

std::uint16_t Crc16Step(std::uint16_t crc, std::uint8_t byte);

/// CRC-16/MODBUS. Bytes that end with their own CRC, low byte first, give 0.
std::uint16_t Crc16ModBus(ByteView bytes);

/// CRC-32/ISO-HDLC.
std::uint32_t Crc32(ByteView bytes);

} // namespace tamiq
