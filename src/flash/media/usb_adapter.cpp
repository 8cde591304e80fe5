#include "flash/media/usb_adapter.h"

#include "flash/media/card_geometry.h"
#include "flash/media/cp2130.h"
#include "flash/media/ft4222.h"
#include "flash/media/nor_layout.h"

#include <optional>

namespace tamiq {
namespace {

constexpr std::uint8_t kRead = 0x03;
constexpr std::uint8_t kFastRead = 0x0B;
constexpr std::uint8_t kReadJedecId = 0x9F;
constexpr std::uint8_t kReadDataFlashStatus = 0xD7;

constexpr int kDataFlashMaker = 0x1F;
constexpr int kNorMaker = 0x5E;

bool IsCp2130(const sRequest& request)
{
    return request.ConnectionCode == ConnectionCode::Cp2130;
}

/// Sends a command byte, and gives the `count` bytes that follow it.
std::optional<Bytes> Ask(sRequest& request, sAnswer& answer, std::uint8_t command, std::size_t count)
{
    Bytes sent(1 + count);
    sent.front() = command;
    const SpiTransfer transfer = request.UsbAdapter->Bridge->Transfer(sent, request.UsbTimeout);
    if (!CheckTransfer(request, answer, transfer, sent.size()))
        return std::nullopt;

    const ByteView shown = ByteView(sent).first(IsCp2130(request) ? sent.size() : 1);
    const Bytes reply(transfer.Received.begin() + 1, transfer.Received.end());
    LogFrame(request, Direction::Sent, shown, shown.size());
    LogFrame(request, Direction::Received, reply, count);
    return reply;
}

bool IdentifyDataFlash(sRequest& request, sAnswer& answer)
{
    constexpr std::uint8_t kReady = 0x80;
    constexpr std::uint8_t kBinaryPages = 0x01;
    enum { kDensity4Mbit = 7, kDensity64Mbit = 15 };

    const auto reply = Ask(request, answer, kReadDataFlashStatus, 1);
    if (!reply)
        return false;
    const std::uint8_t status = reply->front();
    if (!(status & kReady))
        return Fail(answer, ErrorCode::FlashBusy);
    if (status & kBinaryPages)
        return Fail(answer, ErrorCode::FlashBinaryPages);

    switch (status >> 2 & 0x0F) {
    case kDensity4Mbit: answer.FlashType = FlashType::Type3; return true;
    case kDensity64Mbit: answer.FlashType = FlashType::Type7; return true;
    default: return Fail(answer, ErrorCode::CardTypeUnsupported);
    }
}

/// Sets the answer's flash type.
bool IdentifyChip(sRequest& request, sAnswer& answer)
{
    const Bytes kNorCard{kNorMaker, 0x40, 0x17};
    const auto id = Ask(request, answer, kReadJedecId, kNorCard.size());
    if (!id)
        return false;
    answer.JedecId = {id->at(0), id->at(1)};

    if (id->front() == kDataFlashMaker)
        return IdentifyDataFlash(request, answer);
    if (*id != kNorCard)
        return Fail(answer,
                    id->front() == kNorMaker ? ErrorCode::CardTypeUnsupported : ErrorCode::FlashUnknownMaker);
    answer.FlashType = FlashType::Nor;
    return true;
}

/// The pages that one transfer brings.
struct PageRun {
    int FirstPage = 0;
    int PageCount = 0;
    int Size = 0; ///< of what the chip stores of them; the rest reads as zeros
    Bytes Command;
};

PageRun RunOf(const sRequest& request, int page)
{
    const bool isNor = request.FlashType == FlashType::Nor;
    const int length = PagesPerRun(request);
    // The NOR card keeps its last page apart from the others.
    const int first = isNor && page == nor::kLastPage ? page : page - page % length;
    const int end = isNor && page != nor::kLastPage ? nor::kLastPage : request.PageCount;
    const int count = std::min(length, end - first);

    if (isNor) {
        const int address = nor::AddressOf(first);
        return {first, count, std::clamp(nor::kChipSize - address, 0, count * request.PageSize),
                AddressedCommand(kRead, address)};
    }
    // A DataFlash address is the page number above the bits that an offset in the page needs.
    Bytes command =
        AddressedCommand(kFastRead, first << std::bit_width(static_cast<unsigned>(request.PageSize)));
    command.push_back(0); // the chip answers one byte later
    return {first, count, count * request.PageSize, std::move(command)};
}

/// Leaves in `began` when the accepted try began.
bool LoadRun(sRequest& request, sAnswer& answer, const PageRun& run, std::chrono::microseconds& began)
{
    constexpr std::chrono::milliseconds kRunTimeout(500);
    constexpr std::size_t kLoggedSize = 4;
    auto& [bridge, buffer] = *request.UsbAdapter;

    Bytes sent = run.Command;
    sent.resize(sent.size() + run.Size);
    SpiTransfer transfer;
    int tries = 0;
    do {
        began = request.Clock->Elapsed();
        transfer = bridge->Transfer(sent, kRunTimeout);
        if (transfer.Result == SpiTransfer::Outcome::Done)
            LogFrame(request, Direction::Sent, ByteView(sent).first(kLoggedSize), kLoggedSize);
    } while (transfer.IsWorthRepeating(sent.size()) && ++tries < request.RetryCount);
    if (!CheckTransfer(request, answer, transfer, sent.size()))
        return false;

    CopyBytes(ByteView(transfer.Received).last(run.Size), buffer.Image, run.FirstPage * request.PageSize);
    std::fill_n(buffer.Loaded.begin() + run.FirstPage, run.PageCount, true);
    return true;
}

} // namespace

AdapterList ListCardAdapters()
{
    if (auto entries = RefreshCp2130List(); !entries.empty())
        return {ConnectionCode::Cp2130, std::move(entries)};
    if (auto entries = RefreshFt4222List(); !entries.empty())
        return {ConnectionCode::Ft4222, std::move(entries)};
    return {};
}

bool UsbAdapterConnect(sRequest& request, sAnswer& answer)
{
    request.UsbAdapter.reset();
    auto bridge = IsCp2130(request) ? OpenCp2130(request, answer) : OpenFt4222(request, answer);
    if (!bridge)
        return false;
    request.UsbAdapter = std::make_shared<UsbAdapter>(UsbAdapter{std::move(bridge)});
    return true;
}

bool UsbAdapterIdentify(sRequest& request, sAnswer& answer)
{
    if (!request.UsbAdapter)
        return Fail(answer, ErrorCode::PortOpenFailed);
    auto& [bridge, buffer] = *request.UsbAdapter;
    buffer = {};
    if (!bridge->SetUp(request, answer))
        return false;

    // Only through the CP2130 is a busy chip asked again.
    for (int triesLeft = IsCp2130(request) ? request.RetryCount : 1; !IdentifyChip(request, answer);) {
        if (answer.ErrorCode != ErrorCode::FlashBusy || --triesLeft <= 0)
            return false;
    }
    TakeFlashType(request, answer, answer.FlashType);
    buffer = {Bytes(request.PageCount * request.PageSize), std::vector<bool>(request.PageCount)};
    return bridge->TuneFor(answer.FlashType, answer) && Succeed(answer);
}

bool UsbAdapterReadPage(sRequest& request, sAnswer& answer, int page, const Secrets& secrets)
{
    if (!request.UsbAdapter)
        return Fail(answer, ErrorCode::PortOpenFailed);
    const FlashImageBuffer& buffer = request.UsbAdapter->Buffer;
    if (page < 0 || page >= std::ssize(buffer.Loaded))
        return Fail(answer, ErrorCode::FlPageOutOfRange);

    const PageRun run = RunOf(request, page);
    const bool transfers = !buffer.Loaded[page] && run.Size > 0;
    std::chrono::microseconds began{};
    if (transfers && !LoadRun(request, answer, run, began))
        return false;

    const ByteView bytes = ByteReader(buffer.Image).View(page * request.PageSize, request.PageSize);
    answer.Payload.assign(bytes.begin(), bytes.end());
    LogFrame(request, Direction::Received, bytes, bytes.size(), secrets);
    if (transfers)
        LogTimeSince(request, began);
    return Succeed(answer);
}

int PagesPerRun(const sRequest& request)
{
    constexpr int kNorRun = 50;
    constexpr int kCp2130Run = 100;
    constexpr int kFt4222RunSize = 63'360; // within its 16-bit transfer length
    if (request.FlashType == FlashType::Nor)
        return kNorRun;
    return IsCp2130(request) ? kCp2130Run : kFt4222RunSize / request.PageSize;
}

Bytes AddressedCommand(std::uint8_t command, int address)
{
    return ByteWriter().U8(command).U8(address >> 16).U16Be(address).Take();
}

bool CheckTransfer(const sRequest& request, sAnswer& answer, const SpiTransfer& transfer, std::size_t size)
{
    switch (transfer.Result) {
    case SpiTransfer::Outcome::ChipSelectFailed: return Fail(answer, ErrorCode::PortOpenFailed);
    case SpiTransfer::Outcome::Failed:
        return request.UsbAdapter->Bridge->FailTransfer(request, answer, transfer.Status);
    default: return transfer.Received.size() == size || Fail(answer, ErrorCode::ShortAnswer);
    }
}

} // namespace tamiq
