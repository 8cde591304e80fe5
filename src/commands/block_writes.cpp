#include "commands/block_writes.h"

#include "commands/pages.h"
#include "commands/registers.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr std::size_t kLargestWrite = 128;

/// Writes a block from its start on.
bool WriteInPieces(sRequest& request, sAnswer& answer, int block, ByteView bytes, std::size_t pieceSize)
{
    return Guarded(answer, ErrorCode::Unexpected, [&] {
        for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
            const ByteView piece = bytes.subspan(at, std::min(pieceSize, bytes.size() - at));
            if (!WriteBlock(request, answer, block, static_cast<int>(at), piece))
                return false;
        }
        return true;
    });
}

} // namespace

bool WriteBlock(sRequest& request, sAnswer& answer, int block, int offset, ByteView bytes)
{
    const std::size_t skipped = offset % 2;
    Bytes registers((skipped + bytes.size() + 1) / 2 * 2);
    if (registers.size() > kLargestWrite)
        return Fail(answer, ErrorCode::NotSupported);
    CopyBytes(bytes, registers, skipped);

    if (!Transact(request, answer, SelectCommand(request, kBlockSelectRegister, block)))
        return false;
    if (IsTcpLink(request.ConnectionCode))
        request.Clock->Pause(kSelectPause);
    return Transact(request, answer, WriteRegistersCommand(request, offset / 2, registers)).has_value();
}

bool WriteCompositionTables(sRequest& request, sAnswer& answer, int page, ByteView tables)
{
    const int blocksPerPage = request.PageSize / kMemoryBlockSize;
    if (blocksPerPage < 1 || std::ssize(tables) > blocksPerPage * kMemoryBlockSize)
        return Fail(answer, ErrorCode::FlashTypeUnsupported);

    Bytes content(blocksPerPage * kMemoryBlockSize);
    CopyBytes(tables, content);
    for (int i = 0; i < blocksPerPage; ++i) {
        const ByteView block = ByteReader(content).View(i * kMemoryBlockSize, kMemoryBlockSize);
        if (!WriteInPieces(request, answer, page * blocksPerPage + i, block, kLargestWrite))
            return false;
    }
    return true;
}

bool WritePlantNamesBlock(sRequest& request, sAnswer& answer, const PlantNames& names)
{
    constexpr int kNamesBlock = 0;
    constexpr std::size_t kPieceSize = 46;
    return WriteInPieces(request, answer, kNamesBlock, EncodePlantNames(names), kPieceSize);
}

} // namespace tamiq
