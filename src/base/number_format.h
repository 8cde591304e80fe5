#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Numbers are shown the Russian way on every host: a decimal comma and no digit grouping.
namespace tamiq {

/// The significant digits of a stored float.
constexpr int kFloatDigits = 7;

/// Rounds to `digits` significant digits, then to `decimals` (clamped to 0..18), halves away from zero.
/// More than `digits` digits before the comma give the general format. No numbers are "NAN", "INF", "-INF".
QString FormatFixed(double value, int decimals, int digits = kFloatDigits);

/// The shortest text with at most `digits` significant digits; "1,2346E+05" when they do not reach the comma
/// or the value lies below 0,00001.
QString FormatGeneral(double value, int digits = kFloatDigits);

/// The C format "%.*f", which text files use: always with a point.
QString FormatCFloat(double value, int decimals = 6);

/// Upper-case hexadecimal digits, at least `width` of them, without a prefix.
QString FormatHex(std::uint32_t value, int width);

/// A finite number with either "." or "," before its fraction.
std::optional<double> StrToFloatAnySep(QString text);

} // namespace tamiq
