#include "base/code_page.h"
#include "commands/block_readers.h"
#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "device/plant_names_block.h"
#include "flash/media/fl_file.h"

namespace tamiq {
namespace {

constexpr std::chrono::milliseconds kGatewayPause{500};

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
    answer.PlantName = Cp1251Field(ByteReader(result.Data).View(264, 120));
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

    const PlantNames names = DecodePlantNames(answer.Payload);
    answer.PlantName = names.Plant;
    answer.SupplierName = names.Supplier;
    answer.ConsumerName = names.Customer;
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
