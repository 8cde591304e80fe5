#pragma once

#include "sim/calendar.h"
#include "sim/slave.h"

#include <QString>

#include <span>

namespace tamiq::sim {

constexpr double kZeroCelsius = 273.15;

constexpr int Bcd(int value)
{
    return value / 10 * 16 + value % 10;
}

/// A record of fixed size, zero at first, whose little-endian fields are set by offset. Each field takes
/// the low bits of its value.
class Fields {
public:
    explicit Fields(int size) : bytes_(size) {}

    Fields& U8(int at, std::int64_t value);
    Fields& U16(int at, std::int64_t value) { return U8(at, value).U8(at + 1, value >> 8); }
    Fields& U32(int at, std::int64_t value) { return U16(at, value).U16(at + 2, value >> 16); }
    Fields& F32(int at, double value);
    /// The older transducers' float: middle mantissa byte, sign with high mantissa, exponent.
    Fields& F24(int at, double value);
    Fields& Raw(int at, std::span<const std::uint8_t> bytes);
    /// Code page 866, cut or padded with blanks.
    Fields& Text(int at, int width, const QString& text);
    /// Seconds, minutes and 16 bits of hours.
    Fields& RunTime(int at, std::chrono::seconds runTime);
    /// Minute, hour, day, month, year.
    Fields& Minute(int at, Time time);
    /// Second, minute, hour, weekday, day, month, year.
    Fields& Clock(int at, Time time);
    /// Turns fields that are set already into packed BCD.
    Fields& ToBcd(int at, int count);
    /// Puts the CRC-16 of all bytes before them into the last two.
    Fields& Seal();

    operator const Bytes&() const { return bytes_; }

private:
    Bytes bytes_;
};

/// The CRC-16 of ModBus.
std::uint16_t LineCrc(std::span<const std::uint8_t> bytes);
Bytes ToCp866(const QString& text);
Bytes ToCp1251(const QString& text);
std::span<const std::uint8_t> Slice(const Bytes& bytes, int at, int count);
void Append(Bytes& target, std::span<const std::uint8_t> bytes);

} // namespace tamiq::sim
