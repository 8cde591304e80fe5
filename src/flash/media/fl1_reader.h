#pragma once

#include "flash/media/blowfish.h"
#include "flash/media/fl_file.h"
#include "flash/media/paged_image.h"

// The older, read-only format. Version 0 holds pages in enciphered records; version 1 holds one plain hourly
// record for each transducer. Both end with a service block and a CRC-32.
namespace tamiq {

bool IsFl1Header(ByteReader header);

/// Fills the type and the geometry from a file's first bytes and `result.FileSize`.
ErrorCode DetectFl1File(ByteReader header, FlFileResult& result);

/// Whether a detected file has a known version and a size that its version allows. `Fl1Reader` needs that.
ErrorCode CheckFl1Format(const FlFileResult& detected);

class Fl1Reader : public PagedImage {
public:
    Fl1Reader(Bytes file, const FlFileResult& detected);

    /// Checks the file and its service block, and takes the recorder's identification from it.
    ErrorCode CheckFl1File(FlFileResult& result) const;
    /// The payload of a version-1 file.
    ErrorCode ReadPayload(Bytes& payload) const;

private:
    ErrorCode DecipherBlock(std::size_t index, Bytes& plain) const override;
    ErrorCode ReadServiceBlock(Bytes& block) const;
    bool CrcMatches() const;

    bool holdsPages_;
    std::optional<CBlowFish> cipher_; ///< none without a usable key
};

} // namespace tamiq
