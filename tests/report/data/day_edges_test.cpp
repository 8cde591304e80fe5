#include "report/data/report_run.h"

// The edges of a reporting day as a recorder's memory may leave them: the record that closes a day lost, a
// clock set back, one record stamped a day away. The meter never stopped, and so each bill is that of the
// intact image.
namespace tamiq {
namespace {

using namespace test;
using namespace std::chrono_literals;

/// From 10 March 10:00 to 15 March 10:00 at 100 m³/h, billed at 1200 m³/h, reported over 9 to 16 March.
sim::Meter SteadyMeter(int firmware, int transducers = 1)
{
    sim::Meter meter(firmware, transducers);
    meter.Start = March(10, 10);
    meter.End = March(15, 10);
    for (sim::Transducer& pp : meter.Transducers)
        pp.Contract.Flow = pp.Contract.WarmFlow = 1200;
    return meter;
}

std::string When(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return std::to_string(civil.Year) + "-" + std::to_string(civil.Month) + "-" + std::to_string(civil.Day) +
           " " + std::to_string(civil.Hour) + "h";
}

/// A family at a reporting hour: the recorder's own, which is 10, or the user's.
struct Case {
    const char* Name;
    int Firmware;
    std::optional<int> UserHour;

    int Hour() const { return UserHour.value_or(10); }
};

void PrintTo(const Case& each, std::ostream* out)
{
    *out << each.Name;
}

const Case kCases[] = {{"800 at 0", 850, 0},         {"800 at 10", 850, 10}, {"800 at 23", 850, 23},
                       {"400 at its hour", 450, {}}, {"400 at 0", 450, 0},   {"400 at 23", 450, 23},
                       {"heat meter", 655, {}}};

/// What a bill comes to: Qсу, Vнс, Vнс0, Vитог and Tвкл in minutes.
Numbers BillOf(const VolumeTotals& totals, double hoursOn)
{
    return {totals.VnuItog, totals.VnsItog, totals.Vns0Itog, totals.VitogItog, std::llround(hoursOn * 60)};
}

/// Measured, run time in minutes, downtime and what it bills, and the bill.
Numbers DayOf(const Row& row)
{
    return {row.Qnorm, std::llround(row.TimeOn * 60), row.Tns0, row.Vns0, row.Vns,
            row.Vitog, std::llround(row.Heat * 1000)};
}

struct Reports {
    ReportSet Daily;
    std::vector<ReportSet> Hourly;

    /// The sums of the hourly sets that have data.
    Numbers HourlyBill() const
    {
        VolumeTotals sum;
        double hoursOn = 0;
        for (const ReportSet& set : Hourly) {
            if (set.Totals.NoData)
                continue;
            for (const auto& [total, part] :
                 {std::pair(&sum.VnuItog, set.Totals.VnuItog), std::pair(&sum.VnsItog, set.Totals.VnsItog),
                  std::pair(&sum.Vns0Itog, set.Totals.Vns0Itog),
                  std::pair(&sum.VitogItog, set.Totals.VitogItog)})
                *total += part;
            hoursOn += set.Totals.TimeOnItog;
        }
        return BillOf(sum, hoursOn);
    }
};

Reports ReportsOf(const sim::Meter& meter, std::optional<int> userHour, int channel = 1)
{
    ReportRun daily(meter, ConnectionCode::RecorderDump, channel);
    ReportRun hourly(meter, ConnectionCode::RecorderDump, channel);
    Reports reports{.Hourly = hourly.Over(March(9), March(16)).AtUserHour(userHour).Hourly()};
    if (channel == 1)
        reports.Daily = daily.Over(March(9), March(16)).AtUserHour(userHour).Daily();
    return reports;
}

class DayEdges : public testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(, DayEdges, testing::ValuesIn(kCases));

// One record stamped a day early or late, or in 2000, between two records in order is no record: its hour is
// taken into the next, and its day is not split.
TEST_P(DayEdges, TakeTheHoursAcrossOneRecordStampedADayAway)
{
    const Case& each = GetParam();
    sim::Meter meter = SteadyMeter(each.Firmware);
    const Reports intact = ReportsOf(meter, each.UserHour);
    for (const sim::Time shown : {March(11, 15), March(13, 15), sim::At(2000, 1, 1, 0)}) {
        SCOPED_TRACE(When(shown));
        meter.DamagedHours = {{March(12, 15), shown}};
        const Reports damaged = ReportsOf(meter, each.UserHour);
        ASSERT_EQ(damaged.Daily.Rows.size(), intact.Daily.Rows.size());
        for (std::size_t day = 0; day < intact.Daily.Rows.size(); ++day)
            EXPECT_EQ(DayOf(damaged.Daily.Rows[day]), DayOf(intact.Daily.Rows[day])) << day;
        EXPECT_EQ(damaged.HourlyBill(), intact.HourlyBill());
    }
}

} // namespace
} // namespace tamiq
