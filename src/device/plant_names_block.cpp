#include "device/plant_names_block.h"

#include "base/code_page.h"
#include "device/flash_geometry.h"

#include <algorithm>

namespace tamiq {
namespace {

struct NameField {
    QString PlantNames::*Text;
    std::size_t At;
    std::size_t Size;
};

constexpr NameField kFields[] = {
    {&PlantNames::Plant, 0, 136}, {&PlantNames::Supplier, 136, 24}, {&PlantNames::Customer, 160, 24}};

/// Characters that follow each other in both code pages.
struct Stretch {
    int In866;
    int In1251;
    int Count;
};

/// Only the Russian letters and "№" are in code page 866. Any other sign is stored as in Windows-1251.
constexpr Stretch kRecoded[] = {
    {0x80, 0xC0, 48}, {0xE0, 0xF0, 16}, {0xF0, 0xA8, 1}, {0xF1, 0xB8, 1}, {0xFC, 0xB9, 1}};

std::uint8_t Recode(std::uint8_t byte, int Stretch::*from, int Stretch::*to)
{
    for (const Stretch& stretch : kRecoded) {
        if (const int place = byte - stretch.*from; place >= 0 && place < stretch.Count)
            return static_cast<std::uint8_t>(stretch.*to + place);
    }
    return byte;
}

QString DecodeText(ByteView stored)
{
    Bytes text(stored.size());
    std::ranges::transform(stored, text.begin(), [](std::uint8_t byte) -> std::uint8_t {
        return byte == kErasedByte || byte == '_' ? ' ' : Recode(byte, &Stretch::In866, &Stretch::In1251);
    });
    return Cp1251Field(text);
}

Bytes EncodeText(QString text)
{
    Bytes stored = ToCp1251(text.replace(QChar::Nbsp, u' '));
    for (std::uint8_t& byte : stored)
        byte = Recode(byte, &Stretch::In1251, &Stretch::In866);
    return stored;
}

} // namespace

PlantNames DecodePlantNames(ByteReader block)
{
    PlantNames names;
    for (const NameField& field : kFields)
        names.*field.Text = DecodeText(block.View(field.At, field.Size));
    return names;
}

Bytes EncodePlantNames(const PlantNames& names)
{
    Bytes block(kPlantNamesBlockSize, ' ');
    for (const NameField& field : kFields)
        CopyBytes(EncodeText((names.*field.Text).left(field.Size)), block, field.At);
    return block;
}

QString UnstorableCharacters(const PlantNames& names)
{
    const QString all = names.Plant + names.Supplier + names.Customer;
    QString unstorable;
    for (const QChar character : all) {
        const QString readBack = DecodeText(EncodeText(character));
        if (readBack != character && readBack != " " && !unstorable.contains(character))
            unstorable += character;
    }
    return unstorable;
}

} // namespace tamiq
