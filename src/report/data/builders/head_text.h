#pragma once

#include "devicedata/device_summary.h"
#include "report/data/builders/heads.h"
#include "report/data/builders/report.h"

// What the heads of all families print alike.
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
    CounterRange Range; ///< a reading beyond it prints as "*"
};

/// What a counter read before it gained `gained`: one that passed its wrap meanwhile read more. Not
/// available where the counter itself lies beyond its range.
std::int64_t ReadingBefore(std::uint32_t counter, std::uint32_t gained,
                           long double wrap = kVolumeCounterWrap);
float HeatBefore(float heat, float gained);

/// A contract flow of all ones bills nothing, and prints as the mark of a value that is not available.
QString ContractFlowText(std::uint32_t perHour);

/// "; регистратор ВД-5-850; адр. 1, 19200 бит/с"
QString RecorderText(const sAnswer& answer, const CommonSettings& block);

/// The flow range after `flowLabel`, the two graduation ranges and their check sums.
QStringList GraduationText(const DeviceSummary& summary, const QString& flowLabel);

QString MediumText(const QString& medium, const QString& method);
QString CompositionText(const QString& n2, const QString& co2, const QString& density);
QString ContractConditionsText(const QString& pressure, const QString& temperature);

/// The media below firmware 950 whose nitrogen and carbon dioxide a head states.
bool StatesComposition(int medium);

QString RunHoursText(const std::optional<Readings>& readings, const Precision& digits);
/// "Отчетный период завершен, " or "Отчетный период НЕ завершен, "
QString CompletionText(const PeriodEnds& ends);

constexpr char kReadingsHeading[] = "Показания накопительных счетчиков";
QString StartReadingsText(const PeriodEnds& ends, ReportUnits units);
QString EndReadingsText(const PeriodEnds& ends, ReportUnits units);

} // namespace tamiq
