#include "report/data/builders/pin.h"

#include "base/conversions.h"
#include "base/number_format.h"
#include "report/data/days/billing.h"

#include <QRandomGenerator>

#include <cmath>
#include <numeric>
#include <ranges>

namespace tamiq {
namespace {

constexpr int kPinDigitCount = 4;
constexpr int kLetterCount = 26;

std::uint32_t Mix(std::uint32_t key, std::initializer_list<std::uint32_t> values)
{
    std::uint32_t sum = 0;
    for (const std::uint32_t value : values)
        sum += value ^ key;
    return sum;
}

/// Each byte weighs as a decimal digit whatever its value: the character "1" counts as 49.
std::uint32_t KeyOf800(const PasswordText& password)
{
    std::uint32_t key = 0;
    for (const std::uint8_t digit : password)
        key = key * 10 + digit;
    return key;
}

std::uint32_t KeyOf400(const PasswordText& password)
{
    std::uint32_t key = 0;
    for (const std::uint8_t digit : password | std::views::reverse)
        key = key * 10 + (digit & 0x0F);
    return key;
}

QString LowDigits(std::uint32_t value, int count)
{
    Bytes digits(count);
    UInt32ToDecimalDigits(value, digits);
    QString text;
    for (const std::uint8_t digit : digits)
        text.prepend(QString::number(digit));
    return text;
}

QString Km9PinText(ByteReader image)
{
    constexpr std::size_t kPrintedBytes[] = {2, 3, 4, 5, 6, 7, 145, 8};
    QString text;
    for (const std::size_t at : kPrintedBytes)
        text += FormatHex(image.U8(at), 2);
    return text;
}

QString OlderMeterPinText(ByteReader image, Firmware firmware)
{
    constexpr std::size_t kHeadByte = 2;
    constexpr std::size_t kGreatestFlow = 42;
    constexpr std::size_t kTables = 72;
    constexpr std::size_t kFlags = 256;
    constexpr std::uint8_t kCountsAtBadSignal = 0x10;

    const auto sum = [image](std::size_t at, std::size_t count) {
        const ByteView run = image.View(kTables + at, count);
        return std::accumulate(run.begin(), run.end(), 0U);
    };
    const bool early = firmware < 325;
    const std::uint8_t flags = image.U8(kFlags);
    const auto greatestFlow = static_cast<std::uint16_t>(Truncate(std::floor(image.F24(kGreatestFlow))));
    return LowDigits(image.U8(kHeadByte), 2) + LowDigits(sum(0, 4), 3) + LowDigits(early ? 0 : sum(4, 9), 3) +
           LowDigits(sum(13, 1), 2) + LowDigits(sum(14, 1), 1) + LowDigits(greatestFlow, 4) +
           LowDigits(early ? (flags & kCountsAtBadSignal) != 0 : flags, 1);
}

} // namespace

std::uint32_t ComputePinNumber(const PasswordText& password, std::uint32_t firstQrab, std::uint32_t lastQnorm,
                               std::uint16_t lastHours, std::uint32_t lastVnorm)
{
    return Mix(KeyOf800(password), {firstQrab, lastQnorm, lastHours, lastVnorm});
}

std::uint32_t ComputePinNumberHours(const sAnswer& answer, std::uint32_t vrabItog, std::uint32_t vnuItog,
                                    std::uint32_t vitogItog, std::uint16_t hours)
{
    return Mix(KeyOf800(answer.Common800.ConstantsPassword), {vrabItog, vnuItog, vitogItog, hours});
}

std::uint32_t ComputePinNumberExt400(std::uint32_t qnorm, std::uint32_t vnorm, std::uint32_t vrab,
                                     std::uint16_t hours, std::uint16_t hoursOn, std::uint16_t ns1Minutes,
                                     const PasswordText& password)
{
    const auto ns1Seconds = static_cast<std::uint16_t>(ns1Minutes * kSecondsPerMinute);
    return Mix(KeyOf400(password), {qnorm, vnorm, vrab, hours, hoursOn, ns1Seconds});
}

QString PinDigitsOf(std::uint32_t pinNumber)
{
    return LowDigits(pinNumber, kPinDigitCount);
}

QString DrawPinLetters(int flagB13Days)
{
    if (flagB13Days > 0)
        return "WW";
    const int first = QRandomGenerator::global()->bounded(kLetterCount);
    const int second = (first + QRandomGenerator::global()->bounded(1, kLetterCount)) % kLetterCount;
    return QString(QChar('A' + first)) + QChar('A' + second);
}

QString BuildDevicePinText(const PPDataBlock& block, Firmware firmware)
{
    switch (block.Layout) {
    case PPLayout::Block300: return OlderMeterPinText(block.Image, firmware);
    case PPLayout::Block400: return Km9PinText(block.Image);
    default: return {};
    }
}

std::uint32_t PinNumber400(const sAnswer& answer, const DayFigures& lastDay)
{
    return ComputePinNumberExt400(lastDay.Qnorm, lastDay.Vnorm, lastDay.Vrab, lastDay.Tnar.Hours,
                                  static_cast<std::uint16_t>(Truncate(lastDay.TimeOn)),
                                  static_cast<std::uint16_t>(lastDay.Tns1),
                                  answer.Common400.ConstantsPassword);
}

} // namespace tamiq
