#include "base/crc.h"

#include <array>

namespace tamiq {
namespace {

template <typename Word, Word kReflectedPolynomial>
Word Step(Word crc, std::uint8_t byte)
{
    static constexpr auto kTable = [] {
        std::array<Word, 256> table{};
        for (std::size_t index = 0; index < table.size(); ++index) {
            auto value = static_cast<Word>(index);
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
            table[index] = value;
        }
        return table;
    }();
    return kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

std::uint16_t Crc16Step(std::uint16_t crc, std::uint8_t byte)
{
    return Step<std::uint16_t, 0xA001>(crc, byte);
}

std::uint16_t Crc16ModBus(ByteView bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes)
        crc = Crc16Step(crc, byte);
    return crc;
}

std::uint32_t Crc32(ByteView bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : bytes)
        crc = Step<std::uint32_t, 0xEDB88320>(crc, byte);
    return ~crc;
}

} // namespace tamiq
