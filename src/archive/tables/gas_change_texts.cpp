#include "archive/tables/gas_change_texts.h"

#include "archive/tables/change_row.h"
#include "archive/tables/composition.h"
#include "device/meter_rules.h"
#include "device/name_table.h"

namespace tamiq {
namespace {

/// Added to the medium in the second record of a split composition, which holds the places from 12 to 20.
constexpr int kSecondHalfMark = 0x80;
constexpr int kSecondHalfPlaces = 9;

bool MaySplit(int medium)
{
    return medium == kMr113 || medium == kGost30319_3 || medium == kMr118;
}

bool AlwaysSplits(const sAnswer& answer)
{
    return (answer.Firmware == 985 && answer.Build >= 28) || (answer.Firmware == 970 && answer.Build >= 35);
}

QString Density(const sGasChangeRec& record, const Precision& digits)
{
    return "Плотность = " + FormatDensity(record.Density(), digits);
}

QString List(const std::vector<GasComponent>& components, const Precision& digits, const char* equals = "=")
{
    QString text;
    for (const GasComponent& component : components)
        text += ' ' + component.Name + equals + FormatPercent(component.Percent, digits) + ';';
    return text;
}

QString ShortComposition(const sGasChangeRec& record, float carbonDioxide, float nitrogen,
                         const Precision& digits)
{
    return Density(record, digits) + "; CO2 = " + FormatPercent(carbonDioxide, digits) +
           "; N2 = " + FormatPercent(nitrogen, digits);
}

std::vector<GasComponent> CodedComponents(const sGasChangeRec& record)
{
    std::vector<GasComponent> components;
    for (std::size_t slot = 0; slot < record.Codes.size(); ++slot) {
        if (record.Values[slot] != 0)
            components.push_back({ComponentName(record.Codes[slot]), record.Values[slot]});
    }
    return components;
}

ChangeText DescribeByCodes(const sGasChangeRec& record, const Precision& digits)
{
    switch (CompositionOf(record.Medium)) {
    case Composition::CarbonDioxideAndNitrogen:
        return {MediumWithMethod(record.Medium),
                ShortComposition(record, PercentOfCode(record, kCarbonDioxideCode).value_or(0),
                                 PercentOfCode(record, kNitrogenCode).value_or(0), digits)};
    case Composition::Full:
        return {MediumWithMethod(record.Medium),
                Density(record, digits) + ';' + List(CodedComponents(record), digits)};
    default: return {NameTable(NameGroup::Medium, record.Medium)};
    }
}

ChangeText DescribeByPlaces(const sGasChangeRec& record, const sAnswer& answer, const Precision& digits)
{
    // The multi-ray transducers also know hydrogen, and one more method.
    const bool multiRay = HasMultiRayTransducer(answer);
    const auto components = [&] {
        return List(MainComponents(record), digits) +
               List(ExtraComponents(record, answer.Firmware, multiRay ? 3 : 2), digits, " = ");
    };

    const QString medium = VektaMediumWithMethod(record);
    switch (record.Medium) {
    case kNx19:
    case kGerg91:
    case kGost30319_2: {
        const auto& values = record.Values;
        return {medium,
                ShortComposition(record, values[kCarbonDioxidePlace], values[kNitrogenPlace], digits) + ';'};
    }
    case kVnicSmv:
    case kMr113:
    case kGost30319_3: return {medium, Density(record, digits) + ';' + components()};
    case kUserMedium: return {medium, Density(record, digits)};
    }
    if (record.Medium == kMr118 && multiRay)
        return {medium, components()};
    return {NameTable(NameGroup::VektaMedium, record.Medium)};
}

ChangeText DescribeSplit(const sGasChangeRec& first, const sGasChangeRec& second, const Precision& digits)
{
    const std::vector<GasComponent> rest = PlacedComponents(std::span(second.Values).first(kSecondHalfPlaces),
                                                            static_cast<int>(first.Codes.size()));
    return {VektaMediumWithMethod(first), List(MainComponents(first), digits) + List(rest, digits)};
}

} // namespace

bool IsSecondHalf(const sGasChangeRec& record, const sAnswer& answer)
{
    return (AlwaysSplits(answer) || answer.Firmware.In(986, 999)) &&
           MaySplit(record.Medium - kSecondHalfMark);
}

std::optional<GasChangeRow> DecodeGasChangeRecord(const RunContext& run, const sGasChangeRec& record,
                                                  const sGasChangeRec* previous, int number)
{
    const sAnswer& answer = run.Answer;
    const Precision& digits = run.Options.Digits;
    const auto row = [&](ChangeText text, ErrorCode error = ErrorCode::Ok) {
        return GasChangeRow{ChangeRow(number, record, std::move(text), digits), error};
    };

    if (AlwaysSplits(answer) && MaySplit(record.Medium))
        return std::nullopt;
    if (IsSecondHalf(record, answer)) {
        if (!previous)
            return row({}, ErrorCode::GasPairAtStart);
        if (!MaySplit(previous->Medium))
            return row({}, ErrorCode::GasPairMismatch);
        return row(DescribeSplit(*previous, record, digits));
    }
    if (answer.Firmware.Is900Family())
        return row(DescribeByPlaces(record, answer, digits));
    if (answer.Firmware.In({{500, 599}, {609, 628}, {700, 899}}))
        return row(DescribeByCodes(record, digits));
    return row({});
}

} // namespace tamiq
