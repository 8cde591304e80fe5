#pragma once

#include "report/data/day_sums.h"

namespace tamiq {

/// A transducer's reporting day, whichever archive it came from.
struct DayFigures {
    RunTime Tnar;      ///< at the day's end
    double TimeOn = 0; ///< hours
    float Celsius = 0;
    float Pressure = 0;
    std::uint32_t Vnorm = 0; ///< counters
    std::uint32_t Vrab = 0;
    std::uint32_t Qnorm = 0;
    std::uint32_t Qrab = 0;
    int Tns0 = 0; ///< minutes
    int Tns1 = 0;
    std::int32_t Vns = 0; ///< with `Vns2`
    std::int32_t Vns2 = 0;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;

    double RuntimeEnd() const { return TimeToHours(Tnar); }
    double RuntimeStart() const { return RuntimeEnd() - TimeOn; }
    /// `TimeOn` without the error of the float that it was stored in.
    int SecondsOn() const;
};

/// A daily record is one when its run time is a number within its day, its times of abnormal situations
/// last no longer than its day, and its volumes lie within what the meter could pass in that day; its date is
/// checked where the days are sorted. Its flags of all ones are none. One that is not adds
/// nothing, and its day is billed as one whose record was lost. A virtual channel's record is one when its
/// own times and every member's volumes are.
bool IsSoundDay(const sAnswer& answer, int channel, int index);

/// Leaves out the records of `pDay800Arch` that are no records, and those of a day with more than one: a copy
/// of the record before it, one dated away from the records beside it, and all of the records that bear one
/// date but differ.
void DropUnsoundDays(ReportDays<int>& days, const sAnswer& answer, int channel);

/// Without run time a day has no means, nor where its sensors cannot give them.
DayFigures MeasuredFigures(DayFigures day, const Sensors& sensors);

/// A record's readings as a row shows them: not available where the sensor cannot give them.
inline float MeasuredCelsius(const Sensors& sensors, float kelvin)
{
    return sensors.Kelvin.Gives(kelvin) ? ToCelsius(kelvin) : kNoMean;
}

inline float MeasuredPressure(const Sensors& sensors, float kilopascals)
{
    return sensors.Kilopascals.Gives(kilopascals) ? kilopascals : kNoMean;
}

DayFigures FiguresOf(const sDay800Arch& day);
DayFigures FiguresOf(const sDayAvgRec61& day);
DayFigures FiguresOf(const sDayHoursSum& day);

/// The seconds without flow in a day of `pDay800Arch`, when the daily diagnostics can tell them.
std::optional<int> NoFlowSecondsOf(const sAnswer& answer, int index);

/// The PIN number of every report of the 400 family.
std::uint32_t PinNumber400(const sAnswer& answer, const DayFigures& lastDay);

/// Gives an hourly set what its day has measured, and the minutes of its abnormal situations.
void FillDayTotals(s800ReportItog& totals, const DayFigures& day);

} // namespace tamiq
