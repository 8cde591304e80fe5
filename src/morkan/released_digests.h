#pragma once

#include "base/crc.h"
#include "base/md5.h"

namespace tamiq {

/// Digests with every bit inverted, so that a search of the program for the plain ones finds nothing.
struct ObscuredDigests {
    Md5Digest Md5;
    std::uint32_t Crc;
};

inline ObscuredDigests ObscuredDigestsOf(ByteView bytes)
{
    ObscuredDigests digests{MD5Of(bytes), ~Crc32(bytes)};
    for (std::uint8_t& byte : digests.Md5)
        byte = static_cast<std::uint8_t>(~byte);
    return digests;
}

/// Of the "Morkan.dll" that was built with the program. The build writes its definition.
extern const ObscuredDigests kReleasedDigests;

} // namespace tamiq
