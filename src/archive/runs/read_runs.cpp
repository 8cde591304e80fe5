#include "archive/runs/read_runs.h"

#include "archive/readers/readers.h"
#include "archive/tables/layouts.h"
#include "device/meter_rules.h"
#include "devicedata/open_device.h"

namespace tamiq {
namespace {

/// The recorders with neither a daily archive in their pages nor an archive of gas changes.
bool IsOldRecorder(const RunContext& run)
{
    return run.Answer.Firmware.In({{300, 500}, 605, 655});
}

bool KeepsGasChanges(const RunContext& run)
{
    const Firmware firmware = run.Answer.Firmware;
    return (firmware.Is700Family() || firmware.Is800Family()) && CanHoldArchives(run.Request.FlashType);
}

bool RefuseDays(RunContext& run)
{
    return RefuseMissingArchive(run, "Посуточный архив отсутствует в этой версии регистратора!");
}

// An old recorder still hands out its days on request, so the native links pass both gates.

bool PassesEarlyDaysGate(RunContext& run)
{
    return !(IsRegisterLink(run.Request.ConnectionCode) && IsOldRecorder(run)) || RefuseDays(run);
}

/// A copy of the memory has told its firmware by now.
bool PassesLateDaysGate(RunContext& run)
{
    return IsFlashSource(run.Request.ConnectionCode) && IsOldRecorder(run) ? RefuseDays(run)
                                                                           : PassesEarlyDaysGate(run);
}

bool RefuseGasChanges(RunContext& run)
{
    return RefuseMissingArchive(run, "Архив изменения состава газа отсутствует в этой версии регистратора!");
}

bool PassesGasChangeGate(RunContext& run)
{
    return !(IsFlashSource(run.Request.ConnectionCode) && IsOldRecorder(run)) || RefuseGasChanges(run);
}

// What a virtual channel is refused: only its hours and days are sums of its members'.
constexpr const char* kNoChannelEvents = "Не бывает суммарного архива событий!";

bool WantsWholeArchive(const RunContext& run)
{
    return run.Options.PeriodChoice == PeriodKind::Whole;
}

void PrepareRawEvents(RunContext& run, RawEventsDate dateKind)
{
    if (run.Options.ShowRawEvents)
        SetupRawEventsGrid(run.Grids.asRawEvents, dateKind);
}

bool ReadDaysOfPeriod(RunContext& run)
{
    const Firmware firmware = run.Answer.Firmware;
    if (!HandsOutLongRecords(firmware)) {
        SetupDaysGridBasic(run);
        return ReadDaysArchive33(run);
    }
    SetupDaysGridExtended(run);
    // The first versions with long records cannot be asked for a date.
    return firmware.In({425, {464, 468}}) ? ReadDaysArchive59(run) : ReadDaysArchiveByDates(run);
}

bool ReadHoursOfPeriod(RunContext& run)
{
    if (!HandsOutLongRecords(run.Answer.Firmware)) {
        SetupHoursGridBasic(run);
        return ReadHoursArchiveByDates(run);
    }
    SetupHoursGridExtended(run);
    return ReadHoursArchiveByDates52(run);
}

bool ReadDays(RunContext& run)
{
    return (WantsWholeArchive(run) ? ReadDaysArchiveByKind(run) : ReadDaysOfPeriod(run)) ||
           LogFailure(run, "Ошибка при чтении посуточного архива");
}

bool ReadHours(RunContext& run)
{
    if (IsOneHourImage(run)) {
        SetupHoursGridExtended(run);
        return ReadHoursOneRecordFl1(run) || LogFailure(run, "Ошибка при чтении почасовых записей");
    }
    return (WantsWholeArchive(run) ? ReadHoursArchiveByKind(run) : ReadHoursOfPeriod(run)) ||
           LogFailure(run, "Ошибка при чтении часовых архивов");
}

bool ReadEvents(RunContext& run, bool resetsRawEvents)
{
    if (resetsRawEvents) {
        LogStep(run, "Подготовка таблицы \"сырых\" событий");
        SetupRawEventsGrid(run.Grids.asRawEvents, RawEventsDate::Moment);
    }
    SetupEventsGrid(run);
    return (WantsWholeArchive(run) ? ReadEventsArchiveByKind(run) : ReadEventsArchiveByDates(run)) ||
           LogFailure(run, "Ошибка при чтении архива событий");
}

// The archives of changes are always read whole.

bool ReadConstants(RunContext& run)
{
    SetupConstantsGrid(run);
    return ReadConstantsArchiveByKind(run) || LogFailure(run, "Ошибка при чтении архива констант");
}

bool ReadGasChanges(RunContext& run)
{
    SetupGasChangeGrid(run);
    const auto read =
        IsLargeFlash(run.Request.FlashType) ? ReadGasChangeArchiveFlash7 : ReadGasChangeArchiveFlash3;
    return read(run) || LogFailure(run, "Ошибка при чтении архива изменения состава газа");
}

/// An archive that this meter lacks, or that the run does not reach, must not show the last meter's records.
void ClearArchiveTables(RunGrids& grids)
{
    for (Grid* const table : {&grids.asHoursArch, &grids.asDaysArch, &grids.asRawEvents, &grids.asEventsArch,
                              &grids.asConstArch, &grids.asGCA_Arch})
        table->ClearRows();
}

} // namespace

bool ReadDaysArchive(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения посуточного архива прерван!",
        .Gauge = GaugeUse::Moved,
        .AfterIdentification = PassesEarlyDaysGate,
        .AfterPlantNames = PassesLateDaysGate,
    };
    if (!OpenDevice(run, plan))
        return false;
    PrepareRawEvents(run, RawEventsDate::StartOfDay);
    return ReadDays(run);
}

bool ReadHoursArchive(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения почасового архива прерван!",
        .Gauge = GaugeUse::Moved,
        .TakesOneHourImages = true,
    };
    if (!OpenDevice(run, plan))
        return false;
    PrepareRawEvents(run, RawEventsDate::Moment);
    return ReadHours(run);
}

bool ReadEventsArchive(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения архива событий прерван!",
        .Gauge = GaugeUse::Moved,
        .AsksAboutUnconnected = IsMultiChannel,
        .VirtualChannelRefusal = kNoChannelEvents,
    };
    return OpenDevice(run, plan) && ReadEvents(run, run.Options.ShowRawEvents);
}

bool ReadConstantsArchive(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения архива констант прерван!",
        .VirtualChannelRefusal = "Не бывает суммарного архива констант!",
    };
    return OpenDevice(run, plan) && ReadConstants(run);
}

bool ReadGasChangeArchive(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения архива изменения состава газа прерван!",
        .AfterIdentification = PassesGasChangeGate,
        .VirtualChannelRefusal = "Не бывает суммарного архива изменения состава газа!",
        .AfterPlantNames = PassesGasChangeGate,
    };
    return OpenDevice(run, plan) && (KeepsGasChanges(run) ? ReadGasChanges(run) : RefuseGasChanges(run));
}

bool ReadAllArchives(RunContext& run)
{
    const OpeningPlan plan = {
        .CancelText = "Процесс получения всех архивов прерван!",
        .TakesOneHourImages = true,
    };
    if (!OpenDevice(run, plan))
        return false;
    ClearArchiveTables(run.Grids);
    PrepareRawEvents(run, RawEventsDate::Moment);
    if (IsOneHourImage(run))
        return ReadHours(run);
    if (IsVirtualChannel(run.Request.PPNumber))
        return ReadHours(run) && ReadDays(run) && RefuseVirtualChannel(run, kNoChannelEvents);
    return ReadHours(run) && ReadDays(run) && ReadEvents(run, run.Options.ServiceMode) &&
           ReadConstants(run) && (!KeepsGasChanges(run) || ReadGasChanges(run));
}

} // namespace tamiq
