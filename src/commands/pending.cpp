// Commands that have no body yet.
#include "commands/archive_requests.h"
#include "commands/block_readers.h"
#include "commands/current_values.h"
#include "commands/pages.h"
#include "commands/printout.h"
#include "commands/relay.h"

namespace tamiq {

bool RequestDays(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestDaysExt(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestDaysByDate(sRequest&, sAnswer& answer, Date)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestHours(sRequest&, sAnswer& answer, Date)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestHoursExt(sRequest&, sAnswer& answer, Date)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestEvents(sRequest&, sAnswer& answer, Date)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadFlashHeader(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadCommonBlock(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPlantNames(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadConstantsPages(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadDiagnosticsPages(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadExtraParamRecord(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPPDataTable(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPPFactoryNumber(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool RequestCurrentValues(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadCurrentValuesStd(sRequest&, sAnswer& answer)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPage(sRequest&, sAnswer& answer, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadBlock(sRequest&, sAnswer& answer, int, int, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadMemoryFE(sRequest&, sAnswer& answer, int, int, int, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool CommandPrintReport(sRequest&, sAnswer& answer, PrintKind, Date, Date)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadRelayedRegs(sRequest&, sAnswer& answer, const RelayRoute&, int, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPPWords(sRequest&, sAnswer& answer, int, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPPRamRelayed(sRequest&, sAnswer& answer, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

bool ReadPPRamMemory(sRequest&, sAnswer& answer, int)
{
    return Fail(answer, ErrorCode::NotImplemented);
}

QString FormatParamCheckSums(const sAnswer&)
{
    return {};
}

} // namespace tamiq
