#pragma once

#include "device/common_block.h"

// The fields of the common blocks, for those who treat them all alike: the full grid and its editor.
namespace tamiq {

/// How a field's bytes are to be read.
enum class FieldFormat {
    Decimal,
    Signed,
    Hex,      ///< at least two digits
    HexWord,  ///< four digits
    HexBytes, ///< byte by byte, in the order of storage
    Bcd,
    Tenths,
    Squared, ///< the block keeps the square root
    Losses,  ///< see `LossesAreHourly`
    Password,
    PasswordWord,
    BcdClock,
    BinaryClock,
    Correction,
    OperatingTime,
    Formula,
    Build, ///< a reserve byte, which a mock-up may use to give the build number
};

struct CommonField {
    QString Title;
    std::size_t Offset = 0;
    std::size_t Width = 0;
    FieldFormat Format = FieldFormat::Decimal;
    bool Editable = false; ///< in a mock-up

    /// The bytes of a field of at most four, as an unsigned number.
    std::uint32_t Number(ByteReader block) const;
    CivilTime Clock(ByteReader block) const;
};

/// In the order of the full grid; none for a firmware without a common block.
std::vector<CommonField> CommonFieldsOf(Firmware firmware);

} // namespace tamiq
