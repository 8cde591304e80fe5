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

/// What the rows of an hourly set add up to, beside its totals: Qсу, Tвкл in minutes, Tнс0 in minutes,
/// Vнс0, Vнс, Vитог and heat.
std::pair<Numbers, Numbers> RowsAndTotalsOf(const ReportSet& set)
{
    Numbers rows(7);
    for (const Row& row : set.Rows) {
        const Numbers parts = {row.Qnorm, std::llround(row.TimeOn * 60), row.Tns0, row.Vns0, row.Vns,
                               row.Vitog, std::llround(row.Heat * 1000)};
        for (std::size_t part = 0; part < rows.size(); ++part)
            rows[part] += parts[part];
    }
    rows[2] /= 60;
    const s800ReportItog& totals = set.Totals;
    return {rows,
            {totals.VnuItog, std::llround(totals.TimeOnItog * 60), totals.Tns0Itog, totals.Vns0Itog,
             totals.VnsItog, totals.VitogItog, std::llround(totals.HeatItog * 1000)}};
}

/// The day in which the recorder began bills the time before its first record, which no row shows.
bool OpensAfterTheRecorderBegan(const ReportSet& set)
{
    return !set.Totals.NoData && set.Totals.StartDateTime > March(10, 10);
}

void ExpectRowsToAddUp(const std::vector<ReportSet>& sets)
{
    for (const ReportSet& set : sets) {
        if (!OpensAfterTheRecorderBegan(set))
            continue;
        const auto [rows, totals] = RowsAndTotalsOf(set);
        EXPECT_EQ(rows, totals) << When(set.Totals.StartDateTime);
    }
}

void ExpectNoDayLongerThanItsDay(const Reports& reports)
{
    for (const Row& row : reports.Daily.Rows)
        EXPECT_LE(row.TimeOn, 24) << When(row.DateBegin);
    for (const ReportSet& set : reports.Hourly)
        EXPECT_LE(set.Totals.TimeOnItog, 24) << When(set.Totals.StartDateTime);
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

/// The clock set back a day at 12 March 14:xx: every hour from 15:00 on is stamped a day early, and the
/// recorder is read when its clock shows `readAt` less a day.
sim::Meter SetBackADay(sim::Meter meter, sim::Time readAt)
{
    meter.End = readAt;
    for (sim::Time hour = March(12, 15); hour <= readAt; hour += 1h)
        meter.DamagedHours.push_back({hour, hour - 24h});
    meter.Clock = readAt - 24h;
    return meter;
}

// Each run of a day that a clock set back splits is billed only for what its run time lacks of the time that
// it covers, so that the bill is that of the intact image. Read soon after, one row holds more run time than
// its day, and is marked as an abnormal situation.
TEST_P(DayEdges, BillNoDowntimeForADayThatAClockSetBackRepeats)
{
    const Case& each = GetParam();
    for (const sim::Time readAt : {March(15, 10), March(12, 20)}) {
        SCOPED_TRACE(When(readAt));
        sim::Meter meter = SteadyMeter(each.Firmware);
        meter.End = readAt;
        const Reports intact = ReportsOf(meter, each.UserHour);
        const Reports damaged = ReportsOf(SetBackADay(meter, readAt), each.UserHour);

        EXPECT_EQ(BillOf(damaged.Daily.Totals, damaged.Daily.Totals.TimeOnItog * 24),
                  BillOf(intact.Daily.Totals, intact.Daily.Totals.TimeOnItog * 24));
        EXPECT_EQ(damaged.HourlyBill(), intact.HourlyBill());
        int longDays = 0;
        for (const Row& row : damaged.Daily.Rows) {
            if (row.DateBegin >= March(11)) {
                EXPECT_EQ(row.Tns0, 0) << When(row.DateBegin);
            }
            if (row.TimeOn > 24) {
                ++longDays;
                EXPECT_TRUE(row.NsMark) << When(row.DateBegin);
            }
        }
        EXPECT_EQ(longDays, readAt == March(12, 20) ? 1 : 0);
    }
}

// The record that closes 11 March is erased, and the next one carries its gas: the day before is not billed
// that hour as downtime, nor does the next day run 25 h. The step is shared at the reporting hour, an hour to
// each day, and so every row is the intact one. In the hourly report the day before closes with a row of its
// part, at the reporting hour, and the rows of every day add up to its totals.
TEST_P(DayEdges, ShareTheStepAcrossALostRecordOfTheReportingHour)
{
    const Case& each = GetParam();
    sim::Meter meter = SteadyMeter(each.Firmware);
    const Reports intact = ReportsOf(meter, each.UserHour);
    meter.DamagedHours = {{March(12, each.Hour())}};
    const Reports damaged = ReportsOf(meter, each.UserHour);

    ASSERT_EQ(damaged.Daily.Rows.size(), intact.Daily.Rows.size());
    for (std::size_t day = 0; day < intact.Daily.Rows.size(); ++day)
        EXPECT_EQ(DayOf(damaged.Daily.Rows[day]), DayOf(intact.Daily.Rows[day])) << day;
    EXPECT_EQ(BillOf(damaged.Daily.Totals, damaged.Daily.Totals.TimeOnItog * 24),
              BillOf(intact.Daily.Totals, intact.Daily.Totals.TimeOnItog * 24));
    EXPECT_EQ(damaged.HourlyBill(), intact.HourlyBill());
    ExpectNoDayLongerThanItsDay(damaged);

    ExpectRowsToAddUp(damaged.Hourly);

    // The day that the lost record closed ends with a row of its part, stamped at the reporting hour, and the
    // next one's first row shows its own hour.
    const auto setOf = [](const Reports& reports, sim::Time opens) {
        return *std::ranges::find(reports.Hourly, opens,
                                  [](const ReportSet& set) { return set.Totals.StartDateTime; });
    };
    const sim::Time lost = March(12, each.Hour());
    const ReportSet before = setOf(damaged, lost - 24h);
    ASSERT_EQ(before.Rows.size(), 24U);
    const Row& closing = before.Rows.back();
    EXPECT_EQ(closing.DateBegin, lost);
    EXPECT_EQ((Numbers{closing.RowNumber, closing.Qnorm, closing.Tns0, closing.Vitog}),
              (Numbers{24, 100, 0, 100}));
    EXPECT_DOUBLE_EQ(closing.TimeOn, 1);
    EXPECT_EQ(before.Totals.VnuItog, 2400);
    // Its readings are those that the part gives, as the lost record held them.
    const Row intactClosing = setOf(intact, lost - 24h).Rows.back();
    EXPECT_EQ(
        (Numbers{closing.Vnorm, closing.Vrab, std::llround(closing.HeatCounter * 1000)}),
        (Numbers{intactClosing.Vnorm, intactClosing.Vrab, std::llround(intactClosing.HeatCounter * 1000)}));
    EXPECT_DOUBLE_EQ(closing.TimeRuntime, intactClosing.TimeRuntime);
    const ReportSet next = setOf(damaged, lost);
    EXPECT_EQ(next.Totals.VnuItog, 2400);
    EXPECT_EQ(next.Totals.Tns0Itog, 0);
    EXPECT_EQ((Numbers{next.Rows.at(0).Qnorm, next.Rows[0].Tns0}), (Numbers{100, 0}));
    EXPECT_DOUBLE_EQ(next.Rows[0].TimeOn, 1);
}

// The hours of a day that the recorder closed show the step across the lost record of its hour likewise: the
// day before ends with its part under the lost hour's number, so that its rows add up to its record. The
// records of the two days tell the part, and so it is the gas of each hour though the flow changed at 10:00.
TEST(DayEdges800, ShowTheOwnHourOfTheStepAcrossALostRecordInADayThatTheRecorderClosed)
{
    sim::Meter meter = SteadyMeter(850);
    meter.PP(1).Varying = [](sim::Time hour) {
        const double flow = hour == March(12, 10) ? 300.0 : 100.0;
        return sim::Conditions{.Flow = flow, .WorkingFlow = flow / 2};
    };
    meter.DamagedHours = {{March(12, 10)}};
    ReportRun run(meter);
    const std::vector<ReportSet> sets = run.Over(March(11), March(12)).Hourly();
    ASSERT_EQ(sets.size(), 2U);
    ExpectRowsToAddUp(sets);
    const ReportSet& before = sets[0];
    EXPECT_EQ(before.Totals.VnuItog, 2400);
    ASSERT_EQ(before.Rows.size(), 24U);
    const Row& closing = before.Rows.back();
    EXPECT_EQ(closing.DateBegin, March(12, 10));
    EXPECT_EQ((Numbers{closing.RowNumber, closing.Qnorm, closing.Tns0}), (Numbers{24, 100, 0}));
    EXPECT_DOUBLE_EQ(closing.TimeOn, 1);

    const ReportSet& set = sets[1];
    EXPECT_EQ((Numbers{set.Rows.at(0).Qnorm, set.Rows[0].Tns0}), (Numbers{300, 0}));
    EXPECT_DOUBLE_EQ(set.Rows[0].TimeOn, 1);
    EXPECT_EQ(set.Totals.VnuItog, 2600);
}

// The record of the reporting hour whose run time alone is wrong, by spoilt bytes or by a counter that ran
// ahead for that one reading, still read the counters at the day's edge: they share the step across it, and
// not its run time. The flow triples in the hour before the edge, so that a share by run time would move gas
// between the days.
TEST(DayEdgesOfABadRunTime, ShareTheStepAcrossTheRecordOfTheReportingHourByItsCounters)
{
    const Case kRecorders[] = {{"800 at its hour", 850, {}},
                               {"800 at 0", 850, 0},
                               {"400 at its hour", 450, {}},
                               {"400 at 23", 450, 23},
                               {"heat meter", 655, {}}};
    const std::pair<const char*, std::function<void(sim::Meter&, sim::Time)>> kDamages[] = {
        {"run time spoilt",
         [](sim::Meter& meter, sim::Time edge) {
             meter.DamagedHours = {{.Hour = edge, .Spoiled = {{5, {0x9C, 0xE2, 0x4F, 0x1D}}}}};
         }},
        {"run time 1000 h ahead in one reading",
         [](sim::Meter& meter, sim::Time edge) {
             meter.RunTimeSets = {{edge - 30min, 1000 * 3600}, {edge + 30min, -1000 * 3600}};
         }},
        // Less than a step ahead: the recorder's record of the day holds the same run time, which gives its
        // closing hour no more than the clock does.
        {"run time half an hour ahead in one reading",
         [](sim::Meter& meter, sim::Time edge) {
             meter.RunTimeSets = {{edge - 30min, 1800}, {edge + 30min, -1800}};
         }},
    };
    for (const Case& each : kRecorders) {
        SCOPED_TRACE(each.Name);
        sim::Meter meter = SteadyMeter(each.Firmware);
        const sim::Time edge = March(12, each.Hour());
        meter.PP(1).Varying = [edge](sim::Time hour) {
            return hour == edge - 1h ? sim::Conditions{.Flow = 300, .WorkingFlow = 150} : sim::Conditions{};
        };
        const Reports intact = ReportsOf(meter, each.UserHour);
        for (const auto& [name, damage] : kDamages) {
            SCOPED_TRACE(name);
            sim::Meter damaged = meter;
            damage(damaged, edge);
            const Reports reports = ReportsOf(damaged, each.UserHour);
            ASSERT_EQ(reports.Daily.Rows.size(), intact.Daily.Rows.size());
            for (std::size_t day = 0; day < intact.Daily.Rows.size(); ++day)
                EXPECT_EQ(DayOf(reports.Daily.Rows[day]), DayOf(intact.Daily.Rows[day])) << day;
            ASSERT_EQ(reports.Hourly.size(), intact.Hourly.size());
            for (std::size_t day = 0; day < intact.Hourly.size(); ++day)
                EXPECT_EQ(RowsAndTotalsOf(reports.Hourly[day]), RowsAndTotalsOf(intact.Hourly[day])) << day;
        }
    }
}

// Over a link the hours come by request, and each takes its run time as the judgement of their line counts
// it. The record of the reporting hour whose run time alone the answer spoilt to half an hour ahead, 48:30:00
// in place of 48:00:00, tells the hour after it nothing: that hour was on for the whole of it, and neither it
// nor its day bills downtime.
TEST(DayEdgesOfABadRunTime, TellTheRequestedHourAfterItNoDowntime)
{
    for (const int firmware : {470, 860}) {
        SCOPED_TRACE(firmware);
        const sim::Meter meter = SteadyMeter(firmware);
        const sim::Time edge = March(12, 10);
        sim::Meter ahead = meter;
        ahead.SpoiledHourAnswers = {{edge, {{5, {0, 30, 48, 0}}}}};
        const auto hourly = [](const sim::Meter& of) {
            return ReportRun(of, ConnectionCode::Rtu, 1).Over(March(9), March(16)).Hourly();
        };
        const std::vector<ReportSet> intact = hourly(meter);
        const std::vector<ReportSet> sets = hourly(ahead);
        ASSERT_EQ(sets.size(), intact.size());
        for (std::size_t day = 0; day < sets.size(); ++day) {
            SCOPED_TRACE(When(sets[day].Totals.StartDateTime));
            EXPECT_EQ(RowsAndTotalsOf(sets[day]).second, RowsAndTotalsOf(intact[day]).second);
            for (const Row& row : sets[day].Rows) {
                // Nothing tells the time on of the record off the line.
                if (row.DateBegin == edge)
                    continue;
                EXPECT_EQ((Numbers{std::llround(row.TimeOn * 60), row.Tns0, row.Vns0}), (Numbers{60, 0, 0}))
                    << When(row.DateBegin);
            }
        }
    }
}

/// A virtual channel's own totals and its members' measured and billed volumes. Each day's rows add up to its
/// measured volume and run time, and each member's to its own.
Numbers ChannelBillOf(const std::vector<ReportSet>& sets)
{
    Numbers bill(8);
    for (const ReportSet& set : sets) {
        const s800ReportItog& totals = set.Totals;
        if (totals.NoData)
            continue;
        Numbers rows(4);
        for (const Row& row : set.Rows) {
            rows[0] += row.Qnorm;
            rows[1] += std::llround(row.TimeOn * 60);
            rows[2] += row.PPQnu[0];
            rows[3] += row.PPQnu[1];
        }
        if (OpensAfterTheRecorderBegan(set)) {
            EXPECT_EQ(rows, (Numbers{totals.VnuItog, std::llround(totals.TimeOnItog * 60),
                                     totals.Members.at(0).VnuItog, totals.Members.at(1).VnuItog}))
                << When(totals.StartDateTime);
        }
        const Numbers parts = {totals.VnuItog,
                               totals.VnsItog,
                               totals.VitogItog,
                               std::llround(totals.TimeOnItog),
                               totals.Members.at(0).VnuItog,
                               totals.Members[0].VnsItog,
                               totals.Members.at(1).VnuItog,
                               totals.Members[1].VnsItog};
        for (std::size_t part = 0; part < bill.size(); ++part)
            bill[part] += parts[part];
        EXPECT_EQ(totals.Members[0].VnuItog + totals.Members[1].VnuItog, totals.VnuItog);
    }
    return bill;
}

// Channel 5, Q1 + Q2, bills its members as its transducers are billed: neither a lost record of the
// reporting hour, nor a clock set back, nor run time half an hour ahead in the record of the reporting hour
// adds downtime or run time, or moves gas between them, and its rows share the step across the lost record
// as its totals do.
TEST(DayEdgesOfAVirtualChannel, BillAsTheIntactImage)
{
    constexpr int kSum = 5;
    sim::Meter meter = SteadyMeter(860, 2);
    meter.Formulas = {0x0A};
    // The flow triples in the hours that begin at the reporting hours of 12 March, so that only the records
    // of the day at the recorder's hour tell how the step across a lost one is shared.
    for (const int k : {1, 2}) {
        meter.PP(k).Varying = [k](sim::Time hour) {
            const bool high = hour == March(12, 0) || hour == March(12, 10) || hour == March(12, 23);
            const double flow = k * (high ? 300.0 : 100.0);
            return sim::Conditions{.Flow = flow, .WorkingFlow = flow / 2};
        };
    }
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(0), std::optional(23)}) {
        SCOPED_TRACE(hour.value_or(-1));
        const Numbers intact = ChannelBillOf(ReportsOf(meter, hour, kSum).Hourly);
        sim::Meter lost = meter;
        lost.DamagedHours = {{March(12, hour.value_or(10))}};
        EXPECT_EQ(ChannelBillOf(ReportsOf(lost, hour, kSum).Hourly), intact);
        if (hour) {
            EXPECT_EQ(ChannelBillOf(ReportsOf(SetBackADay(meter, meter.End), hour, kSum).Hourly), intact);
        }
        const sim::Time edge = March(12, hour.value_or(10));
        sim::Meter ahead = meter;
        ahead.RunTimeSets = {{edge - 30min, 1800}, {edge + 30min, -1800}};
        EXPECT_EQ(ChannelBillOf(ReportsOf(ahead, hour, kSum).Hourly), intact);
    }
}

/// Each row's channel volume and its members' columns.
std::vector<Numbers> ChannelRowsOf(const ReportSet& set)
{
    std::vector<Numbers> rows;
    for (const Row& row : set.Rows)
        rows.push_back({row.Qnorm, row.PPQnu[0], row.PPQnu[1]});
    return rows;
}

// A member whose entry of the record that closes the channel's day is erased carries its gas into the next
// hour: the rows of both days show each its part of the member's step, and the channel's volume is its
// members' sum. Where the recorder closed the day, its records tell the parts, and so every row is the intact
// one; at a user's hour run time shares the step, and the days' rows still add up to their totals. Transducer
// 1 measures 300 m³/h in the hour before the edge and 100 after it, so that a share by run time differs.
TEST(DayEdgesOfAVirtualChannel, ShareAMembersStepAcrossItsErasedEntryOfTheReportingHour)
{
    constexpr int kSum = 5;
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(0), std::optional(23)}) {
        SCOPED_TRACE(hour.value_or(-1));
        sim::Meter meter = SteadyMeter(860, 2);
        meter.Formulas = {0x0A};
        const sim::Time edge = March(12, hour.value_or(10));
        meter.PP(1).Varying = [edge](sim::Time begins) {
            const double flow = begins == edge - 1h ? 300.0 : 100.0;
            return sim::Conditions{.Flow = flow, .WorkingFlow = flow / 2};
        };
        const std::vector<ReportSet> intact = ReportsOf(meter, hour, kSum).Hourly;
        meter.DamagedHours = {{.Hour = edge, .Transducer = 1}};
        const std::vector<ReportSet> damaged = ReportsOf(meter, hour, kSum).Hourly;
        EXPECT_EQ(ChannelBillOf(damaged), ChannelBillOf(intact));
        if (hour)
            continue;
        ASSERT_EQ(damaged.size(), intact.size());
        for (std::size_t day = 0; day < intact.size(); ++day)
            EXPECT_EQ(ChannelRowsOf(damaged[day]), ChannelRowsOf(intact[day])) << day;
    }
}

} // namespace
} // namespace tamiq
