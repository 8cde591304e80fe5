#include "devicedata/current/read_current_values.h"

#include "commands/block_readers.h"
#include "device/flash_service_block.h"
#include "devicedata/current/card_walk.h"
#include "devicedata/current/polling.h"
#include "devicedata/open_device.h"
#include "link/connect_device.h"
#include "link/waits.h"

namespace tamiq {
namespace {

/// Asks the hub until the notifier is there. A cancel ends the wait, and is left to the next cancel test.
bool AwaitNotifier(RunContext& run)
{
    constexpr int kHalfDone = 50;
    constexpr std::chrono::seconds kInterval(10);
    sAnswer& answer = run.Answer;
    LogStep(run, "Соединение установлено не полностью", kHalfDone,
            ErrorDetail(answer.ErrorCode, answer.SubCode));
    ShowFailure(run);
    run.View.MarkConnected(false);

    while (WaitUnlessCancelled(run.Request, kInterval)) {
        LogStep(run, "Проверяем подключение извещателя к серверу", kHalfDone);
        if (Guarded(answer, ErrorCode::HubReadError, [&] { return HubReadStatus(run.Request, answer); }))
            break;
    }
    return true;
}

bool Connect(RunContext& run, OpeningSteps& steps)
{
    steps.Begin();
    run.View.ShowPage(WorkPage::CurrentDataLog);
    if (!steps.Connect())
        return false;
    if (run.Answer.ErrorCode == ErrorCode::Ok)
        run.View.MarkConnected(true);
    return true;
}

/// A copy of a recorder's own memory holds archives and nothing else.
bool CheckSource(RunContext& run)
{
    using enum ConnectionCode;
    return !IsOneOf(run.Request.ConnectionCode, {RecorderDump, Fl2Recorder, Fl1}) ||
           ReportFailure(run, kBadSource, ErrorCode::FlashHoldsArchives);
}

bool Identify(RunContext& run, OpeningSteps& steps)
{
    if (!CheckSource(run) || !steps.Identify())
        return false;
    steps.LogIdentity();
    // Only now does an image tell whose it is.
    return CheckSource(run);
}

bool CheckChannel(RunContext& run)
{
    return !IsVirtualChannel(run.Request.PPNumber) ||
           ReportFailure(run, kBadInput, ErrorCode::NotImplemented);
}

bool CheckCard(RunContext& run, OpeningSteps& steps)
{
    if (!steps.ReadServiceBlock())
        return false;

    // A block that could not be read at all, and was let pass, says nothing about archives.
    const sAnswer& answer = run.Answer;
    const bool blockRead =
        answer.ErrorCode == ErrorCode::Ok || answer.ErrorCode == ErrorCode::ServiceBlockInvalid;
    if (!blockRead)
        return true;
    if (answer.DataType == kArchivesInCardLayout || answer.DataType == kArchivesInRecorderLayout) {
        steps.LogRefinedIdentity();
        return ReportFailure(run, kBadSource, ErrorCode::FlashHoldsArchives);
    }

    LogStep(run, "Уточнена версия регистратора", kStepDone,
            QString("Версия прошивки регистратора: %1").arg(answer.Firmware.Number()));
    AdoptFactoryNumber(run);
    return true;
}

/// Where the medium decides between volume and mass, the titles need the transducer's block.
void LearnMedium(RunContext& run)
{
    if (run.Answer.Firmware.In(400, 499) && !ReadConstantsPages(run.Request, run.Answer))
        LogFailure(run, "Ошибка при чтении блока данных ПП");
}

} // namespace

bool ReadCurrentValues(RunContext& run)
{
    OpeningSteps steps(run, {.CancelText = "Процесс получения текущих значений прерван!",
                             .LogPage = WorkPage::CurrentDataLog,
                             .AwaitNotifier = AwaitNotifier,
                             .NamesOnlyMemory = IsCardSource,
                             .OffersMockUp = false,
                             .AsksAboutUnconnected = IsMultiChannel});
    if (!(Connect(run, steps) && steps.GoOn() && Identify(run, steps) && steps.GoOn() && CheckChannel(run) &&
          steps.GoOn()))
        return false;
    const bool card = IsCardSource(run.Request.ConnectionCode);
    if (card && !(CheckCard(run, steps) && steps.GoOn()))
        return false;

    if (run.Options.ShowRawEvents)
        run.View.ShowTab(WorkPage::RawEvents);
    run.View.ShowTab(WorkPage::CurrentData);

    if (!card) {
        // The transducer's address, by which its RAM is reached, stands in the common block.
        if (run.Options.ReadRAMoverRS && !steps.GetCommonBlock())
            return false;
        LearnMedium(run);
    }

    LogStep(run, "Очищаем таблицы, заполненные в предыдущих действиях");
    if (card && run.Options.ShowEmptyAnyProcess)
        run.View.ShowPage(WorkPage::Progress);
    const bool read = card ? ReadCurrentValuesFromFlash(run) : PollCurrentValuesAndRam(run);
    return read || LogFailure(run, "Ошибка при чтении текущих значений");
}

} // namespace tamiq
