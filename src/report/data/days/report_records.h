#pragma once

#include "base/date_time.h"
#include "device/channel.h"
#include "device/not_available.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tamiq {

/// In a mean: there is none, for want of run time or of values that a sensor gives. Like every value that is
/// not finite, it prints as "*" and counts in no other mean.
constexpr float kNoMean = std::numeric_limits<float>::quiet_NaN();

/// One row of a commercial report: a day or an hour. Volumes are in the units of the meter's counters.
struct sDay800ReportCD {
    int RowNumber = 0;
    DateTime DateBegin{};   ///< the report day, or the time of the hour's record
    DateTime ReportDate{};  ///< daily rows: the following day at the reporting hour
    QString ReportDateText; ///< hourly rows: the record's time as it is printed

    // The row's time as its check code takes it
    std::uint8_t StampYear = 0;
    std::uint8_t StampMonth = 0;
    std::uint8_t StampDay = 0;
    std::uint8_t StampHour = 0;

    bool NsMark = false; ///< an abnormal situation (НС) bears on the row's figures
    bool FlagB13 = false;
    bool NoData = false; ///< the archive has no record of this interval
    QString HC;          ///< the digits of the row's abnormal situations

    float Temperature = 0; ///< °C
    float Pressure = 0;    ///< kPa

    std::int32_t Qnorm = 0; ///< the interval's volume at standard conditions
    std::int32_t Qrab = 0;  ///< and at working conditions
    std::int32_t Vnorm = 0; ///< their counters at the interval's end
    std::int32_t Vrab = 0;
    float Heat = 0; ///< heat meters print these in place of `Qrab` and `Vrab`
    float HeatCounter = 0;
    /// Virtual channels: the volume of each member, by transducer number less 1.
    std::array<std::int32_t, kTransducerCount> PPQnu{};
    /// Virtual channels: `Qnorm` cannot be told. A difference of members may well be -1, so the mark alone
    /// does not say so.
    bool QnormUnknown = false;

    double TimeRuntime = 0; ///< Tнар at the interval's end, hours
    double TimeOn = 0;      ///< Tвкл, hours

    std::int32_t Vitog = 0; ///< the volume that is billed
    std::int32_t Vns = 0;   ///< accounted during abnormal situations
    std::int32_t Vns0 = 0;
    std::int32_t Vns1 = 0;
    std::int32_t Vns2 = 0;
    std::int64_t Vptp = 0; ///< contract losses

    // Minutes in daily rows, seconds in hourly ones
    std::int32_t Tns = 0;
    std::int32_t Tns0 = 0;
    std::int32_t Tns1 = 0;
    std::int32_t Tns2 = 0;
    std::int32_t NoFlowTime = 0; ///< seconds

    QString CRC;

    bool operator==(const sDay800ReportCD&) const = default;
};

/// The totals that a virtual channel also keeps for each of its members.
struct VolumeTotals {
    std::int32_t VitogItog = 0;
    std::int32_t VnuItog = 0; ///< of `Qnorm`
    std::int32_t VnsItog = 0;
    std::int32_t Vns0Itog = 0;
    std::int32_t Vns1Itog = 0;
    std::int32_t Vns2Itog = 0;
    std::int64_t VptpItog = 0;
    std::int32_t Tns0Itog = 0; ///< minutes
    std::int32_t Tns1Itog = 0;

    bool operator==(const VolumeTotals&) const = default;
};

/// One member of a virtual channel.
struct MemberTotals : VolumeTotals {
    int Transducer = 0; ///< 1 to 4
    bool Subtracted = false;
    std::optional<std::uint32_t> MemberPP; ///< its factory number, unless its block was not read
};

/// A member's factory number as the report prints it.
inline QString MemberNumberText(std::optional<std::uint32_t> number)
{
    return number ? QString::number(*number) : QStringLiteral("не прочитан");
}

/// The totals of one report set.
struct s800ReportItog : VolumeTotals {
    QString PeriodName;
    DateTime StartDateTime{};
    DateTime EndDateTime{};
    double RuntimeStart = 0; ///< Tнар, hours
    double RuntimeEnd = 0;
    int PeriodLength = 0; ///< the number of rows
    bool NoData = false;

    float Taverage = 0;
    float Paverage = 0;
    double TimeOnItog = 0; ///< days in a transducer's daily report, hours in every other
    std::int32_t VrabItog = 0;
    float HeatItog = 0;
    std::int32_t TnsItog = 0; ///< minutes
    std::int32_t Tns2Itog = 0;
    std::int32_t NoFlowTime = 0; ///< seconds

    /// Virtual channels only, in ascending transducer number; also in a set without data.
    std::vector<MemberTotals> Members;

    std::uint8_t FlagAOr = 0;
    std::uint16_t FlagBOr = 0;
    int FlagB13Days = 0;
    QString HCItog;

    QString PinDigits; ///< four, as they are printed; empty in a set without data
    QString PinLetters;
    QString PINlong;
    QString ItogCRC;
    QString VersionText;
    QString Customer;
    QString Supplier;
};

} // namespace tamiq
