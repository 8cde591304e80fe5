#include "commands/block_readers.h"
#include "commands/pages.h"
#include "commands/pp_memory.h"
#include "device/meter_rules.h"
#include "device/recorder_model.h"

#include <algorithm>
#include <numeric>

namespace tamiq {
namespace {

enum class Purpose { Constants, Diagnostics };

using Pages = std::vector<int>;

Pages PageRun(int first, int count)
{
    Pages pages(static_cast<std::size_t>(count));
    std::iota(pages.begin(), pages.end(), first);
    return pages;
}

/// What decides where a transducer's block lies.
struct Source {
    Source(const sRequest& request, const sAnswer& answer, Purpose purpose)
        : Firmware(answer.Firmware), DeviceType(answer.DeviceType), PP(TransducerOf(request.PPNumber)),
          Large(IsLargeFlash(request.FlashType)), Card(request.MemoryLayoutMode == MemoryLayoutMode::Card),
          Extended((IsModel6Or7(answer) && answer.Firmware.In(985, 999)) || IsLate970(answer)),
          Diagnostics(purpose == Purpose::Diagnostics)
    {
    }

    tamiq::Firmware Firmware;
    int DeviceType;
    int PP;
    bool Large;
    bool Card;
    bool Extended; ///< the recorder keeps a copy of the transducer's memory
    bool Diagnostics;
};

Pages ExtendedPages(const Source& source)
{
    const int copy = PPCopyFirstPage(source.PP);
    if (source.Diagnostics)
        return PageRun(copy, 7);

    const bool multiRay = IsMultiRay(PPLayoutOf(source.Firmware, source.DeviceType));
    const bool shortBlock = source.DeviceType >= kFirstVektaType && source.DeviceType <= kDeviceType22;
    Pages pages = PageRun(copy, shortBlock ? 4 : multiRay ? 5 : 8);
    if (source.Large)
        std::iota(pages.begin(), pages.begin() + 4, 4 * source.PP + 19);
    return pages;
}

Pages RecorderPages(const Source& source)
{
    if (source.Firmware.Is400Family())
        return PageRun(230, 2);
    if (source.Firmware.Is500Family())
        return PageRun(60, 2);
    if (source.Firmware.In({{609, 629}, {800, 899}}))
        return {source.PP + 22};
    if (!source.Firmware.Is900Family())
        return {};
    if (source.Extended)
        return ExtendedPages(source);
    return source.Large ? PageRun(4 * source.PP + 19, 4) : PageRun(60, 16);
}

Pages CardPages(const Source& source)
{
    if (!source.Firmware.Is900Family())
        return source.Large && !source.Firmware.Is400Family() ? Pages{source.PP + 3} : PageRun(4, 2);
    if (source.Firmware == 900)
        return {};
    const int first = source.Large ? 2 * source.PP + 2 : 4;
    return PageRun(first, source.Diagnostics ? 4 : source.Large ? 2 : 8);
}

/// The data of the pages, joined, and the tail of each.
struct WorkImage {
    Bytes Data;
    std::vector<Bytes> Tails;

    /// Bytes beyond the pages are zeros.
    Bytes Take(std::size_t at, std::size_t size) const
    {
        Bytes bytes(Data.begin() + std::min(at, Data.size()), Data.end());
        bytes.resize(size);
        return bytes;
    }
};

bool ReadWorkImage(sRequest& request, sAnswer& answer, const Pages& pages, WorkImage& image)
{
    const std::size_t dataSize = PageDataSize(IsLargeFlash(request.FlashType));
    for (const int page : pages) {
        if (!ReadPage(request, answer, page))
            return false;
        const ByteView data = ByteReader(answer.Payload).View(0, dataSize);
        image.Data.insert(image.Data.end(), data.begin(), data.end());
        image.Tails.emplace_back(answer.Payload.begin() + dataSize, answer.Payload.end());
    }
    return true;
}

// The 900 family's blocks do not start with their first page.
constexpr std::size_t kVektaBlockAt = 356;
constexpr std::size_t kVektaDiagnosticsSize = 1692;

// A block with more erased bytes than this was never written.
constexpr std::ptrdiff_t kKm9ErasedLimit = 256;
constexpr std::ptrdiff_t kVektaErasedLimit = 512;

bool IsBlank(ByteView block, std::ptrdiff_t erasedLimit)
{
    return std::ranges::count(block, kErasedByte) > erasedLimit;
}

void StoreTails(const Source& source, const WorkImage& image, PPDataBlock& block)
{
    CopyBytes(ByteReader(image.Tails.front()).View(0, block.PPCheckBytes.size()), block.PPCheckBytes);
    const std::size_t onLargeFlash = source.Card && !source.Diagnostics ? 1 : 3;
    const ByteReader limits = source.Large ? image.Tails.at(onLargeFlash) : image.Tails.back();
    block.PPFlowMin = limits.F32(0);
    block.PPFlowMax = limits.F32(4);
}

/// False when the block is blank.
bool StoreVektaBlock(const Source& source, const WorkImage& image, PPLayout layout, PPDataBlock& block)
{
    const std::size_t vektaSize = PPBlockSize(PPLayout::Block950);
    const Bytes vekta = image.Take(kVektaBlockAt, source.Diagnostics ? kVektaDiagnosticsSize : vektaSize);
    // Type 26 is judged by both layouts.
    bool blank = layout != PPLayout::BlockT23 && IsBlank(vekta, kVektaErasedLimit);

    if (IsMultiRay(layout)) {
        const Bytes bytes = image.Take(kVektaBlockAt, PPBlockSize(layout));
        const ByteView judged = ByteView(bytes).first(source.Diagnostics ? bytes.size() : vektaSize);
        blank = blank || IsBlank(judged, kVektaErasedLimit);
        block = DecodePPBlock(layout, bytes);
    } else {
        block = DecodePPBlock(layout, vekta);
    }

    if (source.DeviceType == kDeviceType22 && !source.Diagnostics)
        block.PPExtBlockT22 = image.Take(kVektaBlockAt, kPPExtBlockT22Size);
    StoreTails(source, image, block);
    return !blank;
}

/// False when the block is blank.
bool StoreBlock(const Source& source, const WorkImage& image, PPLayout layout, PPDataBlock& block)
{
    if (IsVektaLayout(layout))
        return StoreVektaBlock(source, image, layout, block);
    block = DecodePPBlock(layout, image.Data);
    return layout == PPLayout::Block300 || !IsBlank(block.Image, kKm9ErasedLimit);
}

bool ReadPPBlock(sRequest& request, sAnswer& answer, Purpose purpose)
{
    // A failure must not leave one transducer's block to pass for another's. A number that came without a
    // block is the service block's, and stays.
    if (answer.PPBlock.Layout != PPLayout::None)
        answer.PPBlock = {};
    if (answer.Firmware.KeepsNoBlocks())
        return Succeed(answer);
    const PPLayout layout = PPLayoutOf(answer.Firmware, answer.DeviceType);
    if (layout == PPLayout::None || !CanHoldArchives(request.FlashType))
        return Fail(answer, ErrorCode::FlashTypeUnsupported);

    const Source source(request, answer, purpose);
    const Pages pages = source.Card ? CardPages(source) : RecorderPages(source);
    if (pages.empty())
        return SkipUnplaced(request, answer, "Блок данных ПП не прочитан");

    return Guarded(answer, ErrorCode::Unexpected, [&] {
        WorkImage image;
        return ReadWorkImage(request, answer, pages, image) &&
               (StoreBlock(source, image, layout, answer.PPBlock) || Fail(answer, ErrorCode::NoPPData));
    });
}

} // namespace

bool ReadConstantsPages(sRequest& request, sAnswer& answer)
{
    return ReadPPBlock(request, answer, Purpose::Constants);
}

bool ReadDiagnosticsPages(sRequest& request, sAnswer& answer)
{
    return ReadPPBlock(request, answer, Purpose::Diagnostics);
}

} // namespace tamiq
