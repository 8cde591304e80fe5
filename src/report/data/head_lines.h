#pragma once

#include "devicedata/device_summary.h"
#include "report/data/heads.h"
#include "report/data/report.h"

// The lines that the heads of all families share.
namespace tamiq {

constexpr char kUnknown[] = "*";

/// The counters at one end of a period. Those at its start are worked back from a record.
struct Readings {
    double RunHours = 0;
    std::int64_t Standard = 0;
    std::int64_t Working = 0;
    float Heat = 0;
};

/// Either is missing when the archive lacks that end.
struct PeriodEnds {
    std::optional<Readings> Start;
    std::optional<Readings> End;
};

/// Where a transducer's standard counter starts again from 0. On the large memories a counter of mass
/// wraps where the volume that it is worked out from does.
long double StandardCounterWrap(const sAnswer& answer, const PPDataBlock& transducer);

/// What a counter read before it gained `gained`: one that passed its wrap meanwhile read more.
std::int64_t ReadingBefore(std::uint32_t counter, std::uint32_t gained,
                           long double wrap = kVolumeCounterWrap);
float HeatBefore(float heat, float gained);

/// For the daily records of every family.
template <typename Day>
PeriodEnds EndsOfDays(const std::vector<Day>& days, RecordIndex first, RecordIndex last,
                      long double standardWrap = kVolumeCounterWrap)
{
    PeriodEnds ends;
    if (first) {
        const Day& day = days.at(*first);
        ends.Start = {TimeToHours(day.Tnar) - day.Ton, ReadingBefore(day.V, day.Q, standardWrap),
                      ReadingBefore(day.Vru, day.Qru)};
    }
    if (last) {
        const Day& day = days.at(*last);
        ends.End = {TimeToHours(day.Tnar), day.V, day.Vru};
    }
    return ends;
}

/// A contract flow of all ones bills nothing, and prints as the mark of a value that is not available.
QString ContractFlowText(std::uint32_t perHour);

/// "; регистратор ВД-5-850; адр. 1, 19200 бит/с"
QString RecorderText(const sAnswer& answer, const CommonSettings& block);

/// The flow range after `flowLabel`, the two graduation ranges and their check sums.
QStringList GraduationLines(const DeviceSummary& summary, const QString& flowLabel);

QString MediumLine(const QString& medium, const QString& method);
QString CompositionLine(const QString& n2, const QString& co2, const QString& density);
QString ContractConditionsLine(const QString& pressure, const QString& temperature);

/// The media below firmware 950 whose nitrogen and carbon dioxide a head states.
bool StatesComposition(int medium);

QString RunHoursText(const std::optional<Readings>& readings, const Precision& digits);
/// "Отчетный период завершен, " or "Отчетный период НЕ завершен, "
QString CompletionText(const PeriodEnds& ends);

constexpr char kReadingsHeading[] = "Показания накопительных счетчиков";
QString StartReadingsLine(const PeriodEnds& ends, ReportUnits units);
QString EndReadingsLine(const PeriodEnds& ends, ReportUnits units);

} // namespace tamiq
