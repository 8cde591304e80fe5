#include "archive/runs/read_runs.h"

#include "archive/readers/readers.h"
#include "commands/block_readers.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "devicedata/open_device.h"

#include <algorithm>

namespace tamiq {
namespace {

/// The model code of the recorders that keep diagnostics.
constexpr int kDiagnosticsModel = 7;

bool RecorderKeepsDiagnostics(const sAnswer& answer)
{
    return answer.RecorderModel2 == kDiagnosticsModel && FirmwareKeepsDiagnostics(answer);
}

bool MeterKeepsDiagnostics(const sAnswer& answer)
{
    return RecorderKeepsDiagnostics(answer) && HasMultiRayTransducer(answer);
}

bool RefuseDiagnostics(RunContext& run)
{
    // The row stands in the operation's own log, not under the tab of an earlier archive run.
    return RefuseMissingArchive(run, "Диагностический архив отсутствует в этой версии регистратора!",
                                WorkPage::AddActionLog);
}

bool PassesEarlyGate(RunContext& run)
{
    const ConnectionCode code = run.Request.ConnectionCode;
    return !IsRegisterLink(code) || IsAsciiLink(code) || RecorderKeepsDiagnostics(run.Answer) ||
           RefuseDiagnostics(run);
}

bool CheckFlashType(RunContext& run)
{
    const FlashType type = run.Request.FlashType;
    if (IsLargeFlash(type) || run.Options.ChosenConnectionCode == ConnectionCode::Printout)
        return true;
    return ReportFailure(run, kBadSource,
                         type == FlashType::None ? ErrorCode::CardNotPlugged
                                                 : ErrorCode::FlashUnfitForDiagnostics);
}

bool CheckCopy(RunContext& run, OpeningSteps& steps)
{
    if (!steps.ReadServiceBlock())
        return false;
    steps.LogRefinedIdentity();

    // An image that was saved over a link may state neither its data type nor its transducer.
    sAnswer& answer = run.Answer;
    if (run.Request.ConnectionCode == ConnectionCode::Fl2Recorder && FirmwareKeepsDiagnostics(answer) &&
        answer.DataType == kArchivesInCardLayout &&
        (answer.DeviceType == 0 || HasMultiRayTransducer(answer))) {
        answer.DataType = kArchivesInRecorderLayout;
        answer.DeviceType = kDeviceType23;
    }
    if (answer.DataType == kArchivesInRecorderLayout && MeterKeepsDiagnostics(answer))
        return true;
    ReportFailure(run, kBadSource, ErrorCode::FlashHoldsNoDiagnostics);
    return run.Options.IgnoreFlashCorrect;
}

bool GetCommonBlock(RunContext& run, OpeningSteps& steps)
{
    if (run.Options.DontReadCommonBlock)
        return true;
    if (!steps.GetCommonBlock())
        return false;
    steps.LogRecorderType(!IsFlashSource(run.Request.ConnectionCode));
    return true;
}

bool PassesLateGate(RunContext& run)
{
    sAnswer& answer = run.Answer;
    if (run.Request.ConnectionCode == ConnectionCode::Fl2Recorder)
        answer.DataType = kArchivesInRecorderLayout;
    const bool holdsArchives =
        answer.DataType == kArchivesInCardLayout || answer.DataType == kArchivesInRecorderLayout;
    return (holdsArchives && MeterKeepsDiagnostics(answer)) || RefuseDiagnostics(run);
}

/// The transducer's block is needed only to tell which rays there are.
bool GetRayBlock(RunContext& run, OpeningSteps& steps)
{
    const bool needed = run.Options.ReadDiagnosArchAllRay && !run.Options.DontReadCommonBlock &&
                        !IsVirtualChannel(run.Request.PPNumber);
    return !needed || steps.GetPPBlock(ReadDiagnosticsPages);
}

bool OpenForDiagnostics(RunContext& run)
{
    OpeningSteps steps(run, {
                                .CancelText = "Процесс получения диагностического архива прерван!",
                                .LogPage = WorkPage::AddActionLog,
                                .Gauge = GaugeUse::Moved,
                                .NamesBuild = false,
                                .AsksAboutUnconnected = [](const RunContext&) { return true; },
                            });
    if (!steps.BeginAndConnect() || !steps.Identify())
        return false;
    steps.LogIdentity();
    if (!PassesEarlyGate(run) || !steps.GoOn())
        return false;

    if (IsVirtualChannel(run.Request.PPNumber) && run.Answer.ChannelCount < kTransducerCount)
        run.Request.PPNumber = 1;
    return CheckFlashType(run) && steps.GoOn() &&                                                   //
           (!IsFlashSource(run.Request.ConnectionCode) || CheckCopy(run, steps)) && steps.GoOn() && //
           GetCommonBlock(run, steps) && steps.GoOn() &&                                            //
           PassesLateGate(run) && steps.GoOn() &&                                                   //
           GetRayBlock(run, steps) && steps.GoOn() && Succeed(run.Answer);
}

RaySet ChosenRays(const RunContext& run)
{
    const RaySet all = ~RaySet();
    if (!run.Options.ReadDiagnosArchAllRay)
        return ~(all << std::clamp(run.Options.DiagRayCount, 0, kRayCount));
    return run.Options.DontReadCommonBlock ? all : RaySet(run.Answer.PPBlock.RayFlags).set(0);
}

bool Read(RunContext& run, bool (*reader)(RunContext&, RaySet), const QString& failureText)
{
    return Guarded(run.Answer, ErrorCode::Unexpected, [&] { return reader(run, ChosenRays(run)); }) ||
           LogFailure(run, failureText);
}

} // namespace

bool ReadDiagnosticArchive(RunContext& run)
{
    if (!OpenForDiagnostics(run))
        return false;
    sAnswer& answer = run.Answer;

    const bool daysRead =
        Read(run, ReadDiagDaysArchive, "Ошибка при чтении посуточного диагностического архива");
    const ErrorCode daysCode = answer.ErrorCode;
    const int daysSubCode = answer.SubCode;
    if (daysCode == ErrorCode::Cancelled)
        return false;

    // The hours are worth having without the days, but the run has failed all the same.
    return Read(run, ReadDiagHoursArchive, "Ошибка при чтении почасового диагностического архива") &&
           (daysRead || Fail(answer, daysCode, daysSubCode));
}

} // namespace tamiq
