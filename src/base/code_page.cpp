#include "base/code_page.h"

#include <algorithm>
#include <string_view>

namespace tamiq {
namespace {

constexpr char16_t kFirstHigh = 0x80;

// The characters of the bytes 0x80 to 0xFF.
constexpr std::u16string_view kHigh866 = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                         u"абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                         u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                         u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
constexpr std::u16string_view kHigh1251 = u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\x98"
                                          u"™љ›њќћџ"
                                          u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
                                          u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                          u"абвгдежзийклмнопрстуфхцчшщъыьэюя";
static_assert(kHigh866.size() == 128 && kHigh1251.size() == 128);

QString Decode(ByteView bytes, std::u16string_view high)
{
    QString text;
    text.reserve(std::ssize(bytes));
    for (const std::uint8_t byte : bytes)
        text += QChar(byte < kFirstHigh ? char16_t{byte} : high[byte - kFirstHigh]);
    return text;
}

std::uint8_t EncodeCharacter(char16_t character, std::u16string_view high)
{
    if (character < kFirstHigh)
        return static_cast<std::uint8_t>(character);
    const std::size_t index = high.rfind(character);
    return index == std::u16string_view::npos ? '?' : static_cast<std::uint8_t>(kFirstHigh + index);
}

Bytes Encode(QStringView text, std::u16string_view high)
{
    Bytes bytes(text.size());
    std::uint8_t* next = bytes.data();
    for (const QChar character : text)
        *next++ = EncodeCharacter(character.unicode(), high);
    return bytes;
}

} // namespace

QString FromCp866(ByteView bytes)
{
    return Decode(bytes, kHigh866);
}

QString FromCp1251(ByteView bytes)
{
    return Decode(bytes, kHigh1251);
}

QString Cp1251Field(ByteView field)
{
    return FromCp1251({field.begin(), std::ranges::find(field, 0)});
}

Bytes ToCp866(QStringView text)
{
    return Encode(text, kHigh866);
}

Bytes ToCp1251(QStringView text)
{
    return Encode(text, kHigh1251);
}

} // namespace tamiq
