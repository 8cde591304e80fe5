#pragma once

#include "report/data/builders/builders.h"
#include "report/run/judge_report.h"
#include "report/run/report_runs.h"
#include "support/meter_run.h"

#include <ostream>

namespace tamiq::test {

constexpr sim::Time March(int day, int hour = 0, int minute = 0)
{
    return sim::At(2024, 3, day, hour, minute);
}

/// From 29 February to 5 March at 100 m³/h, with a contract flow of 150 and daily losses of 10.
/// - 2 March has 22 minutes without power, 7 of a failed sensor and 30 out of the temperature range. That
///   leaves 1381 minutes or 2301 m³ measured, and 50 m³ of НС2.
/// - 3 March is without power altogether, and has no record.
inline sim::Meter TroubledMeter(int firmware, int transducers = 1)
{
    sim::Meter meter(firmware, transducers);
    meter.Start = sim::At(2024, 2, 29, 10);
    meter.End = March(5, 10);
    meter.PP(1).Contract.Losses = 10;
    meter.Outage(March(2, 12), March(2, 12, 22));
    meter.Event(March(2, 14), March(2, 14, 7), sim::kSensorFailure);
    meter.Event(March(2, 16), March(2, 16, 30), sim::kTemperatureOutOfRange);
    meter.Outage(March(3, 10), March(4, 10));
    return meter;
}

/// From 10 to 15 March, off from 12 March 10:00 to 13 March 10:00 while it goes on writing its hours. Its
/// reporting days with run time measure 2, 4, 8 and 10 °C and 200 kPa.
inline sim::Meter MeterWithADayWithoutRunTime(int firmware)
{
    using namespace std::chrono_literals;
    sim::Meter meter(firmware);
    meter.Start = March(10, 10);
    meter.End = March(15, 10);
    meter.WritesHoursWithoutPower = true;
    meter.Outage(March(12, 10), March(13, 10));
    meter.PP(1).Varying = [](sim::Time hour) {
        return sim::Conditions{.Celsius = 2.0F * static_cast<float>(sim::Stamp(hour - 10h).Day - 9)};
    };
    return meter;
}

/// A meter of a firmware, read over a link or from a copy, at its own or at the user's reporting hour.
struct ReportCase {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
    std::optional<int> UserHour;
};

/// A case is shown by its name, so that the names of the tests that it runs stay the same from run to run.
inline void PrintTo(const ReportCase& report, std::ostream* out)
{
    *out << report.Name;
}

/// From 29 February, read at 4 March 15:25 before the recorder closed that day, and without power from 12:00
/// to 13:30 of it. The last hour that it had kept ended at 15:00.
inline sim::Meter ReadMidDay(int firmware, int transducers = 1)
{
    sim::Meter meter(firmware, transducers);
    meter.Start = sim::At(2024, 2, 29, 10);
    meter.End = March(4, 15, 25);
    meter.Outage(March(4, 12), March(4, 13, 30));
    return meter;
}

/// Means that are no numbers, and means far beyond the range of the sensors, which is 100 to 1000 kPa and
/// -40 to +60 °C.
inline constexpr std::array<sim::StoredMeans, 3> kNonFiniteMeans{{
    {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()},
    {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()},
    {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()},
}};
inline constexpr std::array<sim::StoredMeans, 3> kMeansBeyondTheSensors{{
    {200, 695.3F},
    {-400, -282},
    {6000, 4.010716E+14F},
}};

/// At 100 m³/h, 200 kPa and 20 °C from 1 to 4 March, but with means that no sensor gives in the records
/// closed on 2 March at 13:00 and 15:00 and on 3 March at 10:00.
inline sim::Meter MeterWithFaultyMeans(int firmware,
                                       const std::array<sim::StoredMeans, 3>& means = kNonFiniteMeans)
{
    sim::Meter meter(firmware);
    meter.PP(1).FaultyMeans = {{March(2, 13), means[0]}, {March(2, 15), means[1]}, {March(3, 10), means[2]}};
    return meter;
}

/// Transducer 1's contract goes from 150 to 600 m³/h at `change`, with daily losses of 10 throughout.
inline void RaiseContractAt(sim::Meter& meter, sim::Time change)
{
    meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 150, .Losses = 10}},
                                   {change, {.Flow = 600, .Losses = 10}}};
}

/// The recorder's own reporting hour, a user's hour equal to it, and one that differs.
inline constexpr std::optional<int> kReportingHours[] = {std::nullopt, 10, 0};

/// A report run over 1 to 4 March.
struct ReportRun : MeterRun {
    tamiq::Report Report;

    explicit ReportRun(const sim::Meter& meter, ConnectionCode code = ConnectionCode::RecorderDump,
                       int channel = 1)
        : MeterRun(meter, code, channel)
    {
        Options.AutoSaveArchFiles = false;
        Over(March(1), March(4));
    }

    ReportRun& Over(DateTime from, DateTime to)
    {
        Options.PeriodChoice = PeriodKind::Period;
        Options.PeriodFrom = from;
        Options.PeriodTo = to;
        return *this;
    }

    ReportRun& AtUserHour(std::optional<int> hour)
    {
        Options.UseUserReportHourInReport = hour.has_value();
        Options.ReportHour = hour.value_or(0);
        return *this;
    }

    ReportSet Daily()
    {
        EXPECT_TRUE(BuildDaysReport(Context, Report)) << Log().toStdString();
        return Report.Sets.at(0);
    }

    std::vector<ReportSet> Hourly()
    {
        EXPECT_TRUE(BuildHoursReport(Context, Report)) << Log().toStdString();
        return Report.Sets;
    }

    /// For building again, once a test has damaged the records in `Answer`.
    ReportSource Source() const { return {Request, Answer, Options}; }
};

using Row = sDay800ReportCD;
using Numbers = std::vector<std::int64_t>;

template <typename Field>
std::vector<Field> Each(const ReportSet& set, Field Row::*field)
{
    std::vector<Field> values;
    for (const Row& row : set.Rows)
        values.push_back(row.*field);
    return values;
}

/// Measured; НС0, НС1, НС2 and all of them; losses; the bill.
inline Numbers VolumesOf(const Row& row)
{
    return {row.Qnorm, row.Vns0, row.Vns1, row.Vns2, row.Vns, row.Vptp, row.Vitog};
}

inline Numbers VolumesOf(const VolumeTotals& totals)
{
    return {totals.VnuItog, totals.Vns0Itog, totals.Vns1Itog, totals.Vns2Itog,
            totals.VnsItog, totals.VptpItog, totals.VitogItog};
}

} // namespace tamiq::test
