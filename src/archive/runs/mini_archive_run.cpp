#include "archive/runs/read_runs.h"

#include "archive/runs/mini_archive_readers.h"
#include "archive/tables/layouts.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "devicedata/open_device.h"

namespace tamiq {
namespace {

bool CheckSource(RunContext& run)
{
    const ConnectionCode code = run.Request.ConnectionCode;
    if (code == ConnectionCode::RecorderDump)
        return ReportFailure(run, kBadInput, ErrorCode::NotSupported);
    const bool firmwareKnown = !IsCardSource(code) && code != ConnectionCode::Fl2Recorder;
    return !firmwareKnown || run.Answer.Firmware.IsVekta() ||
           ReportFailure(run, kBadInput, ErrorCode::NotImplemented);
}

bool CheckCopy(RunContext& run, OpeningSteps& steps)
{
    if (run.Request.FlashType == FlashType::Type3)
        return ReportFailure(run, kBadInput, ErrorCode::NoSuchArchiveOnFlash);
    if (!IsLargeFlash(run.Request.FlashType))
        return true;
    if (!steps.ReadServiceBlock())
        return false;
    steps.LogRefinedIdentity();

    // An image that was saved over a link may state neither its data type nor its transducer.
    sAnswer& answer = run.Answer;
    const bool fromRecorder = run.Request.ConnectionCode == ConnectionCode::Fl2Recorder;
    if (fromRecorder && answer.DataType == kArchivesInCardLayout && answer.DeviceType == 0) {
        answer.DataType = kArchivesInRecorderLayout;
        answer.DeviceType = kDeviceType23;
    }
    if (CopiesMiniArchive(answer) && (fromRecorder || answer.DataType == kArchivesInRecorderLayout))
        return true;
    return ReportFailure(run, "Неверные исходные данны", ErrorCode::NoSuchArchiveOnFlash);
}

bool CheckChannel(RunContext& run)
{
    return !IsVirtualChannel(run.Request.PPNumber) ||
           ReportFailure(run, kBadInput, ErrorCode::NotImplemented);
}

bool OpenForMiniArchive(RunContext& run)
{
    OpeningSteps steps(run,
                       {
                           .CancelText = kMiniArchiveCancelText,
                           .LogPage = WorkPage::AddActionLog,
                           .NamesOnlyMemory = IsCardSource,
                           .NamesBuild = false,
                           .OffersMockUp = false,
                           .AsksAboutUnconnected =
                               [](const RunContext& opened) { return opened.Answer.Firmware.In(970, 1000); },
                       });
    if (!steps.BeginAndConnect() || !steps.Identify())
        return false;
    steps.LogIdentity();
    return CheckSource(run) && (!IsFlashSource(run.Request.ConnectionCode) || CheckCopy(run, steps)) &&
           steps.GoOn() && CheckChannel(run) && steps.GoOn() && steps.GetCommonBlock();
}

} // namespace

bool ReadMiniArchive(RunContext& run)
{
    if (!OpenForMiniArchive(run))
        return false;
    LogStep(run, "Очищаем таблицы, заполненные в предыдущих действиях");
    SetupMiniArchiveGrid(run);
    const auto read =
        IsFlashSource(run.Request.ConnectionCode) ? ReadMiniArchiveFromFlash : ReadMiniArchiveViaRecorder;
    return read(run) || LogFailure(run, "Ошибка при чтении миниархива");
}

} // namespace tamiq
