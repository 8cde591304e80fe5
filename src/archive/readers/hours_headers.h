#pragma once

#include <QString>

// The first lines of the hourly text files. They mix Latin and Cyrillic letters that look alike,
// and have a slip or two; the programs that take these files in may rely on either.
namespace tamiq {

/// The titles of the four columns of flows and counters.
namespace hour_titles {
constexpr const char* kVolumes = "Qру, м^3/ч\tQ, н.м^3/ч\tV, н.м^3\tVру, м^3";
constexpr const char* kMass = "Qру, м^3/ч\tQ, кг/ч\tМ, кг\tVру, м^3";
} // namespace hour_titles

/// `situations` follow the powered time, each after a tab.
inline QString HoursHeader(const char* counters, const char* situations = "")
{
    return QString("№ п/п\tДата и время\tPср, кПа\ttср, °C\t") + counters + "\tTнар, ч\tTвкл, ч" + situations;
}

inline QString VolumeHoursHeader()
{
    return HoursHeader(hour_titles::kVolumes, "\tНС\tTнс0, сек\tTнс1, сек\tQнс2, н.м^3/ч");
}

inline QString MassAndHeatHoursHeader()
{
    return HoursHeader("Теплота, Мкал/ч\tQ, кг/ч\tМ, кг\tТеплота, Мкал",
                       "\tНС\tTнс, сек\tTнс1, сек\tQнс2, кг/ч");
}

} // namespace tamiq
