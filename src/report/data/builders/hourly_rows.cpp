#include "report/data/builders/hourly_rows.h"

#include "archive/tables/hour_ring.h"

#include <numeric>

namespace tamiq {

sDay800ReportCD HourRow(RecordStamp stamp, RunTime tnar)
{
    const std::optional<DateTime> time = ToDateTime(stamp);
    return {.DateBegin = time.value_or(DateTime{}),
            .ReportDateText = QString::asprintf(time ? "%02d.%02d.%02d %02d:%02d" : "%3d.%3d.%3d %3d:%3d",
                                                stamp.Day, stamp.Month, stamp.Year, stamp.Hour, stamp.Minute),
            .StampYear = stamp.Year,
            .StampMonth = stamp.Month,
            .StampDay = stamp.Day,
            .StampHour = stamp.Hour,
            .TimeRuntime = TimeToHours(tnar)};
}

sDay800ReportCD HourRow(const sHourRec52& hour, const Sensors& sensors)
{
    sDay800ReportCD row = HourRow(hour.Stamp, hour.Tnar);
    row.Temperature = MeasuredCelsius(sensors, static_cast<float>(hour.T + kZeroCelsius));
    row.Pressure = MeasuredPressure(sensors, hour.P);
    row.Qnorm = Low32(hour.Q);
    row.Qrab = Low32(hour.Qru);
    row.Vnorm = Low32(hour.V);
    row.Vrab = Low32(hour.Vru);
    row.Tns1 = hour.Tns1;
    row.Vns2 = Low32(hour.Qns2);
    return row;
}

std::vector<std::optional<int>> PlacesOf(HourRun run)
{
    std::vector<std::optional<int>> places;
    for (int index = run.FirstIndex; index <= run.LastIndex; ++index)
        places.emplace_back(index);
    return places;
}

std::optional<std::vector<std::int64_t>> SharedByRunTime(std::int64_t rest, std::span<const int> seconds)
{
    const std::int64_t allSeconds = std::accumulate(seconds.begin(), seconds.end(), std::int64_t{0});
    if (allSeconds == 0)
        return std::nullopt;
    std::vector<std::int64_t> shares;
    std::int64_t given = 0;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        shares.push_back(i + 1 == seconds.size() ? rest - given : rest * seconds[i] / allSeconds);
        given += shares.back();
    }
    return shares;
}

void ShowVolumes(sDay800ReportCD& row, const std::optional<HourStep>& measured)
{
    row.Qnorm = measured ? Low32(measured->Volume) : kNotAvailable;
    row.Qrab = !measured || measured->WorkingUnknown ? kNotAvailable : Low32(measured->WorkingVolume);
}

void BillAsMissing(sDay800ReportCD& row)
{
    row.Tns0 = kSecondsPerHour;
    row.Tns1 = row.Vns2 = 0;
    MarkDowntime(row);
}

} // namespace tamiq
