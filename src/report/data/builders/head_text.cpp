#include "report/data/builders/head_text.h"

#include "base/conversions.h"
#include "base/number_format.h"
#include "device/meter_rules.h"

namespace tamiq {
namespace {

QString ReadingsText(const std::optional<Readings>& readings, const CounterRange& range, ReportUnits units)
{
    const QString standard = readings ? CounterText(readings->Standard, range.Standard) : kUnknown;
    const QString working = readings ? CounterText(readings->Working, range.Working) : kUnknown;
    switch (units) {
    case ReportUnits::MassAndHeat: return "М=" + standard + " кг; Теплота=" + working + " Мкал";
    case ReportUnits::MassVolume: return "М=" + standard + " кг; Vру=" + working + " м3";
    case ReportUnits::HeatMeter:
        return "М=" + standard +
               " кг; Теплота=" + (readings ? HeatCounterText(readings->Heat, 0) : kUnknown) + " Гкал";
    default: return "Vсу=" + standard + " м3; Vру=" + working + " м3";
    }
}

} // namespace

std::int64_t ReadingBefore(std::uint32_t counter, std::uint32_t gained, long double wrap)
{
    if (!CounterRange::Holds(counter, wrap))
        return kNotAvailable;
    if (counter >= gained)
        return std::int64_t{counter} - gained;
    return Truncate(wrap + counter - gained);
}

float HeatBefore(float heat, float gained)
{
    if (!CounterRange::Holds(heat, kVolumeCounterWrap))
        return std::numeric_limits<float>::quiet_NaN();
    const float before = heat - gained;
    return before >= 0 ? before : before + float{kVolumeCounterWrap};
}

QString ContractFlowText(std::uint32_t perHour)
{
    return IsAvailableFlow(perHour) ? QString::number(perHour) : kUnknown;
}

QString RecorderText(const sAnswer& answer, const CommonSettings& block)
{
    return QString("; регистратор ВД-%1-%2; адр. %3, %4 бит/с")
        .arg(answer.RecorderModel2)
        .arg(block.Version)
        .arg(block.Address)
        .arg(BaudRateOf(answer));
}

QStringList GraduationText(const DeviceSummary& summary, const QString& flowLabel)
{
    return {flowLabel + summary.FlowMin + " ... Qнаиб.раб.усл.= " + summary.FlowMax,
            "диапазон градуировки датчика абсолютного давления, " + summary.PressureUnit + ' ' +
                summary.PressureRange + ';',
            "диапазон градуировки датчика температуры, °C " + summary.TemperatureRange + '.',
            "Контрольная сумма градуировочных таблиц P, T, Q: " + summary.CheckSums};
}

QString MediumText(const QString& medium, const QString& method)
{
    return "Измеряемая среда: " + medium + "; метод расчета K: " + method + '.';
}

QString CompositionText(const QString& n2, const QString& co2, const QString& density)
{
    return "Состав: N2,% " + n2 + "; CO2,% " + co2 + "; плотность, кг/м3 " + density + '.';
}

QString ContractConditionsText(const QString& pressure, const QString& temperature)
{
    return "Договорные параметры:  P дог., кПа " + pressure + "; t дог., °C " + temperature + ';';
}

bool StatesComposition(int medium)
{
    constexpr int kMixtures[] = {2, 3, 6, 7, 16, 17, 18};
    return std::ranges::find(kMixtures, medium) != std::end(kMixtures);
}

QString RunHoursText(const std::optional<Readings>& readings, const Precision& digits)
{
    return readings ? FormatFixed(readings->RunHours, digits.TimeRuntimeDotDigits) : kUnknown;
}

QString CompletionText(const PeriodEnds& ends)
{
    return ends.End ? "Отчетный период завершен, " : "Отчетный период НЕ завершен, ";
}

QString StartReadingsText(const PeriodEnds& ends, ReportUnits units)
{
    return "на момент начала отчетного периода: " + ReadingsText(ends.Start, ends.Range, units);
}

QString EndReadingsText(const PeriodEnds& ends, ReportUnits units)
{
    return "на момент конца отчетного периода: " + ReadingsText(ends.End, ends.Range, units);
}

} // namespace tamiq
