#pragma once

#include "device/answer.h"
#include "device/request.h"

// The recorder's memory as raw bytes. Every read leaves them in `answer.Payload`.
namespace tamiq {

struct BlockPiece {
    int Offset = 0;
    int Count = 0;
};

/// A whole flash page, from whatever source the connection code names.
bool ReadPage(sRequest& request, sAnswer& answer, int page);

/// Pieces of a page's first block, over a live link. They are asked for in the order given, and land at their
/// own offsets.
bool ReadPagePieces(sRequest& request, sAnswer& answer, int page, std::initializer_list<BlockPiece> pieces);

/// Bytes of one 264-byte memory block, over a live link.
bool ReadBlock(sRequest& request, sAnswer& answer, int block, int offset, int count);

/// The memory type of the recorder's own flash. Types 1 to 4 are the transducers.
constexpr int kRecorderMemory = 0;

/// The service memory read. A transducer's memory counts `offset` and `count` in 16-bit words.
bool ReadMemoryFE(sRequest& request, sAnswer& answer, int memoryType, int page, int offset, int count);

} // namespace tamiq
