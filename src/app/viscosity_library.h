#pragma once

#include "app/environment.h"

namespace tamiq {

constexpr char kViscosityLibraryName[] = "Morkan.dll";

/// What the about box tells of "Morkan.dll".
struct ViscosityLibrary {
    QString MD5;
    QString Crc32;
    QString Version;
};

/// Nothing, after a message, unless the library beside the program is the one that was built with it.
std::optional<ViscosityLibrary> ViscosityLibraryCheck(const Environment& environment);

} // namespace tamiq
