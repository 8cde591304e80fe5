#include "archive/runs/read_runs.h"

namespace tamiq {

bool ReadDaysArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadHoursArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadEventsArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadConstantsArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadGasChangeArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadAllArchives(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadDiagnosticArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

bool ReadMiniArchive(RunContext& run)
{
    BeginRun(run, WorkPage::ArchiveLog);
    return ReportFailure(run, "Чтение архива", ErrorCode::NotImplemented);
}

} // namespace tamiq
