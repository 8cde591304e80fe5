#include "archive/tables/composition.h"

#include "base/code_page.h"
#include "device/name_table.h"

#include <algorithm>
#include <ranges>

namespace tamiq {
namespace {

/// Water vapour, which oxygen and hydrogen follow.
constexpr int kFirstExtraPlace = 13;

QString UserMediumName(const sGasChangeRec& record)
{
    QString name = Cp1251Field(record.UserName);
    while (name.size() > 1 && name.endsWith(' '))
        name.chop(1);
    return name;
}

} // namespace

Composition CompositionOf(int medium)
{
    switch (medium) {
    case 2:  // NX-19
    case 17: // GERG-91
    case 18: // ГОСТ 30319.2
        return Composition::CarbonDioxideAndNitrogen;
    case 3: // ВНИЦ СМВ
    case 6: // ГСССД МР113
        return Composition::Full;
    default: return Composition::None;
    }
}

QString ComponentName(int code)
{
    return code == 0 ? "Прочие" : NameTable(NameGroup::Km9Component, code);
}

std::optional<float> PercentOfCode(const sGasChangeRec& record, int code)
{
    std::optional<float> percent;
    for (std::size_t slot = 0; slot < record.Codes.size(); ++slot) {
        if (record.Codes[slot] == code)
            percent = record.Values[slot];
    }
    return percent;
}

QString MediumWithMethod(int medium)
{
    return NameTable(NameGroup::Medium, medium) + " (" + NameTable(NameGroup::Method, medium) + ')';
}

QString VektaMediumWithMethod(const sGasChangeRec& record)
{
    const QString method = record.Medium == kUserMedium ? UserMediumName(record)
                                                        : NameTable(NameGroup::VektaMethod, record.Medium);
    return NameTable(NameGroup::VektaMedium, record.Medium) + " (" + method + ')';
}

std::optional<QString> UserMediumNameOf(const sGasChangeRec& record, Firmware firmware)
{
    if (!firmware.Is900Family() || record.Medium != kUserMedium)
        return std::nullopt;
    return UserMediumName(record);
}

std::vector<GasComponent> PlacedComponents(std::span<const float> percents, int firstPlace)
{
    std::vector<GasComponent> components;
    for (int i = 0; i < std::ssize(percents); ++i) {
        if (percents[i] != 0)
            components.push_back({NameTable(NameGroup::VektaComponent, firstPlace + i), percents[i]});
    }
    return components;
}

std::vector<GasComponent> MainComponents(const sGasChangeRec& record)
{
    return PlacedComponents(std::span(record.Values).first(record.Codes.size()));
}

std::vector<GasComponent> ExtraComponents(const sGasChangeRec& record, Firmware firmware, int count)
{
    // A record without them has the codes 0 to 11 there.
    const bool holdsCodes =
        std::ranges::equal(record.Codes, std::views::iota(std::size_t{0}, record.Codes.size()));
    if (holdsCodes || !firmware.In({{960, 970}, {979, 999}}))
        return {};
    return PlacedComponents(std::span(record.ExtraValues).first(count), kFirstExtraPlace);
}

} // namespace tamiq
