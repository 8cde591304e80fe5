#include "devicedata/field_text.h"

#include "base/code_page.h"
#include "base/conversions.h"
#include "base/number_format.h"
#include "device/baud_rates.h"
#include "devicedata/block_texts.h"

#include <cmath>

namespace tamiq {
namespace {

using enum FieldFormat;

QString FormatNumber(const CommonField& field, std::uint32_t number, bool hourlyLosses)
{
    const auto low = static_cast<std::uint8_t>(number);
    const auto withSign =
        field.Width == 2 ? static_cast<std::int16_t>(number) : static_cast<std::int32_t>(number);
    switch (field.Format) {
    case Signed: return QString::number(withSign);
    case Losses: return hourlyLosses ? FormatHourlyLosses(number) : QString::number(withSign);
    case Hex: return "0x" + FormatHex(number, 2);
    case HexWord:
    case PasswordWord: return "0x" + FormatHex(number, 4);
    case Bcd: return QString::number(BcdToByte(low));
    case Tenths: return FormatFixed(number / 10.0, 1);
    case Squared: return QString::number(number * number);
    case Correction: return FormatClockCorrection(low);
    case Formula: return FormatChannelSumFormula({low});
    case Build:
        return number < kBaudRates.size() ? QString::number(kBaudRates[number]) : "0x" + FormatHex(number, 2);
    default: return QString::number(number);
    }
}

std::optional<std::int64_t> ParseInteger(const QString& text, int base)
{
    bool valid = false;
    const std::int64_t number = text.trimmed().toLongLong(&valid, base);
    return valid ? std::optional(number) : std::nullopt;
}

std::optional<std::int64_t> ParseNumber(FieldFormat format, const QString& text, bool hourlyLosses)
{
    constexpr int kLargestBcd = 99;
    constexpr double kBeyondAnyField = 1e12;
    if (format == Hex || format == Build)
        return ParseInteger(text, 16);
    if (format == Losses && hourlyLosses) {
        const std::optional<double> flow = StrToFloatAnySep(text);
        if (!flow || *flow < 0 || *flow > kBeyondAnyField)
            return {};
        return Truncate(*flow * 100 + 0.5);
    }

    const std::optional<std::int64_t> number = ParseInteger(text, 10);
    if (!number || (format != Bcd && format != Squared))
        return number;
    if (*number < 0 || (format == Bcd && *number > kLargestBcd))
        return {};
    return format == Bcd ? ByteToBcd(static_cast<std::uint8_t>(*number)) : Truncate(std::sqrt(*number));
}

bool Fits(const CommonField& field, std::int64_t number)
{
    const std::int64_t limit = std::int64_t{1} << (8 * field.Width);
    const bool mayBeNegative = field.Format == Signed || field.Format == Losses;
    return number < limit && number >= (mayBeNegative ? -limit / 2 : 0);
}

} // namespace

bool IsSecret(const CommonField& field)
{
    return field.Format == Password || field.Format == PasswordWord;
}

QString FormatField(const CommonField& field, ByteReader block, bool hourlyLosses)
{
    const ByteView bytes = block.View(field.Offset, field.Width);
    switch (field.Format) {
    case Password: return Cp1251Field(bytes);
    case BcdClock:
    case BinaryClock: return FormatClock(field.Clock(block));
    case OperatingTime: return FormatOperatingTime(ReadRunTime(block, field.Offset));
    case HexBytes: {
        QString digits = "0x";
        for (const std::uint8_t byte : bytes)
            digits += FormatHex(byte, 2);
        return digits;
    }
    default: return FormatNumber(field, field.Number(block), hourlyLosses);
    }
}

std::optional<Bytes> ParseField(const CommonField& field, const QString& text, bool hourlyLosses)
{
    Bytes bytes;
    if (field.Format == Password) {
        bytes = ToCp1251(text);
    } else {
        const std::optional<std::int64_t> number = ParseNumber(field.Format, text, hourlyLosses);
        if (!number || !Fits(field, *number))
            return {};
        bytes = ByteWriter().U32(static_cast<std::uint32_t>(*number)).Take();
    }
    bytes.resize(field.Width);
    return bytes;
}

} // namespace tamiq
