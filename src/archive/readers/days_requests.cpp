#include "archive/readers/date_loop.h"
#include "archive/readers/increments.h"
#include "archive/readers/readers.h"
#include "archive/readers/record_table.h"
#include "archive/readers/request_rows.h"
#include "commands/archive_requests.h"

namespace tamiq {
namespace {

constexpr DateLoop kDayAverages = {
    .Request = RequestDaysByDate,
    .Fault = ErrorCode::DaysExtRequestError,
    .Asking = "Запрос среднесуточного архива за %1",
    .Received = "Среднесуточный архив за %1 получен",
    .Missing = "Отсутствуют серднесуточные данные за %1",
    .Interrupted = "Процесс получения посуточного архива прерван!",
};

template <std::derived_from<sDayRec59> Day>
RecordRow DayRow(const RunContext& run, std::vector<Day>& days, int index)
{
    MendPoweredTime(days, index);
    const sDayRec59& day = days[index];
    RecordRow row = MeasuredRow(run, index, day);
    row.SetPoweredTime(day.Ton);
    AddSituations(row, day);
    if (run.Grids.asDaysArch.ColumnCount() > kVnsColumn)
        row.Set(kVnsColumn, day.Vns);
    return row;
}

RecordRow DayRow(const RunContext& run, const std::vector<sArchRec33>& days, int index)
{
    return ShortRecordRow(run, index, days[index]);
}

template <typename Day>
bool ReadAllDays(RunContext& run, std::vector<Day>& days, bool (*request)(sRequest&, sAnswer&),
                 ErrorCode fault, RecordTable::Records records)
{
    days.clear();
    if (!CanSendRequests(run))
        return false;
    RecordTable table(run, kDays, records);
    LogStep(run, kDays.Name.Request(), kStepBegun);
    if (!Fetch(run, fault, [&] { return request(run.Request, run.Answer); }))
        return false;
    LogStep(run, days.empty() ? "Посуточный архив отсутствует" : "Посуточный архив получен", kStepDone);

    const int count = static_cast<int>(days.size());
    for (int index = 0; index < count; ++index) {
        table.Complete(DayRow(run, days, index));
        run.View.SetProgress(kRequestsGauge.At(index, count));
    }
    table.Show();
    return true;
}

} // namespace

bool ReadDaysArchive33(RunContext& run)
{
    return ReadAllDays(run, run.Answer.DailyRecords33, RequestDays, ErrorCode::DaysRequestError,
                       RecordTable::kWithoutFlags);
}

bool ReadDaysArchive59(RunContext& run)
{
    return ReadAllDays(run, run.Answer.DailyRecords59, RequestDaysExt, ErrorCode::DaysExtRequestError,
                       RecordTable::kWithFlags);
}

bool ReadDaysArchiveByDates(RunContext& run)
{
    std::vector<sDayAvgRec61>& days = run.Answer.DailyAvgRecords61;
    days.clear();
    if (!CanSendRequests(run))
        return false;
    RecordTable table(run, kDays);
    return RunDateLoop(
        run, kDayAverages, [&] { return days.size(); },
        [&](int index) { table.Complete(DayRow(run, days, index)); }, [&] { table.Show(); });
}

} // namespace tamiq
