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

/// The record whose readings stand for those of the one at `index` at an end of a period of hours: itself,
/// where the judgement takes its counters for readings; else the valid record before it, where the step from
/// that one to the valid one after it is sound, as across a record that lost its counters alone. A counter
/// set within it leaves no sound step across it, and the record's own readings, which print as "*" where they
/// lie beyond the counter's range.
template <typename Hour>
int StandingFor(const HourJudge<Hour>& judge, int index)
{
    if (judge.IsValid(index))
        return index;
    const std::optional<int> before = judge.Valid().Before(index);
    const std::optional<int> after = judge.Valid().After(index);
    return before && after && !judge.Between(*before, *after).Fault ? *before : index;
}

/// For the daily records of every family.
template <typename Day>
PeriodEnds EndsOfDays(const std::vector<Day>& days, RecordIndex first, RecordIndex last,
                      const CounterRange& range = {})
{
    PeriodEnds ends{.Range = range};
    if (first) {
        const Day& day = days.at(*first);
        ends.Start = {TimeToHours(day.Tnar) - day.Ton, ReadingBefore(day.V, day.Q, range.Standard),
                      ReadingBefore(day.Vru, day.Qru, range.Working)};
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
