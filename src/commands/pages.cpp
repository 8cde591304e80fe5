#include "commands/pages.h"

#include "commands/common_block_place.h"
#include "flash/media/com_adapter.h"
#include "flash/media/dump_file.h"
#include "flash/media/fl_file.h"
#include "flash/media/usb_adapter.h"
#include "link/transaction.h"

namespace tamiq {
namespace {

constexpr int kLargestPiece = 128;

/// Reads `size` bytes in pieces of at most `pieceSize`, and adds them to `bytes`.
template <typename ReadPiece>
bool Gather(const sAnswer& answer, int size, int pieceSize, Bytes& bytes, const ReadPiece& readPiece)
{
    for (int offset = 0; offset < size; offset += pieceSize) {
        if (!readPiece(offset, std::min(pieceSize, size - offset)))
            return false;
        bytes.insert(bytes.end(), answer.Payload.begin(), answer.Payload.end());
    }
    return true;
}

int FirstBlockOf(const sRequest& request, int page)
{
    return page * (request.PageSize / kMemoryBlockSize);
}

bool ReadPageByBlocks(sRequest& request, sAnswer& answer, int page)
{
    const bool rtu = FramingOf(request.ConnectionCode) == Framing::Rtu;
    const int pieceSize = rtu ? std::clamp(request.MaxBytesOneReq, 1, kLargestPiece) : kLargestPiece;
    Bytes bytes;
    for (int block = FirstBlockOf(request, page); block < FirstBlockOf(request, page + 1); ++block) {
        const auto readPiece = [&](int offset, int count) {
            return ReadBlock(request, answer, block, offset, count);
        };
        if (!Gather(answer, kMemoryBlockSize, pieceSize, bytes, readPiece))
            return false;
    }
    answer.Payload = std::move(bytes);
    return true;
}

bool ReadPageFE(sRequest& request, sAnswer& answer, int page)
{
    const auto readPiece = [&](int offset, int count) {
        return ReadMemoryFE(request, answer, kRecorderMemory, page, offset, count);
    };
    Bytes bytes;
    if (!Gather(answer, request.PageSize, kLargestPiece, bytes, readPiece))
        return false;
    answer.Payload = std::move(bytes);
    return true;
}

void LogFilePage(const sRequest& request, const sAnswer& answer, int page)
{
    const Secrets secrets = SecretsOfPage(answer.Firmware, request.MemoryLayoutMode, page);
    LogFrame(request, Direction::Received, answer.Payload, request.PageSize, secrets);
}

bool ReadBinFilePage(sRequest& request, sAnswer& answer, int page)
{
    if (!request.DumpFile)
        return Fail(answer, ErrorCode::FileSeekFailed);
    const ErrorCode code = request.DumpFile->ReadPage(page, request.PageSize, answer.Payload);
    if (code != ErrorCode::FileSeekFailed)
        LogFilePage(request, answer, page);
    return code == ErrorCode::Ok ? Succeed(answer) : FailOnFile(answer, code, 0, request.DumpFile->Path());
}

bool ReadFlFilePage(sRequest& request, sAnswer& answer, int page)
{
    if (!request.ImageFile)
        return Fail(answer, ErrorCode::FlOpenFailed);
    auto& [context, result] = *request.ImageFile;
    const ErrorCode code = request.ConnectionCode == ConnectionCode::Fl1
                               ? _fl1_ReadWholeFlashPage(context, result, page)
                               : _fl2_ReadWholeFlashPage(context, result, page);
    if (code != ErrorCode::Ok && code != ErrorCode::ImageDamaged)
        return FailOnFile(answer, code, result.SystemError, context.FileName);

    // A damaged page is handed over too, for those who choose to go on without it.
    answer.Payload = result.Data;
    LogFilePage(request, answer, page);
    answer.Payload.resize(request.PageSize);
    if (code == ErrorCode::Ok)
        return Succeed(answer);
    LogExchange(request, "Ошибка проверки целостности блока по MD5");
    return Fail(answer, code);
}

bool ReadCardPage(sRequest& request, sAnswer& answer, int page)
{
    const Secrets secrets = SecretsOfPage(answer.Firmware, request.MemoryLayoutMode, page);
    return IsUsbAdapter(request.ConnectionCode) ? UsbAdapterReadPage(request, answer, page, secrets)
                                                : ComAdapterReadPage(request, answer, page, secrets);
}

bool ReadLivePage(sRequest& request, sAnswer& answer, int page)
{
    return Guarded(answer, ErrorCode::Unexpected, [&] {
        return request.ConnectionCode == ConnectionCode::ServiceFE ? ReadPageFE(request, answer, page)
                                                                   : ReadPageByBlocks(request, answer, page);
    });
}

} // namespace

bool ReadPage(sRequest& request, sAnswer& answer, int page)
{
    using enum ConnectionCode;
    const ConnectionCode code = request.ConnectionCode;
    if (IsOneOf(code, {Printout, ImageFile}) || !(IsLiveLink(code) || IsFlashSource(code)))
        return Fail(answer, ErrorCode::ConnectionUnsupported);
    if (request.PageSize == 0)
        return Fail(answer, ErrorCode::FlashTypeUnsupported);

    if (IsCardAdapter(code))
        return ReadCardPage(request, answer, page);
    if (IsDumpFile(code))
        return ReadBinFilePage(request, answer, page);
    if (IsImageFile(code))
        return ReadFlFilePage(request, answer, page);
    return ReadLivePage(request, answer, page);
}

bool ReadPagePieces(sRequest& request, sAnswer& answer, int page, std::initializer_list<BlockPiece> pieces)
{
    if (request.PageSize == 0)
        return Fail(answer, ErrorCode::FlashTypeUnsupported);
    return Guarded(answer, ErrorCode::Unexpected, [&] {
        Bytes bytes(request.PageSize, kErasedByte);
        for (const BlockPiece& piece : pieces) {
            if (!ReadBlock(request, answer, FirstBlockOf(request, page), piece.Offset, piece.Count))
                return false;
            CopyBytes(answer.Payload, bytes, piece.Offset);
        }
        answer.Payload = std::move(bytes);
        return true;
    });
}

} // namespace tamiq
