#include "archive/readers/readers.h"

namespace tamiq {

bool ReadDaysArchiveByKind(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDaysArchiveFromPages(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadHoursArchiveByKind(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadEventsArchiveByKind(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadConstantsArchiveByKind(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadGasChangeArchiveFlash7(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadGasChangeArchiveFlash3(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDaysArchive33(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDaysArchive59(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDaysArchiveByDates(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadHoursArchiveByDates(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadHoursArchiveByDates52(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadEventsArchiveByDates(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadHoursOneRecordFl1(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDiagDaysArchive(RunContext& run, RaySet)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDiagHoursArchive(RunContext& run, RaySet)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

bool ReadDiagDaysArchiveForReport(RunContext& run)
{
    return Fail(run.Answer, ErrorCode::NotImplemented);
}

} // namespace tamiq
