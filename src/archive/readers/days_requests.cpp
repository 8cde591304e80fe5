#include "archive/readers/increments.h"
#include "archive/readers/readers.h"
#include "archive/readers/record_headers.h"
#include "archive/readers/records_by_dates.h"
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

/// The table of some firmware has no column for the volume of the abnormal situations.
bool ShowsNsVolume(const RunContext& run)
{
    return run.Grids.asDaysArch.ColumnCount() > kVnsColumn;
}

template <std::derived_from<sDayRec59> Day>
RecordRow DayRow(const RunContext& run, std::vector<Day>& days, int index)
{
    MendPoweredTime(days, index);
    const sDayRec59& day = days[index];
    RecordRow row = MeasuredRow(run, index, day);
    row.SetPoweredTime(day.Ton);
    AddSituations(row, day);
    if (ShowsNsVolume(run))
        row.Set(kVnsColumn, day.Vns);
    return row;
}

RecordRow DayRow(const RunContext& run, const std::vector<sArchRec33>& days, int index)
{
    return ShortRecordRow(run, index, days[index]);
}

/// The days' file is the same whichever way they came; its first line tells which of their fields it has.
RecordFile DaysFile(const RunContext& run, RecordTable::Records records)
{
    const QString header = records == RecordTable::kWithoutFlags ? ShortDaysHeader(run.Answer)
                                                                 : DaysHeader(run.Answer, ShowsNsVolume(run));
    return {"_Days_Save_", header};
}

template <typename Day>
bool ReadAllDays(RunContext& run, std::vector<Day>& days, bool (*request)(sRequest&, sAnswer&),
                 ErrorCode fault, RecordTable::Records records)
{
    days.clear();
    if (!CanSendRequests(run))
        return false;
    RecordTable table(run, kDays, records);
    table.SaveTo(DaysFile(run, records));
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
    const auto rowOf = [](const RunContext& run, std::vector<sDayAvgRec61>& days, int index) {
        return DayRow(run, days, index);
    };
    return ReadRecordsByDates(run, run.Answer.DailyAvgRecords61, kDays, kDayAverages,
                              DaysFile(run, RecordTable::kWithFlags), RecordTable::kWithFlags, rowOf);
}

} // namespace tamiq
