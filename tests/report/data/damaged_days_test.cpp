#include "report/data/report_run.h"
#include "sim/sample_meter.h"

#include <bit>
#include <map>

// Daily records as a recorder's memory really keeps them: erased by a power cut while they were written, or
// with bytes that a fault of the memory spoiled. Where such a record is no record, its day is billed from
// the hours that the ring kept of it, so that the bill is that of the intact memory.
namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;

constexpr sim::Time At(int month, int day, int hour = 0)
{
    return sim::At(2024, month, day, hour);
}

/// The record of 12 March, which the recorder closes on 13 March at 10:00.
constexpr sim::Time kClosed = At(3, 13, 10);

/// March's daily bill and 12 March's hourly one, at the recorder's hour.
struct Bills {
    ReportSet Month;
    ReportSet Day;
};

Bills BillsOf(const sim::Meter& meter, ConnectionCode link)
{
    ReportRun daily(meter, link);
    ReportRun hourly(meter, link);
    return {daily.Over(At(3, 1), At(3, 31)).Daily(), hourly.Over(At(3, 12), At(3, 12)).Hourly().at(0)};
}

/// Measured, billed for abnormal situations, the whole bill and the run time to the second.
Numbers TotalsOf(const s800ReportItog& totals)
{
    const double seconds =
        totals.TimeOnItog * (totals.EndDateTime - totals.StartDateTime > std::chrono::days(1) ? 86400 : 3600);
    return {totals.VnuItog, totals.VnsItog, totals.VitogItog, std::llround(seconds)};
}

const Row& RowOf12March(const ReportSet& month)
{
    return month.Rows.at(11);
}

struct Reading {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
};

void PrintTo(const Reading& reading, std::ostream* out)
{
    *out << reading.Name;
}

const Reading kReadings[] = {
    {"image_812", 812, RecorderDump}, {"rtu_812", 812, Rtu}, {"image_987", 987, Fl2Card}};

class DamagedDays : public testing::TestWithParam<Reading> {};

// The erased record of a day whose hours the ring kept loses nothing: the daily report and the hourly one
// bill the day from its hours as the record would.
TEST_P(DamagedDays, BillADayWhoseRecordWasErasedFromItsHours)
{
    sim::Meter meter = sim::SampleMeter(GetParam().Firmware);
    const Bills intact = BillsOf(meter, GetParam().Link);
    meter.DamagedDays = {{kClosed}};
    const Bills damaged = BillsOf(meter, GetParam().Link);

    // The time without flow, in which a recorder of the 900 family accrues its losses, is kept beside the
    // daily records: the hours do not tell it.
    Numbers day = VolumesOf(RowOf12March(damaged.Month));
    Numbers expected = VolumesOf(RowOf12March(intact.Month));
    if (GetParam().Firmware >= 900)
        expected[5] = kNotAvailable;
    EXPECT_FALSE(RowOf12March(damaged.Month).NoData);
    EXPECT_EQ(day, expected);
    EXPECT_EQ(TotalsOf(damaged.Month.Totals), TotalsOf(intact.Month.Totals));

    EXPECT_EQ(damaged.Day.HeadText, intact.Day.HeadText);
    EXPECT_EQ(damaged.Day.Rows.size(), 24U);
    EXPECT_EQ(Each(damaged.Day, &Row::Qnorm), Each(intact.Day, &Row::Qnorm));
    EXPECT_EQ(TotalsOf(damaged.Day.Totals), TotalsOf(intact.Day.Totals));
}

INSTANTIATE_TEST_SUITE_P(, DamagedDays, testing::ValuesIn(kReadings));

Bytes BytesOf(std::uint32_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
            std::uint8_t(value >> 24)};
}

Bytes BytesOf(float value)
{
    return BytesOf(std::bit_cast<std::uint32_t>(value));
}

// Offsets in a daily record of the calendar entry and the transducer's entry after it.
constexpr int kHoursOn = 4;
constexpr int kDowntime = 12;
constexpr int kTransducerEntry = 24;
constexpr int kDayVolume = 32;
constexpr int kPressure = 40;
constexpr int kNs1Time = 48;
constexpr int kFlags = 56;
constexpr int kKelvin = 44;
constexpr int kNsVolume = 52;

struct Spoiling {
    const char* Name;
    int At;
    Bytes Shown;
};

// A record whose run time or volume no meter gives in a day is none: its day is billed from its hours. Where
// the ring holds them, so is one whose times or volumes of abnormal situations no meter gives, or that a
// power cut tore after its counters.
TEST(SpoiledDays, TakeARecordWithValuesThatNoMeterGivesForNone)
{
    const Spoiling kSpoilings[] = {
        {"random Vнс", kNsVolume, {0x40, 0x6A, 0x11, 0x50}},
        {"run time 6.8E+22 h", kHoursOn, BytesOf(6.798845667E+22F)},
        {"run time below 0", kHoursOn, BytesOf(-1.5F)},
        {"Qсу of 368,499,063 m³", kDayVolume, BytesOf(std::uint32_t{368'499'063})},
        {"НС0 time of all ones", kDowntime, Bytes(2, 0xFF)},
        {"НС1 time of all ones", kNs1Time, Bytes(2, 0xFF)},
        {"all ones from the pressure on", kPressure, Bytes(26, 0xFF)},
    };
    sim::Meter meter = sim::SampleMeter(812);
    const Bills intact = BillsOf(meter, RecorderDump);
    for (const Spoiling& spoiling : kSpoilings) {
        SCOPED_TRACE(spoiling.Name);
        meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{spoiling.At, spoiling.Shown}}}};
        const Bills damaged = BillsOf(meter, RecorderDump);
        EXPECT_EQ(VolumesOf(RowOf12March(damaged.Month)), VolumesOf(RowOf12March(intact.Month)));
        EXPECT_EQ(TotalsOf(damaged.Month.Totals), TotalsOf(intact.Month.Totals));
        EXPECT_EQ(TotalsOf(damaged.Day.Totals), TotalsOf(intact.Day.Totals));
    }
}

// A day record books its counter's step as its volume, and where the counter was set within the day, the
// gas that it measured. A volume that is neither, 20,000 m³ above what its counters and its hours hold, is
// none on every road, and the day's hours bill it; a day whose counter was set keeps its record's volume,
// which its hours hold but for the hour of the set.
TEST(SpoiledDays, TakeAVolumeThatNeitherTheCountersNorTheHoursHoldForNone)
{
    for (const Reading& reading : kReadings) {
        SCOPED_TRACE(reading.Name);
        const sim::Meter intact = sim::SampleMeter(reading.Firmware);
        const Bills bills = BillsOf(intact, reading.Link);
        const std::int64_t volume = VolumesOf(RowOf12March(bills.Month)).at(0);

        sim::Meter spoiled = intact;
        spoiled.DamagedDays = {
            {.Closed = kClosed,
             .Spoiled = {{kDayVolume, BytesOf(static_cast<std::uint32_t>(volume + 20'000))}}}};
        const Bills damaged = BillsOf(spoiled, reading.Link);
        EXPECT_EQ(VolumesOf(RowOf12March(damaged.Month)), VolumesOf(RowOf12March(bills.Month)));
        EXPECT_EQ(TotalsOf(damaged.Month.Totals), TotalsOf(bills.Month.Totals));

        sim::Meter set = intact;
        set.PP(1).CounterSets = {{At(3, 12, 14) + std::chrono::minutes(30), -20'000}};
        EXPECT_EQ(VolumesOf(RowOf12March(BillsOf(set, reading.Link).Month)),
                  VolumesOf(RowOf12March(bills.Month)));
    }
}

// Flags of all ones are none: the day's row shows no abnormal situation, and bills as the intact one.
TEST(SpoiledDays, TakeFlagsOfAllOnesForNone)
{
    sim::Meter meter = sim::SampleMeter(812);
    const Bills intact = BillsOf(meter, RecorderDump);
    meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{kFlags, Bytes(3, 0xFF)}}}};
    const Bills damaged = BillsOf(meter, RecorderDump);
    const Row& day = RowOf12March(damaged.Month);
    EXPECT_FALSE(day.NsMark) << day.HC.toStdString();
    EXPECT_FALSE(day.FlagB13);
    EXPECT_EQ(VolumesOf(day), VolumesOf(RowOf12March(intact.Month)));
    EXPECT_EQ(TotalsOf(damaged.Month.Totals), TotalsOf(intact.Month.Totals));
}

constexpr int kNs2Volume = 50;     // its low 16 bits
constexpr int kNs2VolumeHigh = 65; // and its high 8

/// A field of a daily record that a power cut or a fault of the memory destroyed, and what it billed in the
/// intact record's row.
struct DestroyedField {
    const char* Name;
    std::map<int, Bytes> Spoiled;
    std::int32_t Row::*Shown; ///< prints as not available, where the row shows the field itself
    std::int64_t (*Figure)(const Row& intact);
};

const DestroyedField kDestroyedFields[] = {
    {"НС0 time of all ones",
     {{kDowntime, Bytes(2, 0xFF)}},
     &Row::Tns0,
     [](const Row& row) -> std::int64_t { return row.Vns0; }},
    {"НС1 time of all ones",
     {{kNs1Time, Bytes(2, 0xFF)}},
     &Row::Tns1,
     [](const Row& row) -> std::int64_t { return row.Vns1; }},
    {"Qнс2 of all ones",
     {{kNs2Volume, Bytes(2, 0xFF)}, {kNs2VolumeHigh, {0xFF}}},
     &Row::Vns2,
     [](const Row& row) -> std::int64_t { return row.Vns2; }},
    // The recorder's own volume of НС0 and НС1 is told again by their times.
    {"random Vнс",
     {{kNsVolume, {0x40, 0x6A, 0x11, 0x50}}},
     nullptr,
     [](const Row& row) -> std::int64_t { return row.Vns - row.Vns2; }},
    {"flags of all ones", {{kFlags, Bytes(3, 0xFF)}}, nullptr, [](const Row&) -> std::int64_t { return 0; }},
    {"all ones from the pressure on",
     {{kPressure, Bytes(26, 0xFF)}},
     &Row::Tns1,
     [](const Row& row) -> std::int64_t { return row.Vns; }},
};

/// The record of 10 December, whose hours the ring no longer holds.
constexpr sim::Time kDecemberClosed = sim::At(2023, 12, 11, 10);
constexpr std::size_t kTenthOfDecember = 9;

/// The sample meter, whose 10 December sees each abnormal situation.
sim::Meter MeterWithDecemberSituations(int firmware)
{
    sim::Meter meter = sim::SampleMeter(firmware);
    meter.Outage(sim::At(2023, 12, 10, 13, 0), sim::At(2023, 12, 10, 13, 30));
    meter.Event(sim::At(2023, 12, 10, 15, 0), sim::At(2023, 12, 10, 15, 40), sim::kBadSignal);
    meter.Event(sim::At(2023, 12, 10, 17, 0), sim::At(2023, 12, 10, 18, 0), sim::kTemperatureOutOfRange);
    return meter;
}

constexpr sim::Time kTenthOfDecemberOpens = sim::At(2023, 12, 10);

/// The same measured volume and run time, and a bill of abnormal situations and a whole bill that lack no
/// more than `figure`.
void ExpectToCostAtMost(const s800ReportItog& damaged, const s800ReportItog& intact, std::int64_t figure)
{
    const Numbers before = TotalsOf(intact);
    const Numbers after = TotalsOf(damaged);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[3], before[3]);
    for (const std::size_t billed : {1U, 2U}) {
        EXPECT_LE(after[billed], before[billed]) << billed;
        EXPECT_GE(after[billed], before[billed] - figure) << billed;
    }
}

class TornDays : public testing::TestWithParam<Reading> {};

// A field of a daily record that no meter gives costs its own figure, not the record's: the counters, the
// volume of the day and the run time stay. Where the ring still holds the day's hours, they bill the day as
// the intact record would. In December the ring holds no hours, and the record alone tells its day: the
// field that it lost prints "*" and adds to no total.
TEST_P(TornDays, BillTheSoundFieldsOfADailyRecord)
{
    struct Day {
        sim::Time Closed;
        sim::Time From;
        sim::Time To;
        bool HoursHeld;
    };
    const Day kDays[] = {{kClosed, At(3, 1), At(3, 31), true},
                         {kDecemberClosed, sim::At(2023, 12, 1), sim::At(2023, 12, 31), false}};
    const Reading& reading = GetParam();
    sim::Meter meter = MeterWithDecemberSituations(reading.Firmware);
    for (const Day& day : kDays) {
        SCOPED_TRACE(sim::Stamp(day.Closed).Month);
        meter.DamagedDays.clear();
        ReportRun intactRun(meter, reading.Link);
        const ReportSet intact = intactRun.Over(day.From, day.To).Daily();
        const Row& intactDay = intact.Rows.at(day.HoursHeld ? 11 : kTenthOfDecember);
        ASSERT_TRUE(day.HoursHeld || intactDay.Vns0 * intactDay.Vns1 * intactDay.Vns2 > 0);
        ReportRun intactHourly(meter, reading.Link);
        const ReportSet intactHours =
            intactHourly.Over(kTenthOfDecemberOpens, kTenthOfDecemberOpens).Hourly().at(0);
        for (const DestroyedField& field : kDestroyedFields) {
            SCOPED_TRACE(field.Name);
            meter.DamagedDays = {{.Closed = day.Closed, .Spoiled = field.Spoiled}};
            ReportRun damagedRun(meter, reading.Link);
            const ReportSet damaged = damagedRun.Over(day.From, day.To).Daily();
            ASSERT_EQ(damaged.Rows.size(), intact.Rows.size());
            const Row& damagedDay = damaged.Rows[&intactDay - intact.Rows.data()];
            if (day.HoursHeld) {
                // The time without flow, in which a recorder of the 900 family accrues its losses, is kept
                // beside the daily records, which still tell it.
                EXPECT_EQ(VolumesOf(damagedDay), VolumesOf(intactDay));
                EXPECT_EQ(TotalsOf(damaged.Totals), TotalsOf(intact.Totals));
                continue;
            }
            ASSERT_FALSE(damagedDay.NoData);
            EXPECT_EQ(damagedDay.Qnorm, intactDay.Qnorm);
            EXPECT_EQ(damagedDay.TimeOn, intactDay.TimeOn);
            if (field.Shown) {
                EXPECT_EQ(damagedDay.*field.Shown, kNotAvailable);
            }
            ExpectToCostAtMost(damaged.Totals, intact.Totals, field.Figure(intactDay));
            // The day's hourly report, which has no rows, gives the record's figures.
            ReportRun hourly(meter, reading.Link);
            const std::vector<ReportSet> sets =
                hourly.Over(kTenthOfDecemberOpens, kTenthOfDecemberOpens).Hourly();
            ASSERT_EQ(sets.size(), 1U);
            EXPECT_FALSE(sets[0].Totals.NoData);
            ExpectToCostAtMost(sets[0].Totals, intactHours.Totals, field.Figure(intactDay));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, TornDays, testing::ValuesIn(kReadings));

// Offsets in a day's record as the recorder hands it out by date.
constexpr int kAnsweredRunTime = 5;
constexpr int kAnsweredHoursOn = 9;
constexpr int kAnsweredCounter = 13;
constexpr int kAnsweredPressure = 29;
constexpr int kAnsweredDowntime = 37;
constexpr int kAnsweredNsVolume = 49;
constexpr int kAnsweredFlags = 53;
constexpr int kAnsweredReportHour = 56;
constexpr int kAnsweredSize = 61;

/// A day's record destroyed on one road or the other, and whether it still tells the day's time without
/// flow.
struct DestroyedDay {
    const char* Name;
    ConnectionCode Link;
    std::map<int, Bytes> Spoiled;
    bool TellsTimeWithoutFlow;
};

Bytes OnesFrom(int at, int size)
{
    return Bytes(static_cast<std::size_t>(size - at), 0xFF);
}

const DestroyedDay kDestroyedDays[] = {
    // A power cut that tore the record leaves all ones from a field to its end.
    {"answer torn from the run time",
     Rtu,
     {{kAnsweredRunTime, OnesFrom(kAnsweredRunTime, kAnsweredSize)}},
     false},
    {"answer torn from the hours on",
     Rtu,
     {{kAnsweredHoursOn, OnesFrom(kAnsweredHoursOn, kAnsweredSize)}},
     false},
    {"answer torn from the counters",
     Rtu,
     {{kAnsweredCounter, OnesFrom(kAnsweredCounter, kAnsweredSize)}},
     false},
    {"answer torn from the pressure",
     Rtu,
     {{kAnsweredPressure, OnesFrom(kAnsweredPressure, kAnsweredSize)}},
     false},
    {"answer torn from the НС0 time",
     Rtu,
     {{kAnsweredDowntime, OnesFrom(kAnsweredDowntime, kAnsweredSize)}},
     false},
    {"answer torn from the flags", Rtu, {{kAnsweredFlags, OnesFrom(kAnsweredFlags, kAnsweredSize)}}, false},
    {"answer torn from the reporting hour",
     Rtu,
     {{kAnsweredReportHour, OnesFrom(kAnsweredReportHour, kAnsweredSize)}},
     false},
    // Fields that no meter gives, while the reporting hour and the time without flow hold.
    {"answer with the times and volumes of abnormal situations of all ones",
     Rtu,
     {{kAnsweredDowntime, OnesFrom(kAnsweredDowntime, kAnsweredNsVolume)}},
     true},
    {"answer with a volume of the day of all ones", Rtu, {{kAnsweredCounter + 8, Bytes(4, 0xFF)}}, true},
    {"record torn from the pressure", Fl2Card, {{kPressure, Bytes(26, 0xFF)}}, true},
    {"record with an НС1 time of all ones", Fl2Card, {{kNs1Time, Bytes(2, 0xFF)}}, true},
};

void PrintTo(const DestroyedDay& day, std::ostream* out)
{
    *out << day.Name;
}

class DestroyedDays : public testing::TestWithParam<DestroyedDay> {};

// A 900's record of 12 March that is no record, or whose fields are no readings, is billed from the day's
// hours, on every road: from the ring of an image, and over a link from the hours that the run asks for by
// the date. Nothing is lost but what the record alone told: the time without flow, in which the day's losses
// accrue, where the record lost it. Its daily diagnostics on the image still tell it.
TEST_P(DestroyedDays, OfA900AreBilledFromTheirHoursOnEveryRoad)
{
    const DestroyedDay& destroyed = GetParam();
    sim::Meter meter = sim::SampleMeter(987);
    meter.Event(At(3, 12, 15), At(3, 12, 16), sim::kNoFlow);
    for (sim::ContractChange& change : meter.PP(1).ContractChanges)
        change.To.Losses = 36'000;
    const Bills intact = BillsOf(meter, destroyed.Link);
    const std::int32_t dayLosses = RowOf12March(intact.Month).Vptp;
    ASSERT_GT(dayLosses, 0);
    if (destroyed.Link == Rtu)
        meter.SpoiledDayAnswers = {{kClosed, destroyed.Spoiled}};
    else
        meter.DamagedDays = {{.Closed = kClosed, .Spoiled = destroyed.Spoiled}};
    const Bills damaged = BillsOf(meter, destroyed.Link);

    const Row& day = RowOf12March(damaged.Month);
    Numbers expected = VolumesOf(RowOf12March(intact.Month));
    Numbers totals = TotalsOf(intact.Month.Totals);
    std::int64_t losses = intact.Month.Totals.VptpItog;
    if (!destroyed.TellsTimeWithoutFlow) {
        expected[5] = kNotAvailable;
        expected[6] -= dayLosses;
        totals[2] -= dayLosses;
        losses -= dayLosses;
    }
    EXPECT_FALSE(day.NoData);
    EXPECT_EQ(std::llround(day.TimeOn * 3600), std::llround(RowOf12March(intact.Month).TimeOn * 3600));
    EXPECT_EQ(VolumesOf(day), expected);
    EXPECT_EQ(TotalsOf(damaged.Month.Totals), totals);
    EXPECT_EQ(damaged.Month.Totals.VptpItog, losses);

    // The day's hourly report alike.
    Numbers dayTotals = TotalsOf(intact.Day.Totals);
    std::int64_t dayLossesBilled = intact.Day.Totals.VptpItog;
    if (!destroyed.TellsTimeWithoutFlow) {
        dayTotals[2] -= dayLosses;
        dayLossesBilled = kNotAvailable;
    }
    EXPECT_EQ(damaged.Day.Rows.size(), 24U);
    EXPECT_EQ(Each(damaged.Day, &Row::Qnorm), Each(intact.Day, &Row::Qnorm));
    EXPECT_EQ(TotalsOf(damaged.Day.Totals), dayTotals);
    EXPECT_EQ(damaged.Day.Totals.VptpItog, dayLossesBilled);
}

INSTANTIATE_TEST_SUITE_P(, DestroyedDays, testing::ValuesIn(kDestroyedDays));

// A 400 recorder answers with a day of the same layout, of which its bill reads the НС1 time and the volume
// of НС2 beside the readings.
constexpr int kAnsweredNs1Time = 39;
constexpr int kAnsweredNs2Volume = 45;
constexpr int kNoFieldLost = -1;

/// A 400's answer for 12 March, and the one place of `VolumesOf` whose field alone it destroyed.
struct DestroyedAnswer400 {
    const char* Name;
    std::map<int, Bytes> Spoiled;
    int LostField;
};

const DestroyedAnswer400 kDestroyedAnswers400[] = {
    {"torn from the run time", {{kAnsweredRunTime, OnesFrom(kAnsweredRunTime, kAnsweredSize)}}, kNoFieldLost},
    {"torn from the hours on", {{kAnsweredHoursOn, OnesFrom(kAnsweredHoursOn, kAnsweredSize)}}, kNoFieldLost},
    {"torn from the counters", {{kAnsweredCounter, OnesFrom(kAnsweredCounter, kAnsweredSize)}}, kNoFieldLost},
    {"torn from the pressure",
     {{kAnsweredPressure, OnesFrom(kAnsweredPressure, kAnsweredSize)}},
     kNoFieldLost},
    {"torn from the reporting hour",
     {{kAnsweredReportHour, OnesFrom(kAnsweredReportHour, kAnsweredSize)}},
     kNoFieldLost},
    {"with a volume of the day of all ones", {{kAnsweredCounter + 8, Bytes(4, 0xFF)}}, kNoFieldLost},
    {"with an НС1 time of all ones", {{kAnsweredNs1Time, Bytes(2, 0xFF)}}, 2},
    {"with a volume of НС2 of all ones", {{kAnsweredNs2Volume, Bytes(4, 0xFF)}}, 3},
};

void PrintTo(const DestroyedAnswer400& answer, std::ostream* out)
{
    *out << answer.Name;
}

class DestroyedAnswers400 : public testing::TestWithParam<DestroyedAnswer400> {};

// A 400's day asked for by its date whose record is none is billed from the day's hours, which the run then
// asks for by date, as its image bills every day from its hours; a field that alone is no reading costs its
// own figure, and adds to no total.
TEST_P(DestroyedAnswers400, AreBilledFromTheirHoursOrLoseTheFieldAlone)
{
    const DestroyedAnswer400& destroyed = GetParam();
    sim::Meter meter = sim::SampleMeter(470);
    meter.Event(At(3, 12, 14), At(3, 12, 16), sim::kSensorFailure);
    meter.Event(At(3, 12, 18), At(3, 12, 19), sim::kFlowBelowMin);
    const auto billsOf = [](const sim::Meter& of) {
        ReportRun daily(of, Rtu);
        ReportRun hourly(of, Rtu);
        const std::vector<ReportSet> days = hourly.Over(At(3, 12), At(3, 13)).Hourly();
        const auto day = std::ranges::find(days, sim::Time(At(3, 12, 10)),
                                           [](const ReportSet& set) { return set.Totals.StartDateTime; });
        EXPECT_NE(day, days.end());
        return Bills{daily.Over(At(3, 1), At(3, 31)).Daily(), day != days.end() ? *day : ReportSet{}};
    };
    const Bills intactBills = billsOf(meter);
    meter.SpoiledDayAnswers = {{kClosed, destroyed.Spoiled}};
    const Bills damagedBills = billsOf(meter);
    const ReportSet& intact = intactBills.Month;
    const ReportSet& damaged = damagedBills.Month;

    const Row& intactDay = RowOf12March(intact);
    ASSERT_GT(intactDay.Vns1, 0);
    ASSERT_GT(intactDay.Vns2, 0);
    Numbers expected = VolumesOf(intactDay);
    Numbers totals = TotalsOf(intact.Totals);
    // The hourly report's day closes with the day's record, as the daily report's row of it, but shows no
    // losses.
    const auto asHourly = [](Numbers volumes) {
        volumes[5] = kNotAvailable;
        return volumes;
    };
    Numbers hourlyTotals = VolumesOf(intactBills.Day.Totals);
    ASSERT_EQ(hourlyTotals, asHourly(expected));
    if (destroyed.LostField != kNoFieldLost) {
        const std::int64_t figure = expected[destroyed.LostField];
        expected[destroyed.LostField] = expected[4] = kNotAvailable;
        expected[6] -= figure;
        totals[1] -= figure;
        totals[2] -= figure;
        hourlyTotals = asHourly(expected);
    }
    const Row& day = RowOf12March(damaged);
    EXPECT_FALSE(day.NoData);
    EXPECT_EQ(std::llround(day.TimeOn * 3600), std::llround(intactDay.TimeOn * 3600));
    EXPECT_EQ(VolumesOf(day), expected);
    EXPECT_EQ(TotalsOf(damaged.Totals), totals);
    EXPECT_EQ(VolumesOf(damagedBills.Day.Totals), hourlyTotals);
    EXPECT_EQ(TotalsOf(damagedBills.Day.Totals)[3], TotalsOf(intactBills.Day.Totals)[3]);
    // Its rows are then cut from the hours as an image's are, which truncate the volume of a time without
    // power where the answered hours round it.
    EXPECT_EQ(damagedBills.Day.Rows.size(), intactBills.Day.Rows.size());
}

INSTANTIATE_TEST_SUITE_P(, DestroyedAnswers400, testing::ValuesIn(kDestroyedAnswers400));

// An 800's day asked for by its date whose record books an НС1 time that no day holds, while the hours that
// came of it miss those of an outage, keeps its record: its hourly report judges that record's fields as its
// daily report does, and bills the time as not available, as no volume.
TEST(SpoiledDays, ReachTheHourlyReportOverALinkJudgedAsTheDailyReportJudgesThem)
{
    sim::Meter meter(860);
    meter.Start = At(3, 10, 10);
    meter.End = At(3, 15, 10);
    meter.Outage(At(3, 12, 14), sim::At(2024, 3, 12, 15, 30));
    meter.SpoiledDayAnswers = {{kClosed, {{kAnsweredNs1Time, Bytes(2, 0xFF)}}}};
    const Bills bills = BillsOf(meter, Rtu);
    const Row& day = RowOf12March(bills.Month);
    ASSERT_EQ(day.Tns1, kNotAvailable);
    EXPECT_EQ(bills.Day.Totals.Tns1Itog, kNotAvailable);
    EXPECT_EQ(bills.Day.Totals.Vns1Itog, kNotAvailable);
    EXPECT_EQ(bills.Day.Totals.Vns0Itog, day.Vns0);
    EXPECT_EQ(bills.Day.Totals.VitogItog, day.Vitog - day.Vptp);
}

// A mean far beyond the range of its sensor is no measurement, and a Vнс of all ones is the recorder's mark
// of one that it could not tell: the row shows them as not available, and their totals leave them out.
TEST(SpoiledDays, ShowAsNotAvailableAMeanThatNoSensorGivesAndTheMarkOfAnUnknownVolume)
{
    sim::Meter meter = sim::SampleMeter(812);
    const Bills intact = BillsOf(meter, RecorderDump);
    double otherDays = 0;
    int counted = 0;
    for (const Row& row : intact.Month.Rows) {
        if (&row != &RowOf12March(intact.Month) && !row.NoData) {
            otherDays += row.Temperature;
            ++counted;
        }
    }

    meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{kKelvin, BytesOf(-5.756601E+31F)}}}};
    Bills damaged = BillsOf(meter, RecorderDump);
    EXPECT_TRUE(std::isnan(RowOf12March(damaged.Month).Temperature));
    EXPECT_NEAR(damaged.Month.Totals.Taverage, otherDays / counted, 1e-3);
    EXPECT_TRUE(std::isnan(damaged.Day.Totals.Taverage));
    EXPECT_EQ(TotalsOf(damaged.Month.Totals), TotalsOf(intact.Month.Totals));

    meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{kNsVolume, Bytes(4, 0xFF)}}}};
    damaged = BillsOf(meter, RecorderDump);
    EXPECT_EQ(RowOf12March(damaged.Month).Vns, kNotAvailable);
    EXPECT_EQ(damaged.Month.Totals.VnsItog, kNotAvailable);
    EXPECT_EQ(damaged.Month.Totals.VnuItog, intact.Month.Totals.VnuItog);
    EXPECT_EQ(damaged.Day.Totals.VnsItog, kNotAvailable);
}

// The first or the last record of the month garbled in its run time, counter, volume and temperature is
// none: the head opens or closes the period with the readings of the day's hours, which its bill takes, for a
// transducer and for a virtual channel's members alike.
TEST_P(DamagedDays, OpenAndCloseThePeriodWithTheReadingsOfTheHoursOfADayWhoseRecordIsNone)
{
    constexpr int kRunTime = 8;
    constexpr int kCounter = 24;
    const Reading& reading = GetParam();
    for (const int channel : {1, 5}) {
        SCOPED_TRACE(channel);
        sim::Meter meter = sim::SampleMeter(reading.Firmware);
        ReportRun intact(meter, reading.Link, channel);
        const ReportSet month = intact.Over(At(3, 1), At(3, 31)).Daily();
        for (const sim::Time closed : {At(3, 2, 10), At(4, 1, 10)}) {
            SCOPED_TRACE(sim::Stamp(closed).Day);
            meter.DamagedDays = {{.Closed = closed,
                                  .Spoiled = {{kRunTime, {0x3D, 0x91, 0xE7, 0x5A}},
                                              {kCounter, {0xC4, 0x0B, 0x7E, 0x93}},
                                              {kDayVolume, {0x12, 0x34, 0x56, 0x78}},
                                              {kKelvin, {0x9A, 0xBC, 0xDE, 0xF0}}}}};
            ReportRun damaged(meter, reading.Link, channel);
            const ReportSet set = damaged.Over(At(3, 1), At(3, 31)).Daily();
            EXPECT_EQ(set.HeadText, month.HeadText);
            EXPECT_EQ(TotalsOf(set.Totals), TotalsOf(month.Totals));
        }
    }
}

// 30 minutes without power at 03:00 under a contract of 1200 m³/h, which became 600 at 05:00: the recorder
// bills 600 m³, and so does the row's НС0, which its hours bill each at its own contract.
TEST(DailyReport800, BillsTheDowntimeOfADayUnderTheContractOfItsHour)
{
    sim::Meter meter(850);
    meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 1200}}, {March(2, 5), {.Flow = 600}}};
    meter.Outage(March(2, 3), March(2, 3, 30));
    for (const ConnectionCode link : {RecorderDump, Rtu}) {
        ReportRun run(meter, link);
        const Row day = run.Daily().Rows.at(0);
        EXPECT_EQ((Numbers{day.Vns, day.Vns0, day.Vns1, day.Vns2}), (Numbers{600, 600, 0, 0}));
    }
}

} // namespace
} // namespace tamiq

namespace tamiq {
namespace {

constexpr int kSum = 5;

/// The totals of a set of channel 5 of the sample meter, and of its members.
Numbers ChannelTotalsOf(const ReportSet& set)
{
    Numbers totals = TotalsOf(set.Totals);
    for (const MemberTotals& member : set.Totals.Members) {
        const Numbers volumes = VolumesOf(member);
        totals.insert(totals.end(), volumes.begin(), volumes.end());
        totals.push_back(member.Tns0Itog);
    }
    return totals;
}

/// March's daily bill at a reporting hour, and 12 March's hourly one at the recorder's.
std::vector<Numbers> ChannelBillsOf(const sim::Meter& meter, std::optional<int> userHour)
{
    ReportRun daily(meter, RecorderDump, kSum);
    ReportRun hourly(meter, RecorderDump, kSum);
    return {ChannelTotalsOf(daily.Over(At(3, 1), At(3, 31)).AtUserHour(userHour).Daily()),
            ChannelTotalsOf(hourly.Over(At(3, 12), At(3, 12)).Hourly().at(0))};
}

// A virtual channel's day whose record is erased, or whose member's record has a volume that no meter gives
// in a day, is billed from the channel's and its members' hours, at every reporting hour.
TEST(DamagedDays800, OfAVirtualChannelAreBilledFromTheirHours)
{
    sim::Meter meter = sim::SampleMeter(812);
    const sim::DayDamage kDamages[] = {
        {kClosed}, {.Closed = kClosed, .Spoiled = {{kDayVolume, BytesOf(std::uint32_t{368'341'332})}}}};
    for (const std::optional<int> hour : {std::optional<int>(), std::optional(0), std::optional(23)}) {
        SCOPED_TRACE(hour.value_or(-1));
        meter.DamagedDays.clear();
        const std::vector<Numbers> intact = ChannelBillsOf(meter, hour);
        for (const sim::DayDamage& damage : kDamages) {
            meter.DamagedDays = {damage};
            const std::vector<Numbers> damaged = ChannelBillsOf(meter, hour);
            EXPECT_EQ(damaged[0], intact[0]);
            EXPECT_EQ(damaged[1], intact[1]);
        }
    }
}

/// Of the totals of channel 5: the channel's Vнс and Vитог and its first member's Vнс and Vитог lack no more
/// than `figure`, while its volume and run time and the other members' totals are the intact ones.
void ExpectChannelToCostAtMost(const Numbers& damaged, const Numbers& intact, std::int64_t figure)
{
    constexpr std::size_t kChannelFigures = 4;
    constexpr std::size_t kMemberFigures = 8;
    const std::size_t billed[] = {1, 2, kChannelFigures + 4, kChannelFigures + 6};
    ASSERT_EQ(damaged.size(), intact.size());
    for (std::size_t at = 0; at < intact.size(); ++at) {
        if (std::ranges::find(billed, at) != std::end(billed)) {
            EXPECT_LE(damaged[at], intact[at]) << at;
            EXPECT_GE(damaged[at], intact[at] - figure) << at;
        } else if (at <= kChannelFigures || at >= kChannelFigures + kMemberFigures) {
            EXPECT_EQ(damaged[at], intact[at]) << at;
        }
    }
}

// A member's field of a daily record that no meter gives costs that member its own figure in the channel's
// totals, and the channel no more; where the ring still holds the day's hours, nothing.
TEST(DamagedDays800, OfAVirtualChannelCostTheirMembersNoMoreThanTheFieldThatTheyLost)
{
    for (const ConnectionCode link : {RecorderDump, Rtu}) {
        SCOPED_TRACE(static_cast<int>(link));
        sim::Meter meter = MeterWithDecemberSituations(812);
        const auto billOf = [&](int channel) {
            ReportRun run(meter, link, channel);
            return run.Over(sim::At(2023, 12, 1), sim::At(2023, 12, 31)).Daily();
        };
        // The hourly report of 10 December, which has no rows, gives the records' figures.
        const auto hoursOf = [&] {
            ReportRun run(meter, link, kSum);
            const std::vector<ReportSet> sets =
                run.Over(kTenthOfDecemberOpens, kTenthOfDecemberOpens).Hourly();
            return sets.size() == 1 ? ChannelTotalsOf(sets[0]) : Numbers{};
        };
        const std::vector<Numbers> intact = ChannelBillsOf(meter, std::nullopt);
        const Row figures = billOf(1).Rows.at(kTenthOfDecember);
        const Numbers december = ChannelTotalsOf(billOf(kSum));
        const Numbers tenth = hoursOf();
        for (const DestroyedField& field : kDestroyedFields) {
            // НС0 is the calendar's, and so every member's.
            if (field.Spoiled.begin()->first < kTransducerEntry)
                continue;
            SCOPED_TRACE(field.Name);
            meter.DamagedDays = {{.Closed = kClosed, .Spoiled = field.Spoiled}};
            EXPECT_EQ(ChannelBillsOf(meter, std::nullopt), intact);

            meter.DamagedDays = {{.Closed = kDecemberClosed, .Spoiled = field.Spoiled}};
            ExpectChannelToCostAtMost(ChannelTotalsOf(billOf(kSum)), december, field.Figure(figures));
            ExpectChannelToCostAtMost(hoursOf(), tenth, field.Figure(figures));
        }
    }
}

// A member's day whose record holds the recorder's mark of a volume of abnormal situations that it could not
// tell adds to its Vитог what is known of that volume, as the member's own report does.
TEST(DamagedDays800, BillAMembersUnknownVolumeOfAbnormalSituationsAsItsOwnReportDoes)
{
    for (const ConnectionCode link : {RecorderDump, Rtu}) {
        SCOPED_TRACE(static_cast<int>(link));
        sim::Meter meter = sim::SampleMeter(812);
        meter.DamagedDays = {{.Closed = kClosed, .Spoiled = {{kNsVolume, Bytes(4, 0xFF)}}}};
        ReportRun own(meter, link, 1);
        const s800ReportItog transducer = own.Over(At(3, 1), At(3, 31)).Daily().Totals;
        ReportRun channel(meter, link, kSum);
        const s800ReportItog totals = channel.Over(At(3, 1), At(3, 31)).Daily().Totals;
        const auto member = std::ranges::find(totals.Members, 1, &MemberTotals::Transducer);
        ASSERT_NE(member, totals.Members.end());
        EXPECT_EQ(transducer.VnsItog, kNotAvailable);
        EXPECT_EQ(member->VnuItog, transducer.VnuItog);
        EXPECT_EQ(member->VitogItog, transducer.VitogItog);
    }
}

/// Days whose records are lost or none, read on a road over a channel: the period of their own and the month.
struct LoneDays {
    const char* Name;
    Reading Road;
    int Channel;
    std::vector<sim::DayDamage> Damages;
    int FirstDay = 12;
    std::map<sim::Time, std::map<int, Bytes>> Answers = {}; ///< as the recorder hands out days by date
};

/// Of every row of `days`: its volumes and its run time.
std::vector<Numbers> RowFiguresOf(std::span<const Row> days)
{
    std::vector<Numbers> figures;
    for (const Row& day : days) {
        figures.push_back(VolumesOf(day));
        figures.back().push_back(day.TimeOn);
    }
    return figures;
}

// A period of its own whose days' records were erased or are none, while the ring keeps their hours, bills
// them from the hours as the month bills them, and its totals and its head are those of the intact record;
// on every road and for a virtual channel alike.
TEST(LoneDays, OfAPeriodOfTheirOwnAreBilledFromTheirHoursAsWithinTheMonth)
{
    const auto spoiled = [](std::map<int, Bytes> spoiling) {
        return std::vector<sim::DayDamage>{{.Closed = kClosed, .Spoiled = std::move(spoiling)}};
    };
    const Reading image812 = kReadings[0];
    const Reading rtu812 = kReadings[1];
    const Reading card987 = kReadings[2];
    const Reading rtu987{"rtu_987", 987, Rtu};
    const Reading rtu470{"rtu_470", 470, Rtu};
    const std::vector<LoneDays> kCases = {
        {"answer with a volume of the day of all ones, rtu 470",
         rtu470,
         1,
         {},
         12,
         {{kClosed, {{kAnsweredCounter + 8, Bytes(4, 0xFF)}}}}},
        {"erased, image 812", image812, 1, {{kClosed}}},
        {"erased, rtu 812", rtu812, 1, {{kClosed}}},
        {"erased, card 987", card987, 1, {{kClosed}}},
        {"answer with a volume of the day of all ones, rtu 987",
         rtu987,
         1,
         {},
         12,
         {{kClosed, {{kAnsweredCounter + 8, Bytes(4, 0xFF)}}}}},
        {"two answers of abnormal situations of all ones, rtu 987",
         rtu987,
         1,
         {},
         11,
         {{At(3, 12, 10), {{kAnsweredDowntime, OnesFrom(kAnsweredDowntime, kAnsweredNsVolume)}}},
          {kClosed, {{kAnsweredDowntime, OnesFrom(kAnsweredDowntime, kAnsweredNsVolume)}}}}},
        {"two erased, image 812", image812, 1, {{At(3, 12, 10)}, {kClosed}}, 11},
        {"two erased, rtu 812", rtu812, 1, {{At(3, 12, 10)}, {kClosed}}, 11},
        {"Qсу of 368,499,063 m³, image 812", image812, 1,
         spoiled({{kDayVolume, BytesOf(std::uint32_t{368'499'063})}})},
        {"Qсу of 368,499,063 m³, rtu 812", rtu812, 1,
         spoiled({{kDayVolume, BytesOf(std::uint32_t{368'499'063})}})},
        {"Qсу of 368,499,063 m³, card 987", card987, 1,
         spoiled({{kDayVolume, BytesOf(std::uint32_t{368'499'063})}})},
        {"run time below 0, image 812", image812, 1, spoiled({{kHoursOn, BytesOf(-1.5F)}})},
        {"random Vнс, rtu 812", rtu812, 1, spoiled({{kNsVolume, {0x40, 0x6A, 0x11, 0x50}}})},
        {"НС0 time of all ones, image 812", image812, 1, spoiled({{kDowntime, Bytes(2, 0xFF)}})},
        {"channel, erased, image 812", image812, kSum, {{kClosed}}},
        {"channel, erased, rtu 812", rtu812, kSum, {{kClosed}}},
        {"channel, member's Qсу of 368,341,332 m³, image 812", image812, kSum,
         spoiled({{kDayVolume, BytesOf(std::uint32_t{368'341'332})}})},
    };
    for (const LoneDays& lone : kCases) {
        SCOPED_TRACE(lone.Name);
        const Reading& road = lone.Road;
        sim::Meter meter = sim::SampleMeter(road.Firmware);
        const auto daysOf = [&] {
            ReportRun run(meter, road.Link, lone.Channel);
            run.Over(At(3, lone.FirstDay), At(3, 12));
            EXPECT_TRUE(BuildDaysReport(run.Context, run.Report)) << run.Log().toStdString();
            return run.Report.Sets.empty() ? ReportSet{} : run.Report.Sets[0];
        };
        const ReportSet intact = daysOf();
        meter.DamagedDays = lone.Damages;
        meter.SpoiledDayAnswers = lone.Answers;
        ReportRun monthly(meter, road.Link, lone.Channel);
        const ReportSet month = monthly.Over(At(3, 1), At(3, 31)).Daily();
        const ReportSet days = daysOf();

        ASSERT_EQ(days.Rows.size(), intact.Rows.size());
        EXPECT_EQ(RowFiguresOf(days.Rows),
                  RowFiguresOf(std::span(month.Rows).subspan(lone.FirstDay - 1, days.Rows.size())));
        EXPECT_EQ(ChannelTotalsOf(days), ChannelTotalsOf(intact));
        EXPECT_EQ(days.HeadText, intact.HeadText);
    }
}

// Only a period that the ring kept no record of, neither of its day nor of its hours, has no daily data.
TEST(LoneDays, OfAPeriodWithoutAnyRecordHaveNoDailyData)
{
    const Reading kRoads[] = {kReadings[0], kReadings[1], kReadings[2], {"rtu_987", 987, Rtu}};
    for (const Reading& road : kRoads) {
        SCOPED_TRACE(road.Name);
        MeterRun run(TroubledMeter(road.Firmware), road.Link);
        run.Options.AutoSaveArchFiles = false;
        run.Options.PeriodChoice = PeriodKind::Period;
        run.Options.PeriodFrom = March(3);
        run.Options.PeriodTo = March(3);
        Report report;
        EXPECT_FALSE(BuildDaysReport(run.Context, report));
        EXPECT_TRUE(report.Sets.empty());
    }
}

} // namespace
} // namespace tamiq
