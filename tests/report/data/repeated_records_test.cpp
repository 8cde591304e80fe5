#include "report/data/report_run.h"
#include "sim/sample_meter.h"

#include <numeric>

// Records that a recorder's ring holds twice, or that bear the date or time of the record beside them. Where
// the ring holds the hours of a day whose record is none, no reading is lost, and every bill is that of the
// intact memory.
namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;

/// Qсу, Vнс, Vитог, Tвкл to the second and НС0.
Numbers BillOf(std::int64_t measured, std::int64_t ns, std::int64_t total, double hoursOn, std::int64_t down)
{
    return {measured, ns, total, std::llround(hoursOn * 3600), down};
}

/// Of a set's totals, and of each member's. A day's run time kept in single precision makes a daily set's
/// differ in the seconds from the sum of its hours.
Numbers TotalsOf(const s800ReportItog& totals)
{
    Numbers bill = {totals.VnuItog, totals.VnsItog, totals.VitogItog, std::llround(totals.TimeOnItog * 1440),
                    totals.Tns0Itog};
    for (const MemberTotals& member : totals.Members) {
        const Numbers volumes = VolumesOf(member);
        bill.insert(bill.end(), volumes.begin(), volumes.end());
        bill.push_back(member.Tns0Itog);
    }
    return bill;
}

/// Each row's, then the totals.
Numbers BillOf(const ReportSet& set)
{
    Numbers bill;
    for (const Row& row : set.Rows) {
        const Numbers each = BillOf(row.Qnorm, row.Vns, row.Vitog, row.TimeOn, row.Tns0);
        bill.insert(bill.end(), each.begin(), each.end());
    }
    const Numbers totals = TotalsOf(set.Totals);
    bill.insert(bill.end(), totals.begin(), totals.end());
    return bill;
}

/// The daily and the hourly report of the days that the damage lies in.
struct Bills {
    Numbers Days;
    std::vector<Numbers> Hours;
    std::vector<Numbers> HourTotals;
    std::vector<QString> Times; ///< of the hourly rows

    bool operator==(const Bills&) const = default;
};

void PrintTo(const Bills& bills, std::ostream* out)
{
    *out << testing::PrintToString(bills.Days) << " " << testing::PrintToString(bills.Hours);
}

struct Reading {
    const char* Name;
    int Firmware;
    ConnectionCode Link = RecorderDump;
    int Channel = 1;
    std::optional<int> UserHour;
};

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.Name;
}

Bills BillsOf(const sim::Meter& meter, const Reading& reading, sim::Time from, sim::Time to)
{
    ReportRun daily(meter, reading.Link, reading.Channel);
    ReportRun hourly(meter, reading.Link, reading.Channel);
    Bills bills{BillOf(daily.Over(from, to).AtUserHour(reading.UserHour).Daily())};
    for (const ReportSet& set : hourly.Over(from, to).AtUserHour(reading.UserHour).Hourly()) {
        bills.Hours.push_back(BillOf(set));
        bills.HourTotals.push_back(TotalsOf(set.Totals));
        for (const Row& row : set.Rows)
            bills.Times.push_back(row.ReportDateText);
    }
    return bills;
}

/// The record of 12 March, which the recorder closes on 13 March at 10:00.
constexpr sim::Time kClosed = March(13, 10);

class RepeatedDays : public testing::TestWithParam<Reading> {};

// A day's record written twice is one record. One dated as the next day bears the date of another, and so
// neither is taken: both days are billed from their hours.
TEST_P(RepeatedDays, BillEachDayOnce)
{
    sim::Meter meter = sim::SampleMeter(GetParam().Firmware);
    const Bills intact = BillsOf(meter, GetParam(), March(11), March(13));
    meter.DaysWrittenTwice = {kClosed};
    EXPECT_EQ(BillsOf(meter, GetParam(), March(11), March(13)), intact);

    meter.DaysWrittenTwice.clear();
    meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{1, {13}}}}};
    const Bills dated = BillsOf(meter, GetParam(), March(11), March(13));
    EXPECT_EQ(dated.Days, intact.Days);
    EXPECT_EQ(dated.HourTotals, intact.HourTotals);
    EXPECT_EQ(dated.Times, intact.Times);
}

INSTANTIATE_TEST_SUITE_P(, RepeatedDays,
                         testing::Values(Reading{"image_812", 812}, Reading{"rtu_812", 812, Rtu},
                                         Reading{"image_987", 987},
                                         Reading{"channel_5", 812, RecorderDump, 5}));

// Asked for by its date, the recorder hands out each copy of a day's record that it wrote again, as one more
// record of the date: the copies are one record, and two records of one date that differ are none, so that
// the day is billed from its hours, which the run then asks for by the date.
TEST(RepeatedDaysByDate, AreBilledOnce)
{
    sim::Meter meter = sim::SampleMeter(987);
    const auto billOf = [](const sim::Meter& written) {
        ReportRun daily(written, Rtu);
        ReportRun hourly(written, Rtu);
        Numbers bill = BillOf(daily.Over(March(12), March(13)).Daily());
        for (const ReportSet& set : hourly.Over(March(12), March(13)).Hourly()) {
            const Numbers totals = TotalsOf(set.Totals);
            bill.insert(bill.end(), totals.begin(), totals.end());
        }
        return bill;
    };
    const Numbers intact = billOf(meter);
    for (const std::vector<sim::Time>& again : {std::vector{kClosed}, std::vector{kClosed, kClosed}}) {
        SCOPED_TRACE(again.size());
        meter.DaysWrittenTwice = again;
        EXPECT_EQ(billOf(meter), intact);
    }
    meter.DaysWrittenTwice = {kClosed};
    meter.SpoiledDayAnswers = {{kClosed, {{21, {0x10, 0x27, 0, 0}}}}};
    EXPECT_EQ(billOf(meter), intact);
}

// A record dated away from the records beside it is none, and the day that it names keeps its own record. In
// December the ring holds no hours: 10 December is billed as a day without data, and 20 December as before.
TEST(RepeatedDays800, TakeARecordDatedAwayFromItsNeighboursForNone)
{
    sim::Meter meter = sim::SampleMeter(812);
    ReportRun intactRun(meter);
    const ReportSet intact = intactRun.Over(sim::At(2023, 12, 1), sim::At(2023, 12, 23)).Daily();
    meter.DamagedDays = {{.Closed = sim::At(2023, 12, 11, 10), .Spoiled = {{1, {20}}}}};
    ReportRun damagedRun(meter);
    const ReportSet damaged = damagedRun.Over(sim::At(2023, 12, 1), sim::At(2023, 12, 23)).Daily();

    ASSERT_EQ(damaged.Rows.size(), intact.Rows.size());
    for (std::size_t day = 0; day < intact.Rows.size(); ++day) {
        if (day != 9) {
            EXPECT_EQ(VolumesOf(damaged.Rows[day]), VolumesOf(intact.Rows[day])) << day;
        }
    }
    EXPECT_TRUE(damaged.Rows[9].NoData);
}

class RepeatedHours : public testing::TestWithParam<Reading> {};

// An hour's record written twice is one hour, also at midnight and at the recorder's hour. One stamped an
// hour late or early, as the record after or before it, closes the hour that its run time tells: no hour is
// billed twice or lost, and every row shows the hour that it closes.
TEST_P(RepeatedHours, BillEachHourOnce)
{
    sim::Meter meter = sim::SampleMeter(GetParam().Firmware);
    const Bills intact = BillsOf(meter, GetParam(), March(23), March(26));
    meter.HoursWrittenTwice = {March(23, 14), March(25, 10), March(26, 0)};
    meter.DamagedHours = {{March(24, 23), March(25, 0)}, {March(27, 0), March(26, 23)}};
    EXPECT_EQ(BillsOf(meter, GetParam(), March(23), March(26)), intact);
}

INSTANTIATE_TEST_SUITE_P(, RepeatedHours,
                         testing::Values(Reading{"400", 450}, Reading{"400_at_23", 450, RecorderDump, 1, 23},
                                         Reading{"800", 812}, Reading{"800_at_0", 812, RecorderDump, 1, 0},
                                         Reading{"800_at_23", 812, RecorderDump, 1, 23},
                                         Reading{"900_at_10", 987, RecorderDump, 1, 10},
                                         Reading{"channel_5", 812, RecorderDump, 5},
                                         Reading{"channel_5_at_0", 812, RecorderDump, 5, 0}));

/// At 100 m³/h on transducer 1 and 200 on transducer 2 from 29 February, its clock set back an hour right
/// after the record with which it closed 1 March at 10:00: the ring holds two records of 2 March 10:00, and
/// the recorder closes 2 March once, at the next 10:00 that its clock shows, after 25 hours.
sim::Meter MeterSetBackAtItsHour(const Reading& reading)
{
    sim::Meter meter(reading.Firmware, reading.Channel == 5 ? 2 : 1);
    meter.Formulas = {0x0A};
    meter.Start = sim::At(2024, 2, 29, 10);
    meter.End = March(4, 11);
    meter.ClockSets = {{March(2, 10), -3600}};
    return meter;
}

class ClockSetBack : public testing::TestWithParam<Reading> {};

// The two records of one time are an hour each, of one day each: the first closes 1 March, the second opens
// 2 March. The recorder's own record of the long day stands, and where it was erased its hours bill the day
// alike, at the recorder's hour as at a user's.
TEST_P(ClockSetBack, BillsEachHourInOneDay)
{
    const Reading& reading = GetParam();
    const std::int64_t perHour = reading.Channel == 5 ? 300 : 100;
    const std::vector<int> hours = {24, 25, 24};
    sim::Meter meter = MeterSetBackAtItsHour(reading);
    for (const bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "the long day's record erased" : "every record kept");
        if (erased)
            meter.DamagedDays = {{.Closed = March(3, 10)}};
        ReportRun daily(meter, reading.Link, reading.Channel);
        const ReportSet days = daily.Over(March(1), March(3)).AtUserHour(reading.UserHour).Daily();
        ASSERT_EQ(days.Rows.size(), hours.size());
        for (std::size_t day = 0; day < hours.size(); ++day) {
            EXPECT_EQ(days.Rows[day].Qnorm, hours[day] * perHour) << day;
            EXPECT_DOUBLE_EQ(days.Rows[day].TimeOn, hours[day]) << day;
        }
        EXPECT_EQ(days.Totals.VnuItog, 73 * perHour);
        EXPECT_EQ(days.Totals.VnsItog, 0);

        ReportRun hourly(meter, reading.Link, reading.Channel);
        const std::vector<ReportSet> sets =
            hourly.Over(March(1), March(3)).AtUserHour(reading.UserHour).Hourly();
        ASSERT_EQ(sets.size(), hours.size());
        for (std::size_t day = 0; day < hours.size(); ++day) {
            const std::vector<std::int32_t> volumes = Each(sets[day], &Row::Qnorm);
            EXPECT_EQ(volumes, std::vector<std::int32_t>(hours[day], static_cast<std::int32_t>(perHour)))
                << day;
            EXPECT_EQ(sets[day].Totals.VnuItog, hours[day] * perHour) << day;
            EXPECT_DOUBLE_EQ(sets[day].Totals.TimeOnItog, hours[day]) << day;
            EXPECT_EQ(sets[day].Totals.VnsItog, 0) << day;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ClockSetBack,
                         testing::Values(Reading{"800", 812}, Reading{"800_rtu", 812, Rtu},
                                         Reading{"800_at_10", 812, RecorderDump, 1, 10},
                                         Reading{"800_at_0", 812, RecorderDump, 1, 0}, Reading{"900", 987},
                                         Reading{"900_rtu", 987, Rtu},
                                         Reading{"900_rtu_at_10", 987, Rtu, 1, 10}, Reading{"400", 450},
                                         Reading{"400_at_0", 450, RecorderDump, 1, 0},
                                         Reading{"channel_5", 812, RecorderDump, 5},
                                         Reading{"channel_5_rtu", 812, Rtu, 5},
                                         Reading{"channel_5_at_10", 812, RecorderDump, 5, 10}));

/// A clock set back whole days at the recorder's hour, the period's first day, and the hours of the hour
/// records stamped in the period that each row of the daily report bills, in the order of the rows' dates.
struct ClockStep {
    const char* Name;
    int Days;
    sim::Time From;
    std::vector<int> RowHours;
};

void PrintTo(const ClockStep& step, std::ostream* out)
{
    *out << step.Name;
}

class ClockSetBackDays : public testing::TestWithParam<std::tuple<ClockStep, Reading>> {};

// At 100 m³/h from 29 February, its clock set back a minute before it closed 2 March at 10:00, by a recorder
// that closes a day whenever its clock reaches its hour. By its clock it first stamped 1 March 11:00 to
// 3 March 09:00. Every hour that it stamped in the period, which runs to 3 March, is billed once, with no Vнс
// and no downtime, in a row of a day record each, and the hourly report of the same days alike.
const ClockStep kClockSteps[] = {
    // It closes 1 March once more a day later, and the ring holds two records of that date, each of 24 hours.
    // After those 47 hours it stamped 49 more, 2 March 10:00 to 4 March 10:00: 96 hours in four rows of a day
    // each.
    {"a_day", 1, March(1), {24, 24, 24, 24}},
    // The clock shows 1 March 09:59: the recorder closes 29 February again at its next 10:00, with the 23
    // hours stamped 2 March 11:00 to 3 March 09:00 and one stamped 1 March 10:00, which closes 29 February
    // and so lies before the period. Then it closes 1 March again and 2 and 3 March once. After the 47 hours
    // it stamped 72 more, 1 March 11:00 to 4 March 10:00: 119 hours. The repeated record of 29 February
    // holds, by its hours' stamps, a day of 2 March, and bills the 23 of them in the period; asked for by the
    // period's dates, the recorder hands out no record of 29 February, and the run reads the pages.
    {"two_days", 2, March(1), {24, 24, 23, 24, 24}},
};

/// From 2 March, the repeated record, dated before the period, is the first that holds its hours: 23 stamped
/// 2 March 11:00 to 3 March 09:00, then 48 stamped 2 March 11:00 to 4 March 10:00, whichever the step.
const ClockStep kClockStepsBeforeTheFirstDay[] = {
    {"a_day_from_2_march", 1, March(2), {23, 24, 24}},
    {"two_days_from_2_march", 2, March(2), {23, 24, 24}},
};

TEST_P(ClockSetBackDays, BillsEveryHourItStamped)
{
    const auto& [step, reading] = GetParam();
    const std::int64_t perHour = reading.Channel == 5 ? 300 : 100;
    const std::int64_t stamped = std::reduce(step.RowHours.begin(), step.RowHours.end());
    const std::chrono::seconds back = std::chrono::hours(24 * step.Days);
    sim::Meter meter(reading.Firmware, reading.Channel == 5 ? 2 : 1);
    meter.Formulas = {0x0A};
    meter.Start = sim::At(2024, 2, 29, 10);
    meter.End = March(4, 11) + back;
    meter.ClosesDaysShownAgain = true;
    meter.ClockSets = {{March(3, 9, 59), -back.count()}};

    ReportRun daily(meter, reading.Link, reading.Channel);
    const ReportSet days = daily.Over(step.From, March(3)).Daily();
    std::vector<std::int32_t> volumes;
    std::vector<double> hoursOn;
    for (const int hours : step.RowHours) {
        volumes.push_back(static_cast<std::int32_t>(hours * perHour));
        hoursOn.push_back(hours);
    }
    EXPECT_EQ(Each(days, &Row::Qnorm), volumes);
    EXPECT_EQ(Each(days, &Row::TimeOn), hoursOn);
    EXPECT_EQ(days.Totals.VnuItog, stamped * perHour);
    EXPECT_EQ(days.Totals.VnsItog, 0);

    ReportRun hourly(meter, reading.Link, reading.Channel);
    std::int64_t hours = 0;
    std::int64_t volume = 0;
    for (const ReportSet& set : hourly.Over(step.From, March(3)).Hourly()) {
        hours += std::ssize(set.Rows);
        volume += set.Totals.VnuItog;
        EXPECT_EQ(set.Totals.VnsItog, 0);
        EXPECT_EQ(Each(set, &Row::Tns0), std::vector<std::int32_t>(set.Rows.size(), 0));
    }
    EXPECT_EQ(hours, stamped);
    EXPECT_EQ(volume, stamped * perHour);
}

std::string NameOfClockCase(const testing::TestParamInfo<std::tuple<ClockStep, Reading>>& info)
{
    return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(, ClockSetBackDays,
                         testing::Combine(testing::ValuesIn(kClockSteps),
                                          testing::Values(Reading{"800", 812}, Reading{"800_rtu", 812, Rtu},
                                                          Reading{"900", 987}, Reading{"900_rtu", 987, Rtu},
                                                          Reading{"channel_5", 812, RecorderDump, 5},
                                                          Reading{"channel_5_rtu", 812, Rtu, 5})),
                         NameOfClockCase);

// Asked for by the period's dates, the recorder hands out no record that shows the repeat, and the 900 family
// over a link is not here.
INSTANTIATE_TEST_SUITE_P(BeforeTheFirstDay, ClockSetBackDays,
                         testing::Combine(testing::ValuesIn(kClockStepsBeforeTheFirstDay),
                                          testing::Values(Reading{"800", 812}, Reading{"800_rtu", 812, Rtu},
                                                          Reading{"900", 987},
                                                          Reading{"channel_5", 812, RecorderDump, 5},
                                                          Reading{"channel_5_rtu", 812, Rtu, 5})),
                         NameOfClockCase);

/// Of each hourly set: the sums of its rows' Qсу, Vнс, Tнс0 and Tвкл to the second.
std::vector<Numbers> RowSumsOf(const std::vector<ReportSet>& sets)
{
    std::vector<Numbers> sums;
    for (const ReportSet& set : sets) {
        Numbers sum(4);
        for (const Row& row : set.Rows) {
            const Numbers each = {row.Qnorm, row.Vns, row.Tns0, std::llround(row.TimeOn * 3600)};
            std::ranges::transform(sum, each, sum.begin(), std::plus());
        }
        sums.push_back(sum);
    }
    return sums;
}

class HoursWrittenBetween : public testing::TestWithParam<Reading> {};

// A record written between the ends of two hours while the recorder ran, as at a power-on, at 2 March 14:23,
// or written again at 14:20 with the stamp of 14:00, costs no downtime: the bill is the intact one, and
// the rows of its day bill what the intact rows do, its НС1 from 14:11 to 14:35 shared between its two rows.
TEST_P(HoursWrittenBetween, BillWhatTheIntactHourDoes)
{
    const Reading& reading = GetParam();
    sim::Meter meter(reading.Firmware, reading.Channel == 5 ? 2 : 1);
    meter.Formulas = {0x0A};
    meter.Start = sim::At(2024, 2, 29, 10);
    meter.End = March(4, 11);
    for (sim::Transducer& transducer : meter.Transducers)
        transducer.Contract.Flow = transducer.Contract.WarmFlow = 120;
    meter.Event(March(2, 14, 11), March(2, 14, 35), sim::kSensorFailure);
    const auto hourly = [&] {
        ReportRun run(meter, reading.Link, reading.Channel);
        return run.Over(March(2), March(2)).AtUserHour(reading.UserHour).Hourly();
    };
    const Bills intact = BillsOf(meter, reading, March(1), March(3));
    const std::vector<Numbers> intactRows = RowSumsOf(hourly());

    const std::pair<sim::Time, std::optional<sim::Time>> kWritten[] = {{March(2, 14, 23), std::nullopt},
                                                                       {March(2, 14, 20), March(2, 14)}};
    for (const auto& [written, shown] : kWritten) {
        SCOPED_TRACE(FormatStamp(StampAt(written)).toStdString());
        meter.HoursWrittenBetween = {written};
        meter.DamagedHours.clear();
        if (shown)
            meter.DamagedHours = {{written, shown}};
        const Bills damaged = BillsOf(meter, reading, March(1), March(3));
        EXPECT_EQ(damaged.Days, intact.Days);
        EXPECT_EQ(damaged.HourTotals, intact.HourTotals);
        EXPECT_EQ(RowSumsOf(hourly()), intactRows);
    }
}

// The judgement gives a record written again with its neighbour's stamp the time that it closes, on its own
// copy of the records: a builder handed the judgement bills what the run does, and what the recorder answered
// keeps the stamps that it gave.
TEST(AnHourWrittenAgainWithItsNeighboursStamp, IsTimedByTheJudgementForEveryBuilder)
{
    for (const int firmware : {812, 450}) {
        SCOPED_TRACE(firmware);
        sim::Meter sound(firmware);
        sound.End = March(4, 11);
        sim::Meter meter = sound;
        meter.HoursWrittenBetween = {March(2, 14, 20)};
        meter.DamagedHours = {{March(2, 14, 20), March(2, 14)}};
        ReportRun intact(sound, RecorderDump);
        const std::vector<ReportSet> intactSets = intact.Over(March(2), March(2)).Hourly();
        ReportRun run(meter, RecorderDump);
        const std::vector<ReportSet> byTheRun = run.Over(March(2), March(2)).Hourly();

        const auto stampedAtTwo = [&](const auto& hours) {
            return std::ranges::count_if(
                hours, [](const auto& hour) { return ToDateTime(hour.Stamp) == March(2, 14); });
        };
        EXPECT_EQ(firmware == 450 ? stampedAtTwo(run.Answer.pHour400Arch)
                                  : stampedAtTwo(run.Answer.pHour800Arch),
                  2);
        const BuiltReport direct =
            (firmware == 450 ? PrepareHours400Report : PrepareHours800Report)(JudgeReport(run.Source()));
        ASSERT_EQ(direct.Sets.size(), intactSets.size());
        for (std::size_t day = 0; day < intactSets.size(); ++day) {
            EXPECT_EQ(BillOf(direct.Sets[day]), BillOf(byTheRun[day]));
            EXPECT_EQ(TotalsOf(direct.Sets[day].Totals), TotalsOf(intactSets[day].Totals));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, HoursWrittenBetween,
                         testing::Values(Reading{"800", 812}, Reading{"800_at_0", 812, RecorderDump, 1, 0},
                                         Reading{"800_rtu", 812, Rtu},
                                         Reading{"900_at_10", 987, RecorderDump, 1, 10},
                                         Reading{"900_rtu", 987, Rtu}, Reading{"400", 450},
                                         Reading{"400_at_0", 450, RecorderDump, 1, 0},
                                         Reading{"channel_5", 812, RecorderDump, 5},
                                         Reading{"channel_5_at_0", 812, RecorderDump, 5, 0}));

} // namespace
} // namespace tamiq
