#include "archive/readers/page_readers.h"
#include "archive/readers/readers.h"
#include "archive/tables/layouts.h"
#include "device/meter_rules.h"

// Each dispatcher first forgets the last reading, so that an empty archive, or one that this recorder lacks,
// never shows another's records.
namespace tamiq {
namespace {

using Reader = bool (*)(RunContext&);

struct FamilyReaders {
    Reader Flash7;
    Reader Flash3;
    Reader Family400;
};

bool ReadByFamily(RunContext& run, FlashType flash, const FamilyReaders& readers)
{
    const Firmware firmware = run.Answer.Firmware;
    if (firmware.Is400Family())
        return readers.Family400(run);
    if (firmware.Is700Family() || (firmware.Is800Family() && flash == FlashType::Type3))
        return readers.Flash3(run);
    if (firmware.Is800Family() && IsLargeFlash(flash))
        return readers.Flash7(run);
    return true;
}

bool HasPagedCalendars(Firmware firmware)
{
    return firmware.Is700Family() || firmware.Is800Family();
}

bool AsksForDays(ConnectionCode code)
{
    return IsNativeLink(code) || IsOneOf(code, {ConnectionCode::Rtu10, ConnectionCode::Rtu20});
}

void ForgetDays(RunContext& run)
{
    run.Answer.pDay800Arch.clear();
    run.Answer.pDayVChMember = {};
    run.Grids.asDaysArch.ClearRows();
}

bool ReadLargeFlashHours(RunContext& run)
{
    if (!IsVirtualChannel(run.Request.PPNumber))
        return ReadHoursArchiveFlash7(run);
    SetupHoursGridVCh(run);
    return ReadHoursArchiveVCh(run);
}

} // namespace

bool ReadDaysArchiveByKind(RunContext& run)
{
    if (!AsksForDays(run.Request.ConnectionCode) || IsVirtualChannel(run.Request.PPNumber))
        return ReadDaysArchiveFromPages(run);

    ForgetDays(run);
    if (HandsOutLongRecords(run.Answer.Firmware)) {
        SetupDaysGridExtended(run);
        return ReadDaysArchive59(run);
    }
    SetupDaysGridBasic(run);
    return ReadDaysArchive33(run);
}

bool ReadDaysArchiveFromPages(RunContext& run)
{
    ForgetDays(run);
    if (!HasPagedCalendars(run.Answer.Firmware))
        return true;

    SetupDaysGridPaged(run);
    if (run.Answer.FlashType == FlashType::Type3)
        return ReadDaysArchiveFlash3(run);
    if (run.Answer.FlashType != FlashType::Type7 && run.Request.FlashType != FlashType::Nor)
        return true;
    if (!IsVirtualChannel(run.Request.PPNumber))
        return ReadDaysArchiveFlash7(run);
    SetupDaysGridVCh(run);
    return ReadDaysArchiveVCh(run);
}

bool ReadHoursArchiveByKind(RunContext& run)
{
    sAnswer& answer = run.Answer;
    answer.pHour800Arch.clear();
    answer.pHourVChMember = {};
    answer.pHour400Arch.clear();
    run.Grids.asHoursArch.ClearRows();

    if (answer.Firmware.Is400Family())
        SetupHoursGrid400(run);
    else if (HasPagedCalendars(answer.Firmware))
        SetupHoursGridExtended(run);
    return ReadByFamily(run, answer.FlashType,
                        {ReadLargeFlashHours, ReadHoursArchiveFlash3, ReadHoursArchive400});
}

bool ReadEventsArchiveByKind(RunContext& run)
{
    run.Answer.RawEventList.clear();
    run.Grids.asEventsArch.ClearRows();
    return ReadByFamily(run, run.Request.FlashType,
                        {ReadEventsArchiveFlash7, ReadEventsArchiveFlash3, ReadEventsArchive400});
}

bool ReadConstantsArchiveByKind(RunContext& run)
{
    run.Answer.pConstArch32.clear();
    run.Answer.pConst400Arch.clear();
    run.Grids.asConstArch.ClearRows();
    return ReadByFamily(run, run.Request.FlashType,
                        {ReadConstantsArchiveFlash7, ReadConstantsArchiveFlash3, ReadConstantsArchive400});
}

} // namespace tamiq
