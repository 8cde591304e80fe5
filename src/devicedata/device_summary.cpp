#include "devicedata/device_summary.h"

#include "base/conversions.h"
#include "base/number_format.h"
#include "commands/block_readers.h"
#include "device/baud_rates.h"
#include "device/meter_rules.h"
#include "device/name_table.h"
#include "devicedata/block_texts.h"

namespace tamiq {
namespace {

const QString kAbsent = "N/A";

QString Measure(double value)
{
    constexpr int kDigits = 5;
    return FormatGeneral(value, kDigits);
}

bool ShowsMegapascals(const sAnswer& answer)
{
    const bool mayScale = answer.Firmware.Is700Family() || answer.Firmware.Is800Family();
    return mayScale && answer.Common800.PressureInMPa();
}

template <typename Format>
QString RangeText(const GraduationRange& range, Format format)
{
    return (range.Low ? format(*range.Low) : kAbsent) + " ... " +
           (range.High ? format(*range.High) : kAbsent);
}

void SummarizeGraduation(const sAnswer& answer, const PPDataBlock& pp, DeviceSummary& summary)
{
    const bool vekta = IsVektaLayout(pp.Layout);
    const auto flow = [&](float value) { return vekta ? FormatFixed(value, 1) : Measure(value); };
    summary.Diameter = Measure(pp.Diameter);
    summary.InnerSize = Measure(pp.InnerSize);
    summary.FlowMin = flow(pp.PPFlowMin);
    summary.FlowMax = flow(pp.PPFlowMax);

    const double kPaInUnit = ShowsMegapascals(answer) ? 1000 : 1;
    summary.PressureRange = RangeText(pp.PressureRange, [&](float kPa) { return Measure(kPa / kPaInUnit); });
    summary.TemperatureRange = RangeText(pp.TemperatureRange, [&](float kelvin) {
        const double celsius = double{kelvin} - kWholeZeroCelsius;
        return (celsius > 0 && !vekta ? "+" : "") + Measure(celsius);
    });
    summary.CheckSums = FormatParamCheckSums({.Firmware = answer.Firmware, .PPBlock = pp});
}

void SummarizeMedium(const PPDataBlock& pp, const QString& userMediumName, const Precision& digits,
                     DeviceSummary& summary)
{
    constexpr int kVektaMediumWithoutDensity = 22;
    const bool vekta = IsVektaLayout(pp.Layout);
    summary.Medium = NameTable(vekta ? NameGroup::VektaMedium : NameGroup::Medium, pp.MediumCode);
    summary.Method = MethodName(vekta, pp.MediumCode, userMediumName);
    const bool hasDensity = !vekta || pp.MediumCode != kVektaMediumWithoutDensity;
    summary.Density = hasDensity ? FormatFixed(pp.Density, digits.DensityDotDigits) : "---";
}

void SummarizeContract(Firmware firmware, const PPDataBlock& pp, const Precision& digits,
                       DeviceSummary& summary)
{
    if (!firmware.In(300, 399))
        summary.CountsAtBadSignal = YesNo(pp.CountsAtBadSignal);
    if (pp.Layout == PPLayout::Block300)
        return;
    const auto fixed = [](const auto& value, int decimals) {
        return value ? FormatFixed(*value, decimals) : kAbsent;
    };
    summary.ContractTemperature = fixed(pp.ContractTemperature, digits.TemperatureDotDigits);
    summary.ContractPressure = fixed(pp.ContractPressure, digits.PressureDotDigits);
}

} // namespace

const PPDataBlock& ShownPPBlock(const sAnswer& answer)
{
    return answer.MemberPPDataBlocks.empty() ? answer.PPBlock : answer.MemberPPDataBlocks.front();
}

QString MeterNameOf(const sAnswer& answer)
{
    if (answer.Firmware.IsVekta()) {
        const int certificate = answer.Common800.Certificate;
        if (certificate == 3 || (answer.Firmware == 986 && answer.RecorderModel == 7))
            return "Велзо-Векта";
        return certificate == 1 || certificate == 2 ? "Велзо-КМ9М-Векта" : "Велзо-КМ9-Векта";
    }
    switch (PPLayoutOf(answer.Firmware, answer.DeviceType)) {
    case PPLayout::Block300: return "ДОРК-1";
    case PPLayout::Block400: return "Велзо-КМ9";
    default: return {};
    }
}

QString BaudRateOf(const sAnswer& answer)
{
    constexpr std::size_t kCodesOfOlderFamilies = 5;
    constexpr std::size_t kCodesOf800Family = 9;
    const CommonSettings* const block = CommonSettingsOf(answer);
    if (!block)
        return {};
    const bool family800 = answer.Firmware.Is800Family();
    if (block->SpeedCode < (family800 ? kCodesOf800Family : kCodesOfOlderFamilies))
        return QString::number(kBaudRates[block->SpeedCode]);
    return family800 ? "4800" : "";
}

QString PressureUnitOf(const sAnswer& answer)
{
    return ShowsMegapascals(answer) ? "МПа" : "кПа";
}

DeviceSummary SummarizeDevice(const sAnswer& answer, const Precision& digits)
{
    const PPDataBlock& pp = ShownPPBlock(answer);
    const bool wasRead = pp.Layout != PPLayout::None;

    DeviceSummary summary;
    summary.MeterName = MeterNameOf(answer);
    summary.BaudRate = BaudRateOf(answer);
    summary.PressureUnit = PressureUnitOf(answer);
    if (const std::optional<std::uint32_t> number = pp.KnownFactoryNumber())
        summary.PPSerialNumber = QString::number(*number);
    if (!answer.Firmware.Is800Family())
        summary.MeterNumber = summary.PPSerialNumber;
    else if (CommonSettingsOf(answer))
        summary.MeterNumber = QString::number(answer.Common800.FactoryNumber);

    if (wasRead) {
        SummarizeGraduation(answer, pp, summary);
        SummarizeMedium(pp, answer.UserMediumName, digits, summary);
        SummarizeContract(answer.Firmware, pp, digits, summary);
    }
    return summary;
}

} // namespace tamiq
