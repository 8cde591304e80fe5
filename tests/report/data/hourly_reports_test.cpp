#include "report/data/builders/check_codes.h"
#include "report/data/builders/hourly_rows.h"
#include "report/data/builders/pin.h"
#include "report/data/report_run.h"

#include <numeric>

namespace tamiq {
namespace {

using namespace std::chrono_literals;
using namespace test;
using enum ConnectionCode;
using testing::ElementsAre;

struct Variant {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
    std::optional<int> UserHour;
    int FailedSensorVolume; ///< of 7 minutes: 17.5 cut or rounded, or 14 at the 400 family's warm flow
    Numbers TroubledDay;
};

const Variant kVariants[] = {
    {"pages", 850, RecorderDump, {}, 17, {2301, 55, 18, 50, 123, 10, 2434}},
    {"user_hour", 850, RecorderDump, 10, 18, {2301, 55, 18, 50, 123, -1, 2424}},
    {"requests", 860, TcpDirect, {}, 17, {2301, 55, 18, 50, 123, 10, 2434}},
    {"pages_400", 450, RecorderDump, {}, 14, {2301, 55, 14, 50, 119, -1, 2420}},
    {"requests_400", 470, Rtu, {}, 14, {2301, 55, 18, 50, 123, -1, 2424}},
};

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.Name;
}

class HourlyReport : public testing::TestWithParam<Variant> {};

TEST_P(HourlyReport, BillsByItsOwnRules)
{
    const Variant& variant = GetParam();
    const bool old = variant.Firmware < 500;
    ReportRun run(TroubledMeter(variant.Firmware), variant.Link);
    const std::vector<ReportSet> sets = run.AtUserHour(variant.UserHour).Hourly();
    ASSERT_EQ(sets.size(), 4U);
    EXPECT_THAT(Each(sets[0], &Row::Vitog), testing::AllOf(testing::SizeIs(24), testing::Each(100)));
    EXPECT_THAT(Each(sets[3], &Row::TimeOn), testing::AllOf(testing::SizeIs(24), testing::Each(1)));

    const std::vector<Row>& rows = sets[1].Rows;
    ASSERT_EQ(rows.size(), 24U);
    const int failed = variant.FailedSensorVolume;
    EXPECT_EQ(VolumesOf(rows[2]), (Numbers{63, 55, 0, 0, 55, -1, 118}));
    EXPECT_EQ(VolumesOf(rows[4]), (Numbers{88, 0, failed, 0, failed, -1, 88 + failed}));
    EXPECT_EQ(VolumesOf(rows[6]), (Numbers{50, 0, 0, 50, 50, -1, 100}));
    EXPECT_EQ((Numbers{rows[2].RowNumber, rows[2].Tns0, rows[2].Tns, rows[4].Tns1}),
              (Numbers{3, 1320, 1320, 420}));
    EXPECT_EQ(rows[2].ReportDateText, "02.03.24 13:00");
    EXPECT_EQ(rows[2].HC, old ? "0    " : "0   ");
    EXPECT_EQ(rows[2].CRC, ComputeRowCheckCode(rows[2]));

    const s800ReportItog& totals = sets[1].Totals;
    EXPECT_EQ(VolumesOf(totals), variant.TroubledDay);
    EXPECT_EQ((Numbers{totals.Tns0Itog, totals.Tns1Itog, totals.TnsItog}), (Numbers{22, 7, 29}));
    EXPECT_NEAR(totals.TimeOnItog, 24 - 22 / 60.0, 1e-5);
    EXPECT_EQ(
        totals.PinDigits,
        PinDigitsOf(
            old ? ComputePinNumberExt400(2301, 7101, 3550, 71, 23, 7, run.Answer.Common400.ConstantsPassword)
                : ComputePinNumberHours(run.Answer, 1150, 2301, variant.TroubledDay.back(), 71)));
    EXPECT_EQ(sets[1].NoteText.at(0).trimmed(), "Нештатные ситуации ПП № 1001");

    // A day that the recorder stood through without records, between two of them, measured nothing: each of
    // its hours is one without a record at the readings before it, billed as downtime, in every family, and
    // its head opens and closes at those readings.
    const ReportSet& dark = sets[2];
    EXPECT_EQ(dark.TitleText[0], "Суточный отчет (03.03.24 10:00 - 04.03.24 10:00)");
    EXPECT_FALSE(dark.Totals.NoData);
    EXPECT_THAT(Each(dark, &Row::TimeOn), testing::AllOf(testing::SizeIs(24), testing::Each(0)));
    EXPECT_THAT(Each(dark, &Row::Vnorm), testing::Each(7101));
    EXPECT_THAT(Each(dark, &Row::Vns0), testing::Each(150));
    EXPECT_EQ(VolumesOf(dark.Totals), (Numbers{0, 3600, 0, 0, 3600, -1, 3600}));
    EXPECT_EQ((Numbers{dark.Totals.VrabItog, dark.Totals.Tns0Itog}), (Numbers{0, 1440}));
    EXPECT_EQ(dark.Totals.ItogCRC, ComputeTotalsCheckCode(dark.Totals));
    const QString head = dark.HeadText.join('\n');
    EXPECT_TRUE(head.contains("начала отчетного периода: Vсу=7101 м3; Vру=3550 м3") &&
                head.contains("конца отчетного периода: Vсу=7101 м3; Vру=3550 м3"))
        << head.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, HourlyReport, testing::ValuesIn(kVariants));

struct MidDay {
    ReportCase Case;
    std::size_t Hours;
    Numbers OpenDay;
};

void PrintTo(const MidDay& variant, std::ostream* out)
{
    *out << variant.Case.Name;
}

// The day that the recorder had not closed runs from 10:00 to 15:00, with 1.5 h without power at 150 m³/h:
// the hour that ends at 13:00 has no record, and a row of its own. Without a record of its own, the day is
// cut from its hours up to the recorder's clock; the requests give none, and bill it as a day without them.
const MidDay kMidDays[] = {
    {{"pages", 850, RecorderDump, {}}, 5, {350, 225, 0, 0, 225, 0, 575, 90}},
    {{"user_hour", 850, RecorderDump, 10}, 5, {350, 225, 0, 0, 225, -1, 575, 90}},
    {{"requests", 860, TcpDirect, {}}, 0, {-1, 750, -1, -1, 750, -1, 750, 300}},
    {{"pages_400", 450, RecorderDump, {}}, 5, {350, 225, 0, 0, 225, -1, 575, 90}},
    {{"requests_400", 470, Rtu, {}}, 0, {-1, 750, -1, -1, 750, -1, 750, 300}},
};

class HourlyReportReadMidDay : public testing::TestWithParam<MidDay> {};

TEST_P(HourlyReportReadMidDay, BillsNoHourAfterTheRecordersClock)
{
    const MidDay& variant = GetParam();
    ReportRun run(ReadMidDay(variant.Case.Firmware), variant.Case.Link);
    const std::vector<ReportSet> sets =
        run.Over(March(1), March(10)).AtUserHour(variant.Case.UserHour).Hourly();
    ASSERT_EQ(sets.size(), 4U);
    const s800ReportItog& open = sets[3].Totals;
    EXPECT_EQ(open.StartDateTime, March(4, 10));
    EXPECT_EQ(sets[3].Rows.size(), variant.Hours);
    Numbers volumes = VolumesOf(open);
    volumes.push_back(open.Tns0Itog);
    EXPECT_EQ(volumes, variant.OpenDay);
    // However many of its hours were kept, a day that had not ended is no finished period.
    EXPECT_THAT(sets[2].HeadText.filter("Отчетный период завершен"), testing::SizeIs(1));
    EXPECT_THAT(sets[3].HeadText.filter("Отчетный период завершен"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, HourlyReportReadMidDay, testing::ValuesIn(kMidDays));

TEST(HourlyReports, KeepAllHoursOfTheDayInWhichTheRunTimeWraps)
{
    for (const int firmware : {850, 860, 450, 470}) {
        SCOPED_TRACE(firmware);
        sim::Meter meter(firmware);
        meter.StartRunTime = 65'500h + 17min;
        const ReportSet set = ReportRun(meter, Rtu).Over(March(2), March(2)).Hourly().at(0);
        EXPECT_THAT(Each(set, &Row::TimeOn), testing::AllOf(testing::SizeIs(24), testing::Each(1)));
        EXPECT_EQ(set.Totals.VitogItog, 2400);
    }
}

// A steam meter's mass counter (100 kg/h) wraps at its density of 0.75 times 10,000,000: from 7,499,950 kg at
// 2 March 10:00 it passes 0 half an hour later, and the hour of 11:00 gains its 100 kg as every other does.
TEST(HourlyReports, TakeASteamMetersMassAcrossItsOwnWrap)
{
    sim::Meter meter(875);
    sim::Transducer& pp = meter.PP(1);
    pp.Gas = {.Medium = 9, .Density = 0.75F};
    pp.VolumeWrap = 7'500'000;
    pp.StartVolume = 7'500'000 - 2400 - 50;
    for (const ConnectionCode link : {Fl2Recorder, Rtu}) {
        for (const std::optional<int> hour : {std::optional<int>(), std::optional(10), std::optional(0)}) {
            SCOPED_TRACE(static_cast<int>(link) * 100 + hour.value_or(-1));
            ReportRun run(meter, link);
            const ReportSet set = run.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0);
            EXPECT_THAT(Each(set, &Row::Qnorm), testing::AllOf(testing::SizeIs(24), testing::Each(100)));
            EXPECT_EQ(set.Totals.VnuItog, 2400);
            EXPECT_EQ(ReportRun(meter, link).Over(March(2), March(2)).AtUserHour(hour).Daily().Totals.VnuItog,
                      2400);
        }
    }
    // Over its first 20 hours a meter's own hours tell no flow yet, and half a range bounds a step: the hour
    // of 11:00 is no row of 2,500,100 kg. The recorder's first hour has no reading before it.
    meter.Start = March(2);
    meter.End = March(2, 20);
    pp.StartVolume = 7'500'000 - 1050;
    for (const ConnectionCode link : {Fl2Recorder, Rtu}) {
        SCOPED_TRACE(static_cast<int>(link));
        const ReportSet set = ReportRun(meter, link).Over(March(2), March(2)).AtUserHour(0).Hourly().at(0);
        EXPECT_THAT(Each(set, &Row::Qnorm),
                    testing::AllOf(testing::SizeIs(20), testing::Each(testing::Le(100)),
                                   testing::Contains(100).Times(19)));
    }
}

TEST(HourlyReport800, FollowsADayOverTheRingsEndAndSkipsTheHoursThatItLost)
{
    // 101 days are 2424 hours, so that the ring has lost 24 of them; 5 more are those of an unfinished day.
    sim::Meter meter(750);
    meter.Lasting(std::chrono::days(101) + 5h);
    meter.HourRing = sim::RingPosition{.Lap = 3, .Position = 2370};
    const std::vector<ReportSet> sets = ReportRun(meter).Over(March(1), March(3)).Hourly();

    EXPECT_TRUE(sets.at(0).Rows.empty());
    EXPECT_EQ(sets[0].Totals.VitogItog, 2400);
    const Row& oldest = sets.at(1).Rows.at(0);
    EXPECT_EQ((Numbers{oldest.RowNumber, oldest.Qnorm, oldest.Tns0}), (Numbers{6, 0, 0}));
    EXPECT_EQ(oldest.TimeOn, -1);
    EXPECT_THAT(Each(sets.at(2), &Row::Qnorm), testing::AllOf(testing::SizeIs(24), testing::Each(100)));
    EXPECT_EQ(sets[2].Rows.back().ReportDateText, "04.03.24 10:00");

    // Cut at a user's hour, the day bills the hours that the ring lost before its oldest record of 16:00,
    // and that record's own, as without power: they have rows, which hold what the day bills.
    const ReportSet cut = ReportRun(meter).Over(March(2), March(2)).AtUserHour(0).Hourly().at(0);
    ASSERT_EQ(cut.Rows.size(), 24U);
    EXPECT_EQ(cut.Rows[0].ReportDateText, "02.03.24 01:00");
    EXPECT_EQ(cut.Rows[15].ReportDateText, "02.03.24 16:00");
    std::vector<int> down(24, 0);
    std::fill_n(down.begin(), 16, kSecondsPerHour);
    EXPECT_EQ(Each(cut, &Row::Tns0), down);
    const std::vector<int> volumes = Each(cut, &Row::Vns0);
    EXPECT_EQ(std::accumulate(volumes.begin(), volumes.end(), 0), cut.Totals.Vns0Itog);
    EXPECT_GT(cut.Totals.Vns0Itog, 0);
}

TEST(HourlyReport800, NeverAddsTheMarkOfAValueThatIsNotAvailable)
{
    ReportRun run(TroubledMeter(850));
    run.Over(March(2), March(2)).Hourly();
    run.Answer.Common800.ConstantsRings[0] = {.Lap = 1, .Position = 0};
    run.Answer.pHour800Arch[57].Stamp.Month = 13;

    const ReportSet set = PrepareHours800Report(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_EQ(VolumesOf(set.Rows.at(2)), (Numbers{63, -1, 0, 0, -1, -1, 63}));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{2301, -1, -1, 50, 123, 10, 2434}));
    EXPECT_EQ(set.Rows.at(9).RowNumber, 11); // 20:00 has no time, so no row

    run.Over(sim::At(2024, 2, 29), March(1)).AtUserHour(10);
    const Row oldest = PrepareHours800ReportUserHour(JudgeReport(run.Source())).Sets.at(0).Rows.at(0);
    // Its hour is billed as without power, at a contract flow that is not available.
    EXPECT_EQ(VolumesOf(oldest), (Numbers{-1, -1, 0, 0, -1, -1, 0}));
}

TEST(HourlyReport800, ChargesHourlyLossesForTheTimeWithoutFlow)
{
    sim::Meter meter(985); // only its later builds do
    meter.PP(1).Contract.Losses = 36'000;
    meter.Event(March(2, 12), March(2, 13, 30), sim::kNoFlow);
    for (const ConnectionCode link : {Fl2Recorder, Rtu}) {
        const s800ReportItog totals = ReportRun(meter, link).Over(March(2), March(2)).Hourly().at(0).Totals;
        EXPECT_EQ(VolumesOf(totals), (Numbers{2250, 0, 0, 0, 0, 540, 2790}));
        EXPECT_EQ(totals.NoFlowTime, 5400);
        // The ring's oldest day has no counter of the time without flow before it, so that neither that time
        // nor the losses are known; by request the day before comes too. As the day's row of the daily
        // report tells them.
        const s800ReportItog oldest = ReportRun(meter, link).Over(March(1), March(1)).Hourly().at(0).Totals;
        const Row day = ReportRun(meter, link).Over(March(1), March(1)).Daily().Rows.at(0);
        EXPECT_EQ(oldest.VptpItog, link == Rtu ? 0 : kNotAvailable);
        EXPECT_EQ(std::pair(oldest.VptpItog, oldest.NoFlowTime), std::pair(day.Vptp, day.NoFlowTime));
    }
}

// Only a multi-ray transducer keeps hourly losses; another keeps whole m³ a day, as its daily report shows.
TEST(HourlyReport800, ChargesTheDailyLossesOfATransducerOfAnotherType)
{
    sim::Meter meter(990);
    meter.PP(1).Type = 20;
    meter.PP(1).Contract.Losses = 12;
    meter.Event(March(2, 12), March(2, 13, 30), sim::kNoFlow);
    for (const ConnectionCode link : {Fl2Recorder, Rtu}) {
        SCOPED_TRACE(static_cast<int>(link));
        ReportRun run(meter, link);
        const s800ReportItog totals = run.Over(March(2), March(2)).Hourly().at(0).Totals;
        EXPECT_EQ(VolumesOf(totals), (Numbers{2250, 0, 0, 0, 0, 12, 2262}));
        EXPECT_EQ(totals.NoFlowTime, 86'400);
        EXPECT_FALSE(run.Report.CountsNoFlowTime);
        EXPECT_EQ(ReportRun(meter, link).Over(March(2), March(2)).Daily().Rows.at(0).Vptp, 12);
    }
}

// Each hour is billed at the contract in force when it began, and a day as its hours are, whatever the
// reporting hour. On 2 March the contract goes from 150 to 600 m³/h at 13:00, between 22 minutes without
// power and 7 of a failed sensor.
TEST(HourlyReport800, BillsEachHourAtTheContractInForceInIt)
{
    struct Case {
        std::optional<int> Hour;
        sim::Time Day;
        Numbers Bill; ///< НС0 of the rows and of the day, НС1 likewise, and all НС of the day
    };
    const Case cases[] = {
        {std::nullopt, March(2), {55, 55, 70, 70, 175}},
        {10, March(2), {55, 55, 70, 70, 175}},
        {0, March(2), {55, 55, 70, 70, 175}},
        {13, March(1), {55, 55, 0, 0, 55}}, // a day that ends as the contract changes
    };
    for (const auto& [firmware, link] : {std::pair(850, RecorderDump), std::pair(860, TcpDirect)}) {
        sim::Meter meter = TroubledMeter(firmware);
        RaiseContractAt(meter, March(2, 13));
        for (const auto& [hour, day, bill] : cases) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(link) << " at " << hour.value_or(-1));
            ReportRun run(meter, link);
            const ReportSet set = run.Over(day, day).AtUserHour(hour).Hourly().at(0);
            const auto sum = [&](std::int32_t Row::*field) {
                const std::vector<std::int32_t> values = Each(set, field);
                return std::accumulate(values.begin(), values.end(), std::int64_t{0});
            };
            const s800ReportItog& totals = set.Totals;
            EXPECT_EQ(
                (Numbers{sum(&Row::Vns0), totals.Vns0Itog, sum(&Row::Vns1), totals.Vns1Itog, totals.VnsItog}),
                bill);
        }
    }
}

// A record that tells no temperature bills НС1 at the larger of the two contract flows: the 7 minutes of a
// failed sensor in the hour closed on 2 March at 15:00 are 17.5 m³ at 150 m³/h, cut from the pages and
// rounded from the requests, where the warm flow of 120 m³/h gives 14.
TEST(HourlyReport400, BillsAnHourWithoutATemperatureAtTheLargerFlow)
{
    for (const auto& [firmware, link, volume] :
         {std::tuple(450, RecorderDump, 17), std::tuple(470, Rtu, 18)}) {
        for (const float celsius :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
            SCOPED_TRACE(testing::Message() << firmware << " at " << celsius);
            sim::Meter meter = TroubledMeter(firmware);
            meter.PP(1).FaultyMeans = {{March(2, 15), {200, celsius}}};
            const Row row = ReportRun(meter, link).Hourly().at(1).Rows.at(4);
            EXPECT_EQ((Numbers{row.Tns1, row.Vns1}), (Numbers{420, volume}));
        }
    }
}

TEST(HourlyReport400, CutsDowntimeFromWholeSecondsNotFromTheStoredFloat)
{
    ReportRun run(sim::Meter(470), Rtu);
    run.Over(March(2), March(2)).Hourly();
    for (int minutes = 2; minutes < 60; minutes += 2) {
        run.Answer.DailyAvgRecords61[0].Ton = static_cast<float>(24 - minutes / 60.0);
        EXPECT_EQ(PrepareHours400ExtReport(JudgeReport(run.Source())).Sets.at(0).Totals.Vns0Itog,
                  minutes / 2 * 5)
            << minutes;
    }
}

TEST(HourlyReport400, TakesTheCommonBlocksHourWhenNoDayAnswers)
{
    sim::Meter meter(470);
    meter.ReportHour = 7;
    meter.Clock = March(21);
    // A report of that day alone bills nothing, and the run fails; its day starts at that hour all the same.
    ReportRun run(meter, Rtu);
    EXPECT_FALSE(BuildHoursReport(run.Over(March(20), March(20)).Context, run.Report));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoHourlyData);
    EXPECT_EQ(PrepareHours400ExtReport(JudgeReport(run.Source())).Sets.at(0).Totals.StartDateTime,
              March(20, 7));
}

TEST(HourlyReport400, TurnsToThePagesWhenTheRequestsMixUpMinutesAndSeconds)
{
    /// Counts a day's НС1 in seconds.
    struct Confused : sim::Recorder {
        using Recorder::Recorder;

        std::optional<Bytes> Answer(const Bytes& request) override
        {
            std::optional<Bytes> answer = Recorder::Answer(request);
            const Bytes minutes = {22, 0, 7, 0};
            if (const auto found = std::ranges::search(*answer, minutes); request[1] == 70 && !found.empty())
                std::ranges::copy(Bytes{22, 0, 420 % 256, 420 / 256}, found.begin());
            return answer;
        }
    } recorder(TroubledMeter(480));

    ReportRun run(recorder.State(), Rtu);
    Attach(run, recorder, Rtu);
    EXPECT_EQ(VolumesOf(run.Hourly().at(1).Totals), (Numbers{2301, 55, 14, 50, 119, -1, 2420}));
}

// The rest of a closed day goes to the hours that tell nothing by the whole seconds that their rows show:
// two hours of 21 min each take 3 m³ of 6 each, the shares fall short of a whole unit, and the last takes
// what they left.
TEST(RestOfADay, IsSharedByTheWholeSecondsOfRunTimeThatTheRowsShow)
{
    using Shares = std::optional<std::vector<std::int64_t>>;
    EXPECT_EQ(SharedByRunTime(6, std::vector{1260, 1260}), (Shares{{3, 3}}));
    EXPECT_EQ(SharedByRunTime(10, std::vector{1000, 1000, 1000}), (Shares{{3, 3, 4}}));
    EXPECT_EQ(SharedByRunTime(7, std::vector{0, 3600}), (Shares{{0, 7}}));
    EXPECT_EQ(SharedByRunTime(7, std::vector{3600, 0}), (Shares{{7, 0}}));
    EXPECT_EQ(SharedByRunTime(7, std::vector{0, 0}), std::nullopt);
}

} // namespace
} // namespace tamiq
