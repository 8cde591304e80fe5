#pragma once

#include <cstdint>
#include <span>

namespace tamiq {

// 0 °C in kelvins, and in their hundredths.
constexpr double kZeroCelsius = 273.15;
constexpr int kZeroCelsiusHundredths = 27'315;
/// Whole kelvins and graduation ranges count their °C from here instead.
constexpr int kWholeZeroCelsius = 273;

constexpr int WholeCelsius(int kelvins)
{
    return kelvins - kWholeZeroCelsius;
}

/// Nibbles above 9 count at face value: 0xFF gives 165.
constexpr std::uint8_t BcdToByte(std::uint8_t bcd)
{
    return static_cast<std::uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F));
}

constexpr std::uint8_t ByteToBcd(std::uint8_t value)
{
    return static_cast<std::uint8_t>(value / 10 * 16 + value % 10);
}

/// The recorder's float: 15 bits of fraction and the sign in two bytes, then the exponent.
float Float24ToFloat(std::span<const std::uint8_t, 3> stored);

/// Fills `digits` with the lowest decimal digits of `value`, as numbers 0 to 9, least significant first.
void UInt32ToDecimalDigits(std::uint32_t value, std::span<std::uint8_t> digits);

/// Drops the fraction. What a 64-bit integer cannot hold, NaN included, gives 0.
std::int64_t Truncate(long double value);

} // namespace tamiq
