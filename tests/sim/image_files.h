#pragma once

// A meter's memory as the contents of image files:
//
//     const QString path = sim::SaveFile(folder.filePath("meter.fl2"), sim::Fl2Image(sim::MemoryOf(meter)));

#include "sim/meter.h"

#include <string>

namespace tamiq::sim {

/// A card's image (origin 2) or a recorder's (origin 1), as the memory's layout says.
Bytes Fl2Image(const Memory& memory);

/// FL1 version 0, of a memory in the recorder's layout. Of flash type 7 it keeps pages 0 to 1288.
Bytes Fl1Image(const Memory& memory);

/// FL1 version 1: the newest hour of each transducer, and the plant's name.
Bytes Fl1OneHourImage(const Meter& meter);

/// All pages back to back.
Bytes RawDump(const Memory& memory);

/// An FTP options file: `text`, padded with zeros, under a key that the file carries.
struct OptionsFile {
    std::string Text;
    std::string Key = "gas-meter"; ///< At least 8 bytes; those from a zero byte on are carried but not used.
    int GroupCount = 204;          ///< Each group holds one byte of ciphertext.
    int StatedKeyPlace = 250;
    int KeyPlace = 250;     ///< Where the key really lies: lower than stated in a short file.
    int StatedKeySize = -1; ///< The true size unless set.
    int LooseBytes = 0;     ///< After the last group.

    Bytes Contents() const;
};

/// Returns `path`; raises `std::runtime_error` when the file cannot be written.
QString SaveFile(const QString& path, const Bytes& contents);

} // namespace tamiq::sim
