#include "devicedata/read_device_data.h"

#include "devicedata/common_block_grid.h"
#include "devicedata/open_device.h"

namespace tamiq {
namespace {

bool OfferSettingsReport(RunContext& run)
{
    const sAnswer& answer = run.Answer;
    const bool multiRay =
        answer.Firmware.IsVekta() && IsMultiRay(PPLayoutOf(answer.Firmware, answer.DeviceType));
    if (multiRay && run.Options.ChosenConnectionCode != ConnectionCode::Printout)
        AddSettingsReportButtonRow(run);
    return true;
}

} // namespace

bool ReadDeviceData(RunContext& run)
{
    const bool done = OpenDevice(run, {.CancelText = "Процесс получения данных прибора прерван!",
                                       .LogPage = WorkPage::AddActionLog,
                                       .Gauge = GaugeUse::Moved,
                                       .TakesOneHourImages = true,
                                       .AfterPlantNames = OfferSettingsReport});
    if (done)
        run.View.ShowPage(WorkPage::DeviceData);
    return done;
}

} // namespace tamiq
