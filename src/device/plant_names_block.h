#pragma once

#include "base/bytes.h"

#include <QString>

// The names that head a recorder's reports, and the block in which it keeps them.
namespace tamiq {

constexpr std::size_t kPlantNamesBlockSize = 184;

struct PlantNames {
    QString Plant;    ///< up to 136 characters
    QString Supplier; ///< up to 24, as is the customer's representative
    QString Customer;
};

/// The texts keep the blanks that pad them. Raises `ShortBuffer`.
PlantNames DecodePlantNames(ByteReader block);
/// A text that is too long is cut.
Bytes EncodePlantNames(const PlantNames& names);

/// The characters that the block would give back as others, each once.
QString UnstorableCharacters(const PlantNames& names);

} // namespace tamiq
