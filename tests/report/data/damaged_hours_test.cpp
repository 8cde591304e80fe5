#include "report/data/report_run.h"

// Hourly records as a recorder's memory really keeps them: erased by a power cut while they were written,
// stamped with a time years away, or with a counter that a service visit set.
namespace tamiq {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::ElementsAre;

/// Both families, at 100 m³/h from 1 to 4 March and billed at 150 m³/h, through each report built from
/// their hourly records.
struct Family {
    const char* Name;
    int Firmware;
    std::optional<int> UserHour; ///< the 400 family cuts its hours at its own hour
};

const Family kFamilies[] = {{"800", 850, 10}, {"400", 450, {}}};

void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.Name;
}

/// The day that ends at 10:00 on 3 March, of the daily report and of the hourly one.
struct SecondDay {
    Row Daily;
    ReportSet Hourly;
};

SecondDay SecondDayOf(const sim::Meter& meter, const Family& family,
                      ConnectionCode link = ConnectionCode::RecorderDump)
{
    ReportRun daily(meter, link);
    ReportRun hourly(meter, link);
    return {daily.AtUserHour(family.UserHour).Daily().Rows.at(1),
            hourly.Over(March(2), March(2)).AtUserHour(family.UserHour).Hourly().at(0)};
}

/// Measured, run time and downtime, then the means.
std::vector<double> FiguresOf(const Row& row)
{
    return {double(row.Qnorm), row.TimeOn, double(row.Tns0), row.Temperature, row.Pressure};
}

auto AreFigures(double measured, double on, double downMinutes)
{
    return ElementsAre(measured, on, downMinutes, testing::DoubleNear(20, 1e-3),
                       testing::DoubleNear(200, 1e-3));
}

class DamagedHours : public testing::TestWithParam<Family> {};

// An erased hour and one stamped years away are no records: the hours around them are taken across them, and
// the day neither gains nor splits. Over the link as from the image: a record stamped years away does not
// come with the hours of its day, and the step across it counted two hours of run time, all of them on.
TEST_P(DamagedHours, TakeTheHoursAcrossARecordThatIsNone)
{
    for (const ConnectionCode link : {ConnectionCode::RecorderDump, ConnectionCode::Rtu})
        for (const sim::Time shown : {sim::Time{}, sim::At(2099, 3, 2, 15), sim::At(2020, 3, 2, 15)}) {
            SCOPED_TRACE(testing::Message() << sim::Stamp(shown).Year << " " << static_cast<int>(link));
            sim::Meter meter(GetParam().Firmware);
            meter.DamagedHours = {{March(2, 15), shown == sim::Time{} ? std::nullopt : std::optional(shown)}};

            const SecondDay day = SecondDayOf(meter, GetParam(), link);
            EXPECT_THAT(FiguresOf(day.Daily), AreFigures(2400, 24, 0));
            EXPECT_EQ(day.Daily.Vns0, 0);
            const std::vector<Row>& rows = day.Hourly.Rows;
            ASSERT_EQ(rows.size(), 23U);
            EXPECT_EQ(rows[3].ReportDateText, "02.03.24 14:00");
            EXPECT_EQ(rows[4].ReportDateText, "02.03.24 16:00");
            EXPECT_EQ(rows[4].Qnorm, 200);
            EXPECT_DOUBLE_EQ(rows[4].TimeOn, 2);
            EXPECT_EQ(rows[4].Tns0, 0);
            EXPECT_EQ(day.Hourly.Totals.VnuItog, 2400);
            EXPECT_EQ(day.Hourly.Totals.Tns0Itog, 0);
        }
}

// The newest record erased, the day ends with the one before it: an hour short, which is billed as downtime
// on a row of its own, and so is the head.
TEST_P(DamagedHours, EndWithTheNewestValidRecord)
{
    sim::Meter meter(GetParam().Firmware);
    meter.DamagedHours = {{March(4, 10)}};

    ReportRun run(meter);
    const ReportSet set = run.AtUserHour(GetParam().UserHour).Daily();
    EXPECT_THAT(FiguresOf(set.Rows.at(2)), AreFigures(2300, 23, 60));
    EXPECT_EQ(set.Rows[2].Vns0, 150);
    EXPECT_EQ(set.Totals.VnuItog, set.Rows[0].Qnorm + 2400 + 2300);
    EXPECT_FALSE(set.HeadText.join('\n').contains("4294967295"));

    ReportRun hourly(meter);
    const ReportSet last = hourly.Over(March(3), March(3)).AtUserHour(GetParam().UserHour).Hourly().at(0);
    ASSERT_EQ(last.Rows.size(), 24U);
    EXPECT_EQ((Numbers{last.Rows.back().Tns0, last.Rows.back().Vns0}), (Numbers{3600, 150}));
    EXPECT_EQ(last.Totals.VnuItog, 2300);
    EXPECT_EQ(last.Totals.Tns0Itog, 60);
    EXPECT_EQ(last.HeadText.last(), "на момент конца отчетного периода: Vсу=7100 м3; Vру=3550 м3");
}

// Nor does one dated years away tell that the days after the recorder's clock had come.
TEST_P(DamagedHours, LeaveOutTheDaysAfterTheClockWhateverARecordIsDated)
{
    sim::Meter meter = ReadMidDay(GetParam().Firmware);
    meter.DamagedHours = {{March(2, 15), sim::At(2099, 3, 2, 15)}};
    ReportRun run(meter);
    EXPECT_EQ(run.Over(March(1), March(10)).AtUserHour(GetParam().UserHour).Daily().Rows.size(), 4U);
}

// The clock set back 4 h at 4 March 8:30, and read at 6:30 as it then shows: the records of 7:00 and 8:00
// are dated after the newest, and the record of 5:00 that follows them gains their hours. Nothing is lost,
// nor billed as downtime.
TEST_P(DamagedHours, TakeTheHoursKeptBeforeAClockSetBackIntoTheFirstAfterIt)
{
    sim::Meter meter(GetParam().Firmware);
    meter.DamagedHours = {{March(4, 9), sim::At(2024, 3, 4, 5)}, {March(4, 10), sim::At(2024, 3, 4, 6)}};
    meter.Clock = March(4, 6, 30);

    ReportRun daily(meter);
    const Row day = daily.AtUserHour(GetParam().UserHour).Daily().Rows.at(2);
    EXPECT_THAT(FiguresOf(day), AreFigures(2400, 24, 0));
    EXPECT_EQ(day.Vns0, 0);

    ReportRun hourly(meter);
    const ReportSet set = hourly.Over(March(3), March(3)).AtUserHour(GetParam().UserHour).Hourly().at(0);
    const std::vector<Row>& rows = set.Rows;
    ASSERT_EQ(rows.size(), 22U);
    EXPECT_EQ(rows[20].ReportDateText, "04.03.24 05:00");
    EXPECT_EQ((Numbers{rows[20].Qnorm, rows[20].Tns0}), (Numbers{300, 0}));
    EXPECT_DOUBLE_EQ(rows[20].TimeOn, 3);
    EXPECT_EQ(set.Totals.VnuItog, 2400);
    EXPECT_EQ(set.Totals.Tns0Itog, 0);
}

// A clock that lost its time and went on from 2000 leaves the newest records before all the others, which
// are still records.
TEST_P(DamagedHours, KeepTheRecordsBeforeAClockThatLostItsTime)
{
    sim::Meter meter(GetParam().Firmware);
    meter.DamagedHours = {{March(4, 8), sim::At(2000, 1, 1, 0)},
                          {March(4, 9), sim::At(2000, 1, 1, 1)},
                          {March(4, 10), sim::At(2000, 1, 1, 2)}};
    meter.Clock = sim::At(2000, 1, 1, 2, 30);

    const SecondDay day = SecondDayOf(meter, GetParam());
    EXPECT_THAT(FiguresOf(day.Daily), AreFigures(2400, 24, 0));
    EXPECT_EQ(day.Hourly.Rows.size(), 24U);
    EXPECT_EQ(day.Hourly.Totals.VnuItog, 2400);
}

/// A service visit on 2 March, and whether it moved a volume counter in a way that no wrap explains.
struct Visit {
    const char* Name;
    std::function<void(sim::Meter&)> Sets;
    bool IsFault = true;
    std::int64_t Flow = 100; ///< m³/h
};

const Visit kVisits[] = {
    {"run time set back 10 h",
     [](sim::Meter& meter) {
         meter.RunTimeSets = {{March(2, 14, 30), -10 * 3600}};
     },
     false},
    {"run time set back 30 h",
     [](sim::Meter& meter) {
         meter.RunTimeSets = {{March(2, 14, 30), -30 * 3600}};
     },
     false},
    {"run time 1000 h ahead",
     [](sim::Meter& meter) {
         meter.RunTimeSets = {{March(2, 14, 30), 1000 * 3600}};
     },
     false},
    {"volume set back 20,000 m³",
     [](sim::Meter& meter) {
         meter.PP(1).StartVolume = 100'000;
         meter.PP(1).CounterSets = {{March(2, 14, 30), -20'000}};
     }},
    {"volume set back through 0",
     [](sim::Meter& meter) {
         meter.PP(1).CounterSets = {{March(2, 14, 30), -20'000}};
     }},
    {"volume that wraps", [](sim::Meter& meter) { meter.PP(1).StartVolume = 9'997'000; }, false},
    // At these flows a few hours after the visit gain more than it set the counter back, or, beside a larger
    // largest flow, less than the meter could pass: the readings after it never come back to the line of
    // those before it, and so they are no run of bad readings.
    {"volume set back 20,000 m³ at 7,000 m³/h",
     [](sim::Meter& meter) {
         meter.PP(1).StartVolume = 100'000;
         meter.PP(1).CounterSets = {{March(2, 14, 30), -20'000}};
     },
     true, 7'000},
    {"volume set back 5,000 m³ at 3,000 m³/h",
     [](sim::Meter& meter) {
         meter.PP(1).StartVolume = 100'000;
         meter.PP(1).CounterSets = {{March(2, 14, 30), -5'000}};
     },
     true, 3'000},
    {"volume set 1,000,000 m³ ahead at 7,000 m³/h",
     [](sim::Meter& meter) {
         meter.PP(1).MaxFlow = 9'500;
         meter.PP(1).CounterSets = {{March(2, 14, 30), 1'000'000}};
     },
     true, 7'000},
};

// The hour of the step gains no run time, volume or weight in the means, and is billed as an hour without a
// record, however much the hours after it gain: the counters start anew from its record. A counter that wraps
// keeps its volume, and so do the volume counters where only the run time was set: the hour then ran for as
// long as the clock tells.
TEST_P(DamagedHours, BillTheHourOfACounterFaultAsOneWithoutARecord)
{
    for (const Visit& visit : kVisits) {
        SCOPED_TRACE(visit.Name);
        sim::Meter meter(GetParam().Firmware);
        meter.PP(1).Steady.Flow = static_cast<double>(visit.Flow);
        visit.Sets(meter);

        const SecondDay day = SecondDayOf(meter, GetParam());
        const std::vector<Row>& rows = day.Hourly.Rows;
        ASSERT_EQ(rows.size(), 24U);
        std::int64_t volume = 0;
        for (const Row& row : rows)
            volume += row.Qnorm;
        EXPECT_EQ(volume, day.Hourly.Totals.VnuItog);
        if (!visit.IsFault) {
            EXPECT_THAT(FiguresOf(day.Daily), AreFigures(2400, 24, 0));
            continue;
        }
        EXPECT_THAT(FiguresOf(day.Daily), AreFigures(static_cast<double>(23 * visit.Flow), 23, 60));
        EXPECT_EQ(day.Daily.Vns0, 150);
        const Row& faulty = rows[4]; // 15:00
        EXPECT_EQ(faulty.Qnorm, 0);
        EXPECT_DOUBLE_EQ(faulty.TimeOn, 0);
        EXPECT_EQ(faulty.Tns0, 3600);
        EXPECT_EQ(faulty.Vns0, 150);
        EXPECT_TRUE(faulty.HC.startsWith('0'));
        EXPECT_EQ(rows[5].Qnorm, visit.Flow);
        EXPECT_EQ(day.Hourly.Totals.Tns0Itog, 60);
        EXPECT_EQ(day.Hourly.Totals.VnuItog, 23 * visit.Flow);
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedHours, testing::ValuesIn(kFamilies));

// A counter of mass gains more kilograms in an hour than the transducer's largest flow gives cubic metres: a
// heat meter's water and a steam meter's mass are no counter faults.
TEST(CounterFaults, AreNoneWhereACounterOfMassGainsMoreThanAVolumeCould)
{
    const Family kMassMeters[] = {{"heat meter", 655, {}}, {"steam meter", 875, 10}};
    for (const Family& family : kMassMeters) {
        SCOPED_TRACE(family.Name);
        sim::Meter meter(family.Firmware);
        sim::Transducer& pp = meter.PP(1);
        pp.MaxFlow = 10; // m³/h at working conditions, which bounds a volume to about 250 m³ in an hour
        pp.Steady.Flow = 20'000;
        if (family.Firmware == 875) {
            pp.Gas = {.Medium = 9, .Density = 0.75F};
            pp.VolumeWrap = 7'500'000;
        }
        EXPECT_THAT(FiguresOf(SecondDayOf(meter, family).Daily), AreFigures(480'000, 24, 0));
    }
}

// The hours of a day that the recorder closed show the same, an erased hour leaving its number out, but for
// the hour of a counter fault: the day's record holds what the recorder measured, and that hour takes what of
// it the day's other rows did not, in the time that its run-time counter ran.
TEST(DamagedHours800, ShowAlikeInTheHoursOfADayThatTheRecorderClosed)
{
    sim::Meter meter(850);
    meter.DamagedHours = {{March(2, 15)}};
    meter.PP(1).StartVolume = 100'000;
    meter.PP(1).CounterSets = {{March(2, 18, 30), -20'000}};
    ReportRun run(meter);
    const ReportSet set = run.Over(March(2), March(2)).Hourly().at(0);
    ASSERT_EQ(set.Rows.size(), 23U);
    EXPECT_THAT(Each(set, &Row::RowNumber), testing::Contains(5).Times(0));
    EXPECT_EQ(set.Rows[4].Qnorm, 200);
    EXPECT_DOUBLE_EQ(set.Rows[4].TimeOn, 2);
    const Row& faulty = set.Rows[7]; // 19:00
    EXPECT_EQ(faulty.ReportDateText, "02.03.24 19:00");
    EXPECT_EQ((Numbers{faulty.Qnorm, faulty.Qrab, faulty.Tns0, faulty.Vns0}), (Numbers{100, 50, 0, 0}));
    EXPECT_DOUBLE_EQ(faulty.TimeOn, 1);
    EXPECT_FALSE(faulty.HC.contains('0'));
    EXPECT_EQ(set.Totals.VnuItog, 2400);
}

// The hour of a counter fault takes the day's rest in the run time that its run-time counter counted, though
// that counter was set in the same hour: started again from 0 as power came back after half an hour off, it
// counted the half hour since; set 1000 h ahead, it ran the hour, as the clock bounds it. Either way the
// rows add up to the day's record.
TEST(DamagedHours800, ShareTheDaysRestByTheRunTimeThatTheCounterCountedWhereItWasSet)
{
    struct Case {
        const char* Name;
        std::function<void(sim::Meter&)> Visits;
        std::int32_t Day;   ///< m³ of the day that the recorder closed
        std::int32_t Gas;   ///< m³ of the hour of 15:00
        std::int32_t RanIn; ///< s of that hour
    };
    const Case kCases[] = {
        {"counter replaced while off, run time started again",
         [](sim::Meter& meter) {
             meter.Outage(March(2, 14), March(2, 14, 30));
             meter.PP(1).CounterSets = {{March(2, 14, 15), -20'000}};
             // From 1 March 10:00 the recorder ran 28 h up to 2 March 14:00.
             meter.RunTimeSets = {{March(2, 14, 30), -28 * 3600}};
         },
         2350, 50, 1800},
        {"counter and run time set",
         [](sim::Meter& meter) {
             meter.PP(1).CounterSets = {{March(2, 14, 30), -20'000}};
             meter.RunTimeSets = {{March(2, 14, 30), 1000 * 3600}};
         },
         2400, 100, 3600},
    };
    for (const Case& visit : kCases) {
        SCOPED_TRACE(visit.Name);
        sim::Meter meter(850);
        meter.PP(1).StartVolume = 100'000;
        visit.Visits(meter);
        ReportRun run(meter);
        const ReportSet set = run.Over(March(2), March(2)).Hourly().at(0);
        ASSERT_EQ(set.Rows.size(), 24U);
        const Row& faulty = set.Rows[4];
        EXPECT_EQ(faulty.ReportDateText, "02.03.24 15:00");
        EXPECT_EQ((Numbers{faulty.Qnorm, faulty.Tns0, faulty.Vns0}),
                  (Numbers{visit.Gas, 3600 - visit.RanIn, (3600 - visit.RanIn) * 150 / 3600}));
        EXPECT_DOUBLE_EQ(faulty.TimeOn, visit.RanIn / 3600.0);
        std::vector<std::int32_t> others = Each(set, &Row::Qnorm);
        others.erase(others.begin() + 4);
        EXPECT_THAT(others, testing::Each(100));
        EXPECT_EQ(set.Totals.VnuItog, visit.Day);
    }
}

// A record whose run time reads all ones, its counters sound, keeps their readings: the hour of 2 March 14:00
// measures its 100 m³ and the day its 2,400, as the intact meter's do, at the recorder's hour and at a
// user's; only what the hour ran is not known. The hour after it runs its own hour.
TEST(DamagedHours800, KeepTheVolumesOfAnHourWhoseRunTimeIsLost)
{
    sim::Meter meter(850);
    meter.LostFields = {{March(2, 14), sim::LostField::RunTime}};
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(10), std::optional(0)}) {
        SCOPED_TRACE(hour.value_or(-1));
        ReportRun hourly(meter);
        const ReportSet set = hourly.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0);
        ASSERT_EQ(set.Rows.size(), 24U);
        EXPECT_THAT(Each(set, &Row::Qnorm), testing::Each(100));
        EXPECT_THAT(Each(set, &Row::Qrab), testing::Each(set.Rows.front().Qrab));
        EXPECT_EQ(set.Totals.VnuItog, 2400);
        const auto lost = std::ranges::find(set.Rows, QString("02.03.24 14:00"), &Row::ReportDateText);
        ASSERT_NE(lost, set.Rows.end());
        EXPECT_DOUBLE_EQ(std::next(lost)->TimeOn, 1);

        ReportRun daily(meter);
        const ReportSet days = daily.Over(March(2), March(2)).AtUserHour(hour).Daily();
        EXPECT_EQ(days.Totals.VnuItog, 2400);
    }
}

// A virtual channel takes its members' counters across the erased hour too.
TEST(DamagedHours800, OfAVirtualChannelAreTakenAcross)
{
    constexpr int kSum = 5;
    sim::Meter meter(860, 2);
    meter.Formulas = {0x0A};
    meter.DamagedHours = {{March(2, 15)}};
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(10)}) {
        SCOPED_TRACE(hour.value_or(-1));
        ReportRun run(meter, ConnectionCode::Rtu, kSum);
        const ReportSet set = run.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0);
        ASSERT_EQ(set.Rows.size(), 23U);
        EXPECT_EQ(set.Rows[4].ReportDateText, "02.03.24 16:00");
        EXPECT_EQ(set.Rows[4].Qnorm, 600);
        EXPECT_THAT(set.Rows[4].PPQnu, ElementsAre(200, 400, -1, -1));
        EXPECT_EQ(set.Totals.VnuItog, 7200);
    }
}

// Nor do its members lose the hour whose run time was set: Q1 + Q2 at 100 and 200 m³/h keep their volumes,
// and the hour ran for as long as the clock tells.
TEST(DamagedHours800, OfAVirtualChannelKeepTheVolumesOfAnHourWhoseRunTimeWasSet)
{
    constexpr int kSum = 5;
    sim::Meter meter(860, 2);
    meter.Formulas = {0x0A};
    meter.RunTimeSets = {{March(2, 14, 30), -10 * 3600}};
    ReportRun run(meter, ConnectionCode::Rtu, kSum);
    const ReportSet set = run.Over(March(2), March(2)).AtUserHour(10).Hourly().at(0);
    ASSERT_EQ(set.Rows.size(), 24U);
    const Row& setBack = set.Rows[4];
    EXPECT_EQ(setBack.ReportDateText, "02.03.24 15:00");
    EXPECT_THAT(setBack.PPQnu, ElementsAre(100, 200, -1, -1));
    EXPECT_DOUBLE_EQ(setBack.TimeOn, 1);
    EXPECT_EQ(set.Totals.VnuItog, 7200);
    EXPECT_THAT(Each(set, &Row::Qnorm), testing::Each(300));
    const auto& members = set.Totals.Members;
    ASSERT_EQ(members.size(), 2U);
    EXPECT_EQ((Numbers{members[0].VnuItog, members[0].Vns0Itog}), (Numbers{2400, 0}));
    EXPECT_EQ((Numbers{members[1].VnuItog, members[1].Vns0Itog}), (Numbers{4800, 0}));
}

/// What a member's entry of 2 March 15:00 meets, and the gas that it loses: none where the next reading
/// holds it.
struct MemberDamage {
    const char* Name;
    std::function<void(sim::Meter&)> Damages;
    std::int64_t Lost = 0; ///< of transducer 1's 100 m³/h, in the hours cut at the user's hour
};

const MemberDamage kMemberDamages[] = {
    {"entry erased, calendar kept",
     [](sim::Meter& meter) { meter.DamagedHours = {{.Hour = March(2, 15), .Transducer = 1}}; }},
    {"counter set back 20,000 m³",
     [](sim::Meter& meter) {
         meter.PP(1).StartVolume = 100'000;
         meter.PP(1).CounterSets = {{March(2, 14, 30), -20'000}};
     },
     100},
};

// A member's entry is judged as a transducer's record is. Erased, it is no record of that member, whose next
// hour carries its gas, and the totals stay those of the intact meter. A counter fault loses that member's
// hour, which it bills at 150 m³/h as one without a record. Either way the rows add up. At the recorder's
// hour the totals are those of its own days, which the damage did not reach, and the member's hour of the
// fault takes what of its day the other rows did not show.
TEST(DamagedHours800, OfAVirtualChannelsMemberAreJudgedAsATransducersAre)
{
    constexpr int kSum = 5;
    for (const int firmware : {860, 987}) {
        for (const MemberDamage& damage : kMemberDamages) {
            sim::Meter meter(firmware, 2);
            meter.Formulas = {0x0A};
            damage.Damages(meter);
            for (const ConnectionCode link : {ConnectionCode::RecorderDump, ConnectionCode::Rtu}) {
                for (const std::optional<int> hour : kReportingHours) {
                    SCOPED_TRACE(testing::Message() << firmware << ", " << damage.Name << ", link "
                                                    << static_cast<int>(link) << " at " << hour.value_or(-1));
                    ReportRun run(meter, link, kSum);
                    const ReportSet set = run.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0);
                    ASSERT_EQ(set.Rows.size(), 24U);
                    const std::int64_t lost = hour ? damage.Lost : 0;
                    std::int64_t volume = 0;
                    for (const Row& row : set.Rows) {
                        volume += row.Qnorm;
                        EXPECT_EQ(row.Qnorm, std::max(row.PPQnu[0], 0) + row.PPQnu[1])
                            << row.ReportDateText.toStdString();
                    }
                    EXPECT_EQ(volume, 7200 - lost);
                    const auto at = [&](const char* time) {
                        return *std::ranges::find(set.Rows, time, &Row::ReportDateText);
                    };
                    const Row damaged = at("02.03.24 15:00");
                    EXPECT_THAT(damaged.PPQnu, ElementsAre(!damage.Lost ? -1 : lost ? 0 : 100, 200, -1, -1));
                    EXPECT_EQ(damaged.HC.startsWith('0'), lost != 0);
                    EXPECT_EQ(at("02.03.24 16:00").PPQnu[0], damage.Lost ? 100 : 200);

                    const std::int64_t billed = lost ? 150 : 0;
                    EXPECT_EQ((Numbers{set.Totals.VnuItog, set.Totals.VitogItog}),
                              (Numbers{7200 - lost, 7200 - lost + billed}));
                    const auto& members = set.Totals.Members;
                    ASSERT_EQ(members.size(), 2U);
                    EXPECT_EQ(VolumesOf(members[0]),
                              (Numbers{2400 - lost, billed, 0, 0, billed, 0, 2400 - lost + billed}));
                    EXPECT_EQ(VolumesOf(members[1]), (Numbers{4800, 0, 0, 0, 0, 0, 4800}));
                    EXPECT_EQ(members[0].Tns1Itog, 0);
                }
            }
        }
    }
}

// Each member's steps are bounded by its own transducer's block: 20,000 m³/h of a large line is no counter
// fault beside a small one.
TEST(CounterFaults, AreBoundedForEachMemberOfAVirtualChannelByItsOwnBlock)
{
    constexpr int kSum = 5;
    sim::Meter meter(860, 2);
    meter.Formulas = {0x0A};
    meter.PP(1).MaxFlow = 16'000;
    meter.PP(1).Steady.Flow = 20'000;
    meter.PP(2).MaxFlow = 16; // bounds a counter's gain to about 250 m³ in an hour, above its 200 m³/h
    ReportRun run(meter, ConnectionCode::RecorderDump, kSum);
    EXPECT_EQ(run.Over(March(2), March(2)).AtUserHour(10).Hourly().at(0).Totals.VnuItog, 24 * 20'200);
}

// An hour's answer to a request by date torn from its volume of the hour on: its own volume, means, times of
// abnormal situations and flags are all ones, while its counters and run time stand. Each field is judged as
// that of a stored hour: the row bills no abnormal situation and shows no flag, and the day's hourly report
// bills what the intact recorder's does.
TEST(DamagedHourAnswers, BillNoFieldThatTheRecordCannotHold)
{
    for (const int firmware : {470, 860, 987}) {
        SCOPED_TRACE(firmware);
        sim::Meter meter(firmware);
        meter.Start = March(10, 10);
        meter.End = March(15, 10);
        const auto day = [&meter] {
            ReportRun run(meter, ConnectionCode::Rtu);
            return run.Over(March(12), March(12)).Hourly().at(0);
        };
        const ReportSet intact = day();
        meter.SpoiledHourAnswers = {{March(12, 14), {{17, Bytes(52 - 17, 0xFF)}}}};
        const ReportSet torn = day();
        EXPECT_EQ(VolumesOf(torn.Totals), VolumesOf(intact.Totals));
        EXPECT_EQ(torn.Totals.TimeOnItog, intact.Totals.TimeOnItog);
        // The rows add up to the totals, but for the losses, which they do not bill.
        constexpr std::size_t kLosses = 5;
        Numbers rows(7);
        for (const Row& row : torn.Rows) {
            const Numbers each = VolumesOf(row);
            for (std::size_t i = 0; i < rows.size(); ++i)
                rows[i] += each[i] == kNotAvailable ? 0 : each[i];
        }
        rows[kLosses] = torn.Totals.VptpItog;
        EXPECT_EQ(rows, VolumesOf(torn.Totals));
        const auto at = std::ranges::find(torn.Rows, QString("12.03.24 14:00"), &Row::ReportDateText);
        ASSERT_NE(at, torn.Rows.end());
        EXPECT_EQ(at->Tns1, kNotAvailable);
        EXPECT_EQ(at->HC.trimmed(), "");
    }
}

// An hour without power, 12 March 11:00 to 12:00, of a recorder that goes on writing its hours, after a
// record whose run time is torn, so that no run-time reading before it tells what the hour ran: its record's
// time without power does. It books 3,620 s, which an hour between stamps in whole minutes can hold: the hour
// ran nothing, and bills its whole hour as downtime at 150 m³/h.
TEST(DamagedHourAnswers400, TellTheRunTimeOfAnHourByItsTimeWithoutPower)
{
    sim::Meter meter(470);
    meter.Start = March(10, 10);
    meter.End = March(15, 10);
    meter.WritesHoursWithoutPower = true;
    meter.Outage(March(12, 11), March(12, 12));
    meter.SpoiledHourAnswers = {{March(12, 11), {{5, Bytes(4, 0xFF)}}},
                                {March(12, 12), {{33, {0x24, 0x0E}}}}};
    ReportRun run(meter, ConnectionCode::Rtu);
    const ReportSet set = run.Over(March(12), March(12)).Hourly().at(0);
    ASSERT_EQ(set.Rows.size(), 24U);
    const Row& off = set.Rows[1];
    EXPECT_EQ(off.ReportDateText, "12.03.24 12:00");
    EXPECT_EQ((Numbers{off.Qnorm, off.Tns0, off.Vns0}), (Numbers{0, 3600, 150}));
    EXPECT_DOUBLE_EQ(off.TimeOn, 0);
    EXPECT_DOUBLE_EQ(set.Totals.TimeOnItog, 23);
}

// A requested hour whose run-time reading alone is lost is a record: it books its hour and its counters'
// step, 100 m³, and what it ran is told by the run-time readings around it, less what the hour after it
// booked without power. At the day's first hour, amid it and at its last, of a recorder powered all day, and
// in the hour before one without power that the recorder wrote (12 March 11:00 to 12:00, which the 400 books
// as 3,620 s), each row bills 100 m³ and 1 h an hour that it ran, and the rows add up to the day's totals.
TEST(DamagedHourAnswers, KeepTheVolumesOfAnHourWhoseRunTimeIsLost)
{
    struct Case {
        int Firmware;
        sim::Time Torn;
        bool Outage = false;
    };
    const Case cases[] = {{470, March(12, 11)},       {470, March(12, 15)}, {470, March(13, 10)},
                          {470, March(12, 11), true}, {860, March(12, 11)}, {860, March(13, 10)},
                          {860, March(12, 11), true}, {987, March(12, 11)}, {987, March(12, 15)},
                          {987, March(12, 11), true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.Firmware << ", case " << (&each - cases));
        sim::Meter meter(each.Firmware);
        meter.Start = March(10, 10);
        meter.End = March(15, 10);
        if (each.Outage) {
            meter.WritesHoursWithoutPower = true;
            meter.Outage(March(12, 11), March(12, 12));
            if (each.Firmware < 500)
                meter.SpoiledHourAnswers = {{March(12, 12), {{33, {0x24, 0x0E}}}}};
        }
        meter.LostFields = {{each.Torn, sim::LostField::RunTime}};
        ReportRun run(meter, ConnectionCode::Rtu);
        const ReportSet set = run.Over(March(12), March(12)).Hourly().at(0);
        const std::int64_t hoursOn = each.Outage ? 23 : 24;
        // Qсу, Tвкл in seconds and Tнс0 of each row.
        std::vector<Numbers> rows;
        Numbers sums(3);
        for (const Row& row : set.Rows) {
            rows.push_back({row.Qnorm, std::llround(row.TimeOn * kSecondsPerHour), row.Tns0});
            for (std::size_t i = 0; i < sums.size(); ++i)
                sums[i] += rows.back()[i];
        }
        std::vector<Numbers> expected(24, {100, 3600, 0});
        if (each.Outage)
            expected[1] = {0, 0, 3600};
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(sums, (Numbers{100 * hoursOn, 3600 * hoursOn, 3600 * (24 - hoursOn)}));
        EXPECT_EQ(set.Totals.VnuItog, 100 * hoursOn);
        EXPECT_DOUBLE_EQ(set.Totals.TimeOnItog, static_cast<double>(hoursOn));
    }
}

} // namespace
} // namespace tamiq
