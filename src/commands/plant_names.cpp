#include "base/code_page.h"
#include "commands/block_readers.h"
#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "flash/media/fl_file.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr std::chrono::milliseconds kGatewayPause{500};

/// Only the letters are in code page 866. Other signs, such as "№", are stored as in Windows-1251.
std::uint8_t ToWindowsByte(std::uint8_t byte)
{
    if (byte == kErasedByte || byte == '_')
        return ' ';
    if (byte == 0xF0)
        return 0xA8;
    if (byte == 0xF1)
        return 0xB8;
    if (byte >= 0xE0 && byte <= 0xEF)
        return static_cast<std::uint8_t>(byte + 0x10);
    if (byte >= 0x80 && byte <= 0xAF)
        return static_cast<std::uint8_t>(byte + 0x40);
    return byte;
}

QString TextAt(ByteReader bytes, std::size_t at, std::size_t size)
{
    const ByteView field = bytes.View(at, size);
    return FromCp1251({field.begin(), std::ranges::find(field, 0)});
}

int NamesPage(const sRequest& request, const sAnswer& answer)
{
    const bool asInRecorder =
        answer.DataType == kArchivesInRecorderLayout && WritesCardsInRecorderLayout(answer);
    return IsCardSource(request.ConnectionCode) && !asInRecorder ? 2 : 0;
}

bool ReadNamesOfOneHourImage(sRequest& request, sAnswer& answer)
{
    auto& [context, result] = *request.ImageFile;
    const ErrorCode code = _fl1_ReadAllSignificantDataForm0x01Fl1File(context, result);
    if (code != ErrorCode::Ok)
        return Fail(answer, code, result.SystemError);
    answer.PlantName = TextAt(result.Data, 264, 120);
    return Succeed(answer);
}

bool ReadNamesOfPage(sRequest& request, sAnswer& answer)
{
    if (IsMbTcpLink(request.ConnectionCode))
        request.Clock->Pause(kGatewayPause);
    const int page = NamesPage(request, answer);
    if (!(IsTcpDirectLink(request.ConnectionCode) ? ReadPagePieces(request, answer, page, {{0, 92}, {92, 92}})
                                                  : ReadPage(request, answer, page)))
        return false;

    Bytes names(answer.Payload.size());
    std::ranges::transform(answer.Payload, names.begin(), ToWindowsByte);
    answer.PlantName = TextAt(names, 0, 136);
    answer.SupplierName = TextAt(names, 136, 24);
    answer.ConsumerName = TextAt(names, 160, 24);
    return true;
}

} // namespace

bool ReadPlantNames(sRequest& request, sAnswer& answer)
{
    answer.PlantName = answer.SupplierName = answer.ConsumerName = QString();
    if (answer.Firmware.KeepsNoBlocks())
        return Succeed(answer);
    if (!CanHoldArchives(request.FlashType))
        return Fail(answer, ErrorCode::FlashTypeUnsupported);

    const bool oneHourImage =
        request.ConnectionCode == ConnectionCode::Fl1 && answer.Fl1OneHourImage == 1 && request.ImageFile;
    return Guarded(answer, ErrorCode::Unexpected, [&] {
        return oneHourImage ? ReadNamesOfOneHourImage(request, answer) : ReadNamesOfPage(request, answer);
    });
}

} // namespace tamiq
