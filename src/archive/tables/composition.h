#pragma once

#include "device/archive_records.h"
#include "device/firmware.h"
#include "device/name_table.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// What a record tells about the gas. The older recorders name media and components by codes; firmware 900 to
// 999 has media of its own, and a fixed place for each component.
namespace tamiq {

/// What a medium's calculation method takes, besides the density.
enum class Composition { None, CarbonDioxideAndNitrogen, Full };

struct GasComponent {
    QString Name;
    float Percent = 0;
};

// The older recorders

constexpr int kCarbonDioxideCode = 1;
constexpr int kNitrogenCode = 2;

Composition CompositionOf(int medium);
QString ComponentName(int code);
/// The last slot with that code decides.
std::optional<float> PercentOfCode(const sGasChangeRec& record, int code);
/// "Природный газ (NX-19)"
QString MediumWithMethod(int medium);

// Firmware 900 to 999

constexpr int kNitrogenPlace = 0;
constexpr int kCarbonDioxidePlace = 1;
constexpr int kUserMedium = kVektaUserMedium;

/// The media that come with a composition, by their calculation methods.
enum VektaMedium { kNx19 = 1, kGerg91, kVnicSmv, kMr113, kGost30319_2 = 20, kGost30319_3, kMr118 };

/// "Газ природный (NX-19)". The user's own medium has the record's name in place of a method.
QString VektaMediumWithMethod(const sGasChangeRec& record);

/// The name of the user's own medium that a record of firmware 900 to 999 gives, without its padding.
std::optional<QString> UserMediumNameOf(const sGasChangeRec& record, Firmware firmware);

/// Those of `percents` that are not 0. The first of them stands at `firstPlace` of the fixed order.
std::vector<GasComponent> PlacedComponents(std::span<const float> percents, int firstPlace = 0);

/// The record's twelve places.
std::vector<GasComponent> MainComponents(const sGasChangeRec& record);

/// Those of the first `count` components, 2 or 3, that some firmware keeps in place of the codes.
std::vector<GasComponent> ExtraComponents(const sGasChangeRec& record, Firmware firmware, int count);

} // namespace tamiq
