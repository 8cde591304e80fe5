#include "archive/tables/composition.h"
#include "archive/tables/constants_texts.h"
#include "base/conversions.h"
#include "base/number_format.h"
#include "device/meter_rules.h"
#include "report/data/builders/builders.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/period_ends.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/hour_checks.h"
#include "report/data/judge/values_at_time.h"

namespace tamiq {
namespace {

bool IsOlderMeter(Firmware firmware)
{
    return firmware.In(300, 399);
}

/// The 400 family opens a period with what its first record had before its own hour, taken across records
/// that are not valid; where the counter was set in that hour, or the record's counters are no reading,
/// with the readings of the valid record before it.
HoursEnds<sHour400Arch> Family400(const sAnswer& answer, const HourJudge<sHour400Arch>& judge,
                                  const CounterRange& range, std::optional<int> reportHour = std::nullopt)
{
    const auto workedBack = [&answer, &judge](int first) -> std::optional<Readings> {
        const std::optional<HourStep> into = judge.To(first);
        if (judge.Valid().Before(first) && (!judge.IsReading(first) || (into && into->Fault)))
            return std::nullopt;
        const sHour400Arch hour = HourOf400(answer, judge, first);
        return Readings{SecondsToHours(static_cast<int>(CountedRunSecondsAt(judge, first))) - hour.Ton,
                        ReadingBefore(hour.V, hour.dV), ReadingBefore(hour.Vru, hour.dVru),
                        HeatBefore(hour.Heat, hour.dHeat)};
    };
    return {.Judge = judge, .Range = range, .ReportHour = reportHour, .WorkedBack = workedBack};
}

QString CurrentCompositionText(const sAnswer& answer, const Precision& digits)
{
    constexpr int kNaturalGas = 2;
    constexpr int kAssociatedGas = 3;
    const PPDataBlock& pp = answer.PPBlock;
    const bool stated = IsOlderMeter(answer.Firmware)
                            ? pp.MediumCode == kNaturalGas || pp.MediumCode == kAssociatedGas
                            : StatesComposition(pp.MediumCode);
    const auto share = [&](int code) {
        return stated ? FormatFixed(ListedShare(pp, code), digits.GasPercentDotDigits) : kUnknown;
    };
    return CompositionText(share(kNitrogenCode), share(kCarbonDioxideCode),
                           FormatFixed(pp.Density, digits.DensityDotDigits));
}

QStringList ContractText(const sAnswer& answer)
{
    const CommonBlock400& block = answer.Common400;
    const PPDataBlock& pp = answer.PPBlock;
    const auto flowLine = [&](std::uint32_t flow, const QString& side) {
        return "Q дог.= " + ContractFlowText(flow) + (CountsMass400(answer) ? " кг/ч" : " м3/ч") +
               " при t газа " + side + ' ' + QString::number(WholeCelsius(block.BoundaryTemperature)) + "°C";
    };
    const auto fixed = [](const auto& value, int decimals) {
        return value ? FormatFixed(*value, decimals) : kUnknown;
    };
    return {IsOlderMeter(answer.Firmware)
                ? ContractConditionsText("101.325", "20")
                : ContractConditionsText(fixed(pp.ContractPressure, 1), fixed(pp.ContractTemperature, 2)),
            flowLine(block.ContractFlowHigh, "более"), flowLine(block.ContractFlowLow, "менее"),
            QString("Время отчета (контрактный час) %1:00, дата усл. начала месяца %2-е число.")
                .arg(block.ReportHour)
                .arg(block.MonthStartDay)};
}

/// Readings that came by request are named as volumes, whatever the meter counts.
enum class Head400Source { DailyAvgRecords61, Hour400Arch };

ReportUnits UnitsOfHead400(const sAnswer& answer, Head400Source source, bool known)
{
    if (!CountsMass400(answer) || (known && source == Head400Source::DailyAvgRecords61))
        return ReportUnits::Volume;
    return answer.Firmware.CountsHeat() ? ReportUnits::HeatMeter : ReportUnits::MassVolume;
}

QStringList Head400(const sAnswer& answer, const RunOptions& options, const PeriodEnds& ends,
                    Head400Source source)
{
    const Precision& digits = options.Digits;
    const DeviceSummary summary = SummarizeDevice(answer, digits);
    QStringList head;
    head << (IsOlderMeter(answer.Firmware) ? "Счетчик газа ДОРК-1 № " : "Счетчик газа Велзо-КМ9М № ") +
                summary.MeterNumber + RecorderText(answer, answer.Common400);
    head << "Диаметр ПП, мм " + summary.Diameter + "; диаметр тела обтекания, мм " + summary.InnerSize + ';';
    head << GraduationText(summary, CountsMass400(answer) ? "Диапазон расходов, кг/ч Qнаим.раб.усл.= "
                                                          : "Диапазон расходов, м3/ч Qнаим.ст.усл.= ");
    head << MediumText(summary.Medium, summary.Method) << CurrentCompositionText(answer, digits)
         << ContractText(answer);
    head << CompletionText(ends) + "T нар. " + RunHoursText(ends.Start, digits) + ".." +
                RunHoursText(ends.End, digits);
    head << kReadingsHeading;
    head << StartReadingsText(ends, UnitsOfHead400(answer, source, ends.Start.has_value()));
    head << EndReadingsText(ends, UnitsOfHead400(answer, source, ends.End.has_value()));
    return head;
}

} // namespace

QStringList BuildReportHead400OfDays(const sAnswer& answer, const RunOptions& options,
                                     const CounterRange& counters, RecordIndex firstRecord,
                                     RecordIndex lastRecord, const AskForJudge<sHour400Arch>& judge,
                                     CutEnds cut)
{
    PeriodEnds ends = EndsOfJudgedDays(answer.DailyAvgRecords61, judge, firstRecord, lastRecord, counters);
    if (cut.FirstHour || cut.LastHour)
        TakeCutEnds(ends, Family400(answer, judge(), counters), cut);
    return Head400(answer, options, ends, Head400Source::DailyAvgRecords61);
}

QStringList BuildReportHead400OfHours(const sAnswer& answer, const RunOptions& options,
                                      const CounterRange& counters, RecordIndex firstRecord,
                                      RecordIndex lastRecord, const HourJudge<sHour400Arch>& judge)
{
    return Head400(answer, options,
                   EndsOfHours(Family400(answer, judge, counters, ReportHour400(answer, options)),
                               firstRecord, lastRecord),
                   Head400Source::Hour400Arch);
}

QStringList BuildReportHead400StoodDay(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, const sHour400Arch& stood)
{
    const Readings readings = ReadingsOf(stood);
    return Head400(answer, options, {.Start = readings, .End = readings, .Range = counters},
                   Head400Source::Hour400Arch);
}

} // namespace tamiq
