#include "archive/tables/composition.h"
#include "archive/tables/constants_texts.h"
#include "base/conversions.h"
#include "base/number_format.h"
#include "device/meter_rules.h"
#include "report/data/builders/builders.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/judged_days.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/hour_checks.h"
#include "report/data/judge/values_at_time.h"

namespace tamiq {
namespace {

bool IsOlderMeter(Firmware firmware)
{
    return firmware.In(300, 399);
}

/// The counter was set within the step into the valid record at `index`, which its own increment of the hour
/// then does not take back to the reading before it.
bool IsSetInto(const HourJudge<sHour400Arch>& judge, int index)
{
    const std::optional<HourStep> step = judge.To(index);
    return step && step->Fault;
}

/// A period begins with what its first record had before its own hour, taken across records that are not
/// valid, and across one that lost its counters; where the counter was set in that hour, with the reading
/// before it. Where a step crosses an end of the days cut at
/// `reportHour`, that end's readings are those that the days' bills share the step at, as where the record
/// of the edge is lost or no reading; so are the working readings of a record at the edge that read no
/// working counter.
PeriodEnds EndsOfHours400(const sAnswer& answer, const HourJudge<sHour400Arch>& judge,
                          const CounterRange& range, RecordIndex first, RecordIndex last, int reportHour)
{
    const std::vector<sHour400Arch>& hours = judge.Hours();
    PeriodEnds ends{.Range = range};
    const auto readings = [](const sHour400Arch& hour) {
        return Readings{TimeToHours(hour.Tnar), hour.V, hour.Vru, hour.Heat};
    };
    // The valid record at `index`, where it is stamped at a day's edge and read no working counter, with the
    // working readings there.
    const auto workingAtEdge = [&](int index) {
        return judge.IsValid(index) ? WorkingAtEdge(judge, index, reportHour, ends.Range) : std::nullopt;
    };
    const auto atEdge = [&](int index) { return workingAtEdge(index).value_or(hours.at(index)); };
    if (first) {
        const int index = static_cast<int>(*first);
        const int opening = judge.Valid().ReferenceOf(index);
        if (const std::optional<sHour400Arch> edge = OpeningAtEdge(judge, index, reportHour, ends.Range)) {
            ends.Start = readings(*edge);
        } else if (opening == index || (judge.IsValid(index) && !IsSetInto(judge, index))) {
            const sHour400Arch hour = HourOf400(answer, judge, index);
            ends.Start = {TimeToHours(hour.Tnar) - hour.Ton, ReadingBefore(hour.V, hour.dV),
                          ReadingBefore(hour.Vru, hour.dVru), HeatBefore(hour.Heat, hour.dHeat)};
            const std::optional<int> before = judge.Valid().Before(index);
            if (const std::optional<sHour400Arch> working = before ? workingAtEdge(*before) : std::nullopt) {
                ends.Start->Working = working->Vru;
                ends.Start->Heat = working->Heat;
            }
        } else {
            ends.Start = readings(atEdge(opening));
        }
    }
    if (last) {
        const int index = static_cast<int>(*last);
        const std::optional<sHour400Arch> edge = ClosingAtEdge(judge, index, reportHour, ends.Range);
        ends.End = readings(edge ? *edge : atEdge(StandingFor(judge, index)));
    }
    return ends;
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
    if (cut.FirstHour)
        ends.Start = EndsOfHours400(answer, judge(), counters, cut.FirstHour, {}, cut.OpeningHour).Start;
    if (cut.LastHour)
        ends.End = EndsOfHours400(answer, judge(), counters, {}, cut.LastHour, cut.ClosingHour).End;
    return Head400(answer, options, ends, Head400Source::DailyAvgRecords61);
}

QStringList BuildReportHead400OfHours(const sAnswer& answer, const RunOptions& options,
                                      const CounterRange& counters, RecordIndex firstRecord,
                                      RecordIndex lastRecord, const HourJudge<sHour400Arch>& judge)
{
    return Head400(
        answer, options,
        EndsOfHours400(answer, judge, counters, firstRecord, lastRecord, ReportHour400(answer, options)),
        Head400Source::Hour400Arch);
}

QStringList BuildReportHead400StoodDay(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, const sHour400Arch& stood)
{
    const Readings readings{TimeToHours(stood.Tnar), stood.V, stood.Vru, stood.Heat};
    return Head400(answer, options, {.Start = readings, .End = readings, .Range = counters},
                   Head400Source::Hour400Arch);
}

} // namespace tamiq
