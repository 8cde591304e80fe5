#pragma once

#include "device/meter_rules.h"

#include <QString>

// The first lines of the daily and hourly text files. They mix Latin and Cyrillic letters that look alike,
// and have a slip or two; the programs that take these files in may rely on either.
namespace tamiq {

/// The titles of the four columns of flows and counters.
namespace hour_titles {
constexpr const char* kVolumes = "Qру, м^3/ч\tQ, н.м^3/ч\tV, н.м^3\tVру, м^3";
constexpr const char* kMass = "Qру, м^3/ч\tQ, кг/ч\tМ, кг\tVру, м^3";
} // namespace hour_titles

/// The titles up to the run time, which `rest` follows.
inline QString RecordHeader(const char* counters, const QString& rest, const char* time = "Дата и время")
{
    return QString("№ п/п\t") + time + "\tPср, кПа\ttср, °C\t" + counters + "\tTнар, ч" + rest;
}

/// `situations` follow the powered time, each after a tab.
inline QString HoursHeader(const char* counters, const char* situations = "")
{
    return RecordHeader(counters, QString("\tTвкл, ч") + situations);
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

/// The short record, whose flows are hourly ones in a day's record too, is the only one that heat meters
/// send.
inline const char* ShortRecordCounters(const sAnswer& answer)
{
    if (answer.Firmware.CountsHeat())
        return "Qру, м^3/ч\tQ, кг/ч\tМ, кг\tТеплота, Гкал";
    return CountsMass400(answer) ? hour_titles::kMass : hour_titles::kVolumes;
}

/// A short day ends with its run time.
inline QString ShortDaysHeader(const sAnswer& answer)
{
    return RecordHeader(ShortRecordCounters(answer), "");
}

/// The days of the pages and the long days of the requests. Some of the latter lack the volume of the
/// abnormal situations.
inline QString DaysHeader(const sAnswer& answer, bool withNsVolume = true)
{
    const char* const counters = HasMassAndHeatLayout(answer)
                                     ? "Q, Мкал/сут\tМ, кг/сут\tМ, кг\tТеплота, Мкал"
                                     : "Qру, м^3/сут\tQ, н.м^3/сут\tV, н.м^3\tVру, м^3";
    return RecordHeader(counters,
                        QString("\tTвкл, ч\tНС\tTнс0, мин\tTнс1, мин\tQнс2, н.м^3/сут") +
                            (withNsVolume ? "\tVнс, н.м^3" : ""),
                        "Дата и время нач.отч.сут.");
}

} // namespace tamiq
