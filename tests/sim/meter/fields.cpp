#include "sim/meter/fields.h"

#include <bit>

namespace tamiq::sim {

namespace {

/// Where a code page puts the two runs of the Russian alphabet, and the letter outside them.
struct CodePage {
    int CapitalA;
    int SmallR;
    int CapitalYo;
    int SmallYo;
};

Bytes Encode(const QString& text, const CodePage& page)
{
    const auto encode = [&](char16_t letter) -> int {
        if (letter >= u'А' && letter <= u'п')
            return page.CapitalA + (letter - u'А');
        if (letter >= u'р' && letter <= u'я')
            return page.SmallR + (letter - u'р');
        if (letter == u'Ё' || letter == u'ё')
            return letter == u'Ё' ? page.CapitalYo : page.SmallYo;
        return letter < 0x80 ? letter : '?';
    };
    Bytes bytes;
    for (const QChar letter : text)
        bytes.push_back(static_cast<std::uint8_t>(encode(letter.unicode())));
    return bytes;
}

} // namespace

Fields& Fields::U8(int at, std::int64_t value)
{
    bytes_.at(at) = static_cast<std::uint8_t>(value);
    return *this;
}

Fields& Fields::F32(int at, double value)
{
    return U32(at, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
}

Fields& Fields::F24(int at, double value)
{
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    return U8(at, bits >> 8).U8(at + 1, (bits >> 24 & 0x80) | (bits >> 16 & 0x7F)).U8(at + 2, bits >> 23);
}

Fields& Fields::Raw(int at, std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes)
        U8(at++, byte);
    return *this;
}

Fields& Fields::Text(int at, int width, const QString& text)
{
    return Raw(at, ToCp866(text.leftJustified(width, u' ', true)));
}

Fields& Fields::RunTime(int at, std::chrono::seconds runTime)
{
    const std::int64_t seconds = runTime.count();
    return U8(at, seconds % 60).U8(at + 1, seconds / 60 % 60).U16(at + 2, seconds / 3600);
}

Fields& Fields::Minute(int at, Time time)
{
    const Stamp stamp(time);
    for (const int field : {stamp.Minute, stamp.Hour, stamp.Day, stamp.Month, stamp.Year})
        U8(at++, field);
    return *this;
}

Fields& Fields::Clock(int at, Time time)
{
    const Stamp stamp(time);
    for (const int field :
         {stamp.Second, stamp.Minute, stamp.Hour, stamp.Weekday, stamp.Day, stamp.Month, stamp.Year})
        U8(at++, field);
    return *this;
}

Fields& Fields::ToBcd(int at, int count)
{
    for (int i = at; i < at + count; ++i)
        U8(i, Bcd(bytes_.at(i)));
    return *this;
}

Fields& Fields::Seal()
{
    const int length = static_cast<int>(bytes_.size()) - 2;
    return U16(length, LineCrc(Slice(bytes_, 0, length)));
}

std::uint16_t LineCrc(std::span<const std::uint8_t> bytes)
{
    unsigned crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1;
    }
    return static_cast<std::uint16_t>(crc);
}

Bytes ToCp866(const QString& text)
{
    return Encode(text, {.CapitalA = 0x80, .SmallR = 0xE0, .CapitalYo = 0xF0, .SmallYo = 0xF1});
}

Bytes ToCp1251(const QString& text)
{
    return Encode(text, {.CapitalA = 0xC0, .SmallR = 0xF0, .CapitalYo = 0xA8, .SmallYo = 0xB8});
}

std::span<const std::uint8_t> Slice(const Bytes& bytes, int at, int count)
{
    return std::span(bytes).subspan(at, count);
}

void Append(Bytes& target, std::span<const std::uint8_t> bytes)
{
    target.insert(target.end(), bytes.begin(), bytes.end());
}

} // namespace tamiq::sim
