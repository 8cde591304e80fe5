#include "flash/media/card_programming.h"

#include "flash/media/nor_layout.h"
#include "flash/media/usb_adapter.h"
#include "platform/deadline.h"

namespace tamiq {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kPageProgram = 0x02;
constexpr std::uint8_t kWriteEnable[] = {0x06};
constexpr std::uint8_t kChipErase[] = {0xC7};
constexpr std::uint8_t kReadStatus[] = {0x05, 0, 0};
constexpr std::size_t kStatusAt = 1;

bool CanProgram(const sRequest& request, sAnswer& answer)
{
    if (request.ConnectionCode != ConnectionCode::Cp2130 || !request.UsbAdapter)
        return Fail(answer, ErrorCode::PortOpenFailed);
    return request.FlashType == FlashType::Nor || Fail(answer, ErrorCode::CardTypeUnsupported);
}

SpiTransfer Send(sRequest& request, ByteView command, const Secrets& secrets = {})
{
    SpiTransfer transfer = request.UsbAdapter->Bridge->Transfer(command, request.UsbTimeout);
    if (transfer.Result == SpiTransfer::Outcome::Done)
        LogFrame(request, Direction::Sent, command.first(transfer.Received.size()), command.size(), secrets);
    return transfer;
}

/// While a page is programmed, a failed transfer has a code of its own.
bool CheckProgramming(const sRequest& request, sAnswer& answer, const SpiTransfer& transfer, std::size_t size)
{
    if (transfer.Result == SpiTransfer::Outcome::Failed)
        return Fail(answer, ErrorCode::Cp2130WriteFailed, transfer.Status);
    return CheckTransfer(request, answer, transfer, size);
}

bool AwaitChip(sRequest& request, sAnswer& answer)
{
    constexpr auto kLongestWait = 50ms;
    constexpr auto kPoll = 1ms;
    for (const Deadline deadline(*request.Clock, kLongestWait);; request.Clock->Pause(kPoll)) {
        // Asked before the chip is: the window may take longer over a repaint than the whole wait.
        const bool lastChance = deadline.Passed();
        const SpiTransfer status = Send(request, kReadStatus);
        if (!CheckProgramming(request, answer, status, sizeof kReadStatus))
            return false;
        LogFrame(request, Direction::Received, status.Received, sizeof kReadStatus);
        if (!(status.Received[kStatusAt] & kFlashStatusBusy))
            return true;
        if (lastChance)
            return Fail(answer, ErrorCode::FlashNotReady);
    }
}

/// The piece must lie within one of the chip's program pages, or it would wrap to that page's start.
bool ProgramPiece(sRequest& request, sAnswer& answer, int address, ByteView piece, PageContent content)
{
    const auto began = request.Clock->Elapsed();
    Bytes command = AddressedCommand(kPageProgram, address);
    const Secrets secrets{{command.size(), content == PageContent::Secret ? piece.size() : 0}};
    command.insert(command.end(), piece.begin(), piece.end());

    SpiTransfer transfer;
    int tries = 0;
    do {
        if (!AwaitChip(request, answer) ||
            !CheckProgramming(request, answer, Send(request, kWriteEnable), sizeof kWriteEnable))
            return false;
        transfer = Send(request, command, secrets);
    } while (transfer.IsWorthRepeating(command.size()) && ++tries < request.RetryCount);

    if (!CheckProgramming(request, answer, transfer, command.size()) || !AwaitChip(request, answer))
        return false;
    LogTimeSince(request, began);
    return true;
}

} // namespace

bool FlashChipErase(sRequest& request, sAnswer& answer)
{
    const auto send = [&](ByteView command) {
        return CheckTransfer(request, answer, Send(request, command), command.size());
    };
    return CanProgram(request, answer) && send(kWriteEnable) && send(kChipErase) && Succeed(answer);
}

std::optional<std::uint8_t> FlashReadStatus(sRequest& request, sAnswer& answer)
{
    if (!CanProgram(request, answer))
        return std::nullopt;
    const SpiTransfer transfer = Send(request, kReadStatus);
    if (!CheckTransfer(request, answer, transfer, sizeof kReadStatus))
        return std::nullopt;
    const ByteView reply = ByteView(transfer.Received).subspan(kStatusAt);
    LogFrame(request, Direction::Received, reply, reply.size());
    Succeed(answer);
    return reply.front();
}

bool FlashWritePage(sRequest& request, sAnswer& answer, int page, ByteView bytes, PageContent content)
{
    if (!CanProgram(request, answer))
        return false;
    if (page < 0 || page > nor::kLastPage)
        return Fail(answer, ErrorCode::FlPageOutOfRange);

    const int start = nor::AddressOf(page);
    // The other pages end where the last one's place begins.
    const int end =
        std::min(start + request.PageSize, page == nor::kLastPage ? nor::kChipSize : nor::kLastPageAddress);
    if (start >= end)
        LogFrame(request, Direction::Received, bytes, request.PageSize);

    for (int address = start; address < end;) {
        const int size = std::min(end - address, nor::kProgramPageSize - address % nor::kProgramPageSize);
        if (!ProgramPiece(request, answer, address, ByteReader(bytes).View(address - start, size), content))
            return false;
        address += size;
    }
    return Succeed(answer);
}

} // namespace tamiq
