#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace tamiq {
namespace {

constexpr int kMaxDigits = 18;
constexpr int kSmallestPlainExponent = -4; // 0,00001 is 0.1E-4

/// The magnitude 0.<digits> x 10^exponent. Zero has no digits.
struct Decimal {
    std::string digits;
    int exponent = 0;

    char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

    /// Keeps `count` digits, rounding a half up, and drops trailing zeros.
    void Round(int count)
    {
        const bool up = DigitAt(count) >= '5';
        digits.resize(std::clamp<std::size_t>(std::max(count, 0), 0, digits.size()));
        digits.erase(digits.find_last_not_of(up ? '9' : '0') + 1);
        if (up && digits.empty()) {
            digits = "1";
            ++exponent;
        } else if (up) {
            ++digits.back();
        }
    }
};

Decimal ToDecimal(double value, int significant)
{
    if (value == 0)
        return {};
    char text[32];
    char* const end =
        std::to_chars(text, std::end(text), std::fabs(value), std::chars_format::scientific, kMaxDigits - 1)
            .ptr;
    const char* const mark = std::find(text, end, 'e');

    Decimal decimal;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, decimal.exponent);
    ++decimal.exponent;
    text[1] = text[0];
    decimal.digits.assign(text + 1, std::min(significant + 1, kMaxDigits));
    decimal.Round(significant);
    return decimal;
}

QString Plain(bool negative, const Decimal& decimal, int decimals)
{
    std::string text = negative && !decimal.digits.empty() ? "-" : "";
    if (decimal.exponent <= 0)
        text += '0';
    for (int i = 0; i < decimal.exponent; ++i)
        text += decimal.DigitAt(i);
    if (decimals > 0)
        text += ',';
    for (int i = 0; i < decimals; ++i)
        text += decimal.DigitAt(decimal.exponent + i);
    return QString::fromLatin1(text.data(), std::ssize(text));
}

QString NoNumber(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

QString FormatFixed(double value, int decimals, int digits)
{
    if (!std::isfinite(value))
        return NoNumber(value);
    decimals = std::clamp(decimals, 0, kMaxDigits);
    Decimal decimal = ToDecimal(value, digits);
    if (decimal.exponent > digits)
        return FormatGeneral(value, digits);
    decimal.Round(decimal.exponent + decimals);
    return Plain(value < 0, decimal, decimals);
}

QString FormatGeneral(double value, int digits)
{
    if (!std::isfinite(value))
        return NoNumber(value);
    Decimal decimal = ToDecimal(value, digits);
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent <= digits && decimal.exponent >= kSmallestPlainExponent)
        return Plain(value < 0, decimal, count - decimal.exponent);

    const int power = std::exchange(decimal.exponent, 1) - 1;
    return Plain(value < 0, decimal, count - 1) + QString::asprintf("E%+03d", power);
}

QString FormatCFloat(double value, int decimals)
{
    char text[400]; // the largest double has 309 digits before the point
    const char* const end = std::to_chars(text, std::end(text), value, std::chars_format::fixed,
                                          std::clamp(decimals, 0, kMaxDigits))
                                .ptr;
    return QString::fromLatin1(text, end - text);
}

QString FormatHex(std::uint32_t value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, '0');
}

std::optional<double> StrToFloatAnySep(QString text)
{
    bool isNumber = false;
    const double value = text.replace(',', '.').toDouble(&isNumber);
    return isNumber && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace tamiq
