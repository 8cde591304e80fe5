#include "base/action_log.h"
#include "base/crc.h"
#include "commands/block_readers.h"
#include "commands/common_block_place.h"
#include "commands/pages.h"
#include "commands/relay.h"
#include "device/recorder_model.h"

#include <utility>

namespace tamiq {
namespace {

bool ReadPageStart(sRequest& request, sAnswer& answer, int page)
{
    const ConnectionCode code = request.ConnectionCode;
    if (!IsLiveLink(code) || IsOneOf(code, {ConnectionCode::ServiceFE, ConnectionCode::Printout}))
        return ReadPage(request, answer, page);
    return IsMbTcpLink(code) ? ReadPagePieces(request, answer, page, {{40, 100}, {0, 40}})
                             : ReadPagePieces(request, answer, page, {{42, 92}, {0, 42}});
}

/// Leaves the block in `Payload`. Its first word tells the firmware where nothing else could.
bool FetchBlock(sRequest& request, sAnswer& answer)
{
    const auto place = CommonBlockPlaceOf(answer.Firmware, request.MemoryLayoutMode);
    if (!place)
        return Fail(answer, ErrorCode::FlashTypeUnsupported);
    if (!ReadPageStart(request, answer, place->Page))
        return false;
    const Firmware version = ByteReader(answer.Payload).U16(0);
    if (answer.Firmware == kFirmwareUnknown || version.CountsHeat())
        answer.Firmware = version;
    return true;
}

/// 0 for a firmware of no known family.
std::size_t BlockSizeOf(Firmware firmware)
{
    if (firmware.Is400Family())
        return kCommonBlock400Size;
    if (firmware.Is500Family())
        return kCommonBlock500Size;
    return HasCommonBlock800(firmware) ? kCommonBlock800Size : 0;
}

bool IsIntact(const sAnswer& answer)
{
    return Crc16ModBus(ByteReader(answer.Payload).View(0, BlockSizeOf(answer.Firmware))) == 0;
}

/// A damaged block on a card may only mean that its service block named the wrong family.
bool MayBeCardOf400Family(const sRequest& request, const sAnswer& answer)
{
    const ConnectionCode code = request.ConnectionCode;
    const bool other =
        HasCommonBlock800(answer.Firmware) || (answer.Firmware.Is500Family() && !IsUsbAdapter(code));
    return IsCardSource(code) && other && !IsIntact(answer);
}

void StoreBlock(const sRequest& request, sAnswer& answer)
{
    const auto setTime = [&](const CommonSettings& block) {
        answer.ImageTime = MakeDateTime(block.Clock).value_or(request.Clock->Now());
    };
    if (answer.Firmware.Is400Family())
        setTime(answer.Common400 = DecodeCommonBlock400(answer.Payload));
    else if (HasCommonBlock800(answer.Firmware))
        setTime(answer.Common800 = DecodeCommonBlock800(answer.Payload));
    if (answer.Firmware.In({{300, 349}, {400, 449}, {500, 599}, 605}))
        SetModel(answer, kOldestModel);
}

/// Tries the page of the 400 family. If that is no better, the first block stays, for those who accept a bad
/// CRC.
bool StartOver(sRequest& request, sAnswer& answer)
{
    const Firmware named = std::exchange(answer.Firmware, kFirmwareUnknown);
    Bytes damaged = std::move(answer.Payload);
    if (!FetchBlock(request, answer))
        return false;
    if (BlockSizeOf(answer.Firmware) != 0 && !MayBeCardOf400Family(request, answer))
        return true;
    answer.Firmware = named;
    answer.Payload = std::move(damaged);
    StoreBlock(request, answer);
    return Fail(answer, ErrorCode::CommonBlockCrc);
}

bool TellsTransducerKind(Firmware firmware)
{
    return firmware.Is900Family() && !firmware.In({950, 951, 971});
}

/// A transducer that cannot be asked, or does not answer, counts as the first of its line.
void SettleTransducerKind(sRequest& request, sAnswer& answer)
{
    const std::optional<TransducerKind> told = AskTransducerKind(request, answer);
    const TransducerKind kind = told.value_or(TransducerKind{kFirstVektaType, kFirstVektaSoftware});
    answer.DeviceTypeGuessed = !told && TellsTransducerKind(answer.Firmware);
    answer.DeviceType = kind.Type;
    answer.DeviceSoftware = kind.Software;
}

bool ReadAndStore(sRequest& request, sAnswer& answer)
{
    if (!FetchBlock(request, answer))
        return false;
    if (MayBeCardOf400Family(request, answer) && !StartOver(request, answer))
        return false;
    if (BlockSizeOf(answer.Firmware) == 0)
        return answer.Firmware.KeepsNoBlocks() || Fail(answer, ErrorCode::FlashTypeUnsupported);

    const bool intact = IsIntact(answer);
    StoreBlock(request, answer);
    if (answer.Firmware.Is900Family() && IsLiveLink(request.ConnectionCode))
        SettleTransducerKind(request, answer);
    if (intact)
        return Succeed(answer);

    Fail(answer, ErrorCode::CommonBlockCrc);
    if (!answer.Firmware.Is900Family())
        return false;
    LogAction(request, "Ошибка в блоке общих данных", ErrorDetail(answer.ErrorCode), kNoProgress);
    return true;
}

ErrorCode UnexpectedErrorOf(ConnectionCode code)
{
    if (IsLiveLink(code))
        return ErrorCode::CommonBlockReadError;
    return IsCardAdapter(code) || code == ConnectionCode::Fl1 ? ErrorCode::CardReadError
                                                              : ErrorCode::FileReadError;
}

} // namespace

std::optional<TransducerKind> AskTransducerKind(sRequest& request, sAnswer& answer)
{
    if (!TellsTransducerKind(answer.Firmware))
        return std::nullopt;
    const int wordCount = request.ConnectionCode == ConnectionCode::ServiceFE ? 2 : 4;
    if (!Guarded(answer, ErrorCode::Unexpected, [&] { return ReadPPWords(request, answer, 0, wordCount); }))
        return std::nullopt;
    return TransducerKind{answer.Payload[0], answer.Payload[2]};
}

bool ReadCommonBlock(sRequest& request, sAnswer& answer)
{
    if (answer.Firmware.KeepsNoBlocks())
        return Succeed(answer);
    return Guarded(answer, UnexpectedErrorOf(request.ConnectionCode),
                   [&] { return ReadAndStore(request, answer); });
}

} // namespace tamiq
