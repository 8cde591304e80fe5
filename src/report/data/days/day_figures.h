#pragma once

#include "archive/readers/increments.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/day_records.h"

#include <deque>

namespace tamiq {

/// The judges of a virtual channel's members' hours, by slot.
using MemberSteps = std::deque<HourJudge<sHour800Arch>>;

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
    /// The record's own volume of abnormal situations is no reading, or one of its parts: the day's is that
    /// of the parts, and a part that is no reading adds to no total.
    bool NsOfParts = false;

    double RuntimeEnd() const { return TimeToHours(Tnar); }
    double RuntimeStart() const { return RuntimeEnd() - TimeOn; }
    /// `TimeOn` without the error of the float that it was stored in.
    int SecondsOn() const;
};

/// Which daily records are none.
enum class DayCheck {
    Whole, ///< every record that `IsSoundDay` does not take
    /// A record whose readings are sound but that books a field of abnormal situations that no meter gives
    /// is none only where the ring still holds all of its day's hours, which then bill the day. Else the
    /// record keeps its readings, and the field alone is no reading.
    Readings,
};

/// Leaves out the records of `pDay800Arch` that are no records, and those of a day with more than one: a copy
/// of the record before it, one dated away from the records beside it, and all of the records that bear one
/// date but differ. `judge` judges the ring's hours, which tell where a record's day opened, and `members`
/// those of a virtual channel's members, by slot.
void DropUnsoundDays(ReportDays<int>& days, const sAnswer& answer, int channel,
                     const HourJudge<sHour800Arch>& judge, const MemberSteps& members,
                     DayCheck check = DayCheck::Whole);

/// Leaves out the records of `DailyAvgRecords61` that `isNone` takes for none, and those of a date with more
/// than one: a copy of the record before it, and all of the records of the date where they differ, unless
/// `eachClosedADay` tells that each closed a day of its own.
void DropUnsoundDays(ReportDays<int>& days, const std::vector<sDayAvgRec61>& records,
                     const std::function<bool(int)>& isNone,
                     const std::function<bool(std::span<const int>)>& eachClosedADay = {});

DayFigures JudgedFiguresOf(const sDayAvgRec61& day, FlowLimit limit);

/// The record of a day, a transducer's or a virtual channel's member's `entry`, with each field of abnormal
/// situations judged on its own over the day of `calendar`: a time that is no reading is not available, and
/// so is a volume of НС2. Where any of them, or the recorder's own volume of abnormal situations, is no
/// reading, the day's volume of abnormal situations is that of its parts.
DayFigures JudgedFiguresOf(const sDay800Arch& calendar, const sDay800Arch& entry, FlowLimit limit);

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
/// The same of a day billed from its hours, for `secondsOn`, where one record of `pDay800Arch` still bears
/// its date: its record may be none while its diagnostics hold. Else what the one record of
/// `DailyAvgRecords61` of its date tells, where that field is a reading.
std::optional<int> NoFlowSecondsOfDay(const sAnswer& answer, Date day, int secondsOn);

/// Gives an hourly set what its day has measured, and the minutes of its abnormal situations.
void FillDayTotals(s800ReportItog& totals, const DayFigures& day);

} // namespace tamiq
