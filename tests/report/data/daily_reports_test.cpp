#include "report/data/builders/check_codes.h"
#include "report/data/builders/pin.h"
#include "report/data/report_run.h"

#include <numeric>

namespace tamiq {
namespace {

using namespace std::chrono_literals;
using namespace test;
using enum ConnectionCode;
using testing::ElementsAre;
using testing::FloatNear;
using testing::IsNan;

struct Variant {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
    std::optional<int> UserHour;
    Numbers TroubledDay;
    const char* Codes;
    Numbers MissingDay;
    Numbers Totals;
};

// 22 minutes at 150 m³/h are 55 and 7 are 17.5. From its pages the 400 family bills НС1 at its warm flow,
// 120.
// clang-format off
const Variant kVariants[] = {
    {"pages",        850, RecorderDump, {}, {2301, 55, 18, 50, 123, 10, 2434}, "012 ",  {0, 3600, 0, 0, 3600, 10, 3600}, {7101, 0, 0, 50, 3723, 40, 10854}},
    {"small_flash",  750, Fl2Card,      {}, {2301, 55, 18, 50, 123, 10, 2434}, "012 ",  {0, 3600, 0, 0, 3600, 10, 3600}, {7101, 0, 0, 50, 3723, 40, 10854}},
    {"user_hour",    860, Rtu,          10, {2301, 55, 18, 50, 123, 10, 2434}, "012 ",  {0, 3600, 0, 0, 3600, 10, 3610}, {7101, 0, 0, 50, 3723, 40, 10864}},
    {"requests",     860, MbTcpRegisters, {}, {2301, 55, 18, 50, 123, 10, 2434}, "012 ", {0, 3600, 0, 0, 3600, 10, 3600}, {7101, 0, 0, 50, 3723, 40, 10854}},
    {"pages_400",    450, RecorderDump, {}, {2301, 55, 14, 50, 119, -1, 2420}, "012  ", {0, 3600, 0, 0, 3600, 0, 3600},  {7101, 3655, 14, 50, 3719, -1, 10820}},
    {"requests_400", 470, Ascii,        {}, {2301, 55, 18, 50, 123, 0, 2424},  "12  ",  {0, 3600, 0, 0, 3600, 0, 3600},  {7101, 3655, 18, 50, 3723, 0, 10824}},
};
// clang-format on

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.Name;
}

class DailyReport : public testing::TestWithParam<Variant> {};

TEST_P(DailyReport, BillsByItsOwnRules)
{
    const Variant& variant = GetParam();
    ReportRun run(TroubledMeter(variant.Firmware), variant.Link);
    const ReportSet set = run.AtUserHour(variant.UserHour).Daily();
    ASSERT_THAT(Each(set, &Row::RowNumber), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(Each(set, &Row::NoData), ElementsAre(false, false, true, false));
    EXPECT_THAT(Each(set, &Row::NsMark), ElementsAre(false, true, true, false));
    EXPECT_THAT(Each(set, &Row::ReportDate),
                ElementsAre(March(2, 10), March(3, 10), March(4, 10), March(5, 10)));

    const Row& troubled = set.Rows[1];
    EXPECT_EQ(VolumesOf(troubled), variant.TroubledDay);
    EXPECT_EQ(troubled.HC, variant.Codes);
    EXPECT_EQ((Numbers{troubled.Qrab, troubled.Vnorm, troubled.Vrab}), (Numbers{1150, 7101, 3550}));
    EXPECT_EQ((Numbers{troubled.Tns0, troubled.Tns1, troubled.Tns}), (Numbers{22, 7, 29}));
    EXPECT_EQ((Numbers{troubled.StampDay, troubled.StampMonth, troubled.StampYear, troubled.StampHour}),
              (Numbers{3, 3, 24, 10}));
    EXPECT_EQ(troubled.CRC, ComputeRowCheckCode(troubled));
    EXPECT_EQ(VolumesOf(set.Rows[2]), variant.MissingDay);
    EXPECT_EQ(set.Rows[2].CRC, "");

    const s800ReportItog& totals = set.Totals;
    EXPECT_EQ(VolumesOf(totals), variant.Totals);
    EXPECT_EQ(
        (Numbers{totals.Tns0Itog, totals.Tns1Itog, totals.TnsItog, totals.VrabItog, totals.PeriodLength}),
        (Numbers{1462, 7, 1469, 3550, 4}));
    EXPECT_NEAR(totals.Taverage, 20, 1e-3);
    EXPECT_NEAR(totals.Paverage, 200, 1e-3);
    EXPECT_NEAR(totals.TimeOnItog, (72 - 22 / 60.0) / 24, 1e-6);
    EXPECT_NEAR(totals.RuntimeStart, 24, 1e-5);
    EXPECT_EQ(totals.ItogCRC, ComputeTotalsCheckCode(totals));
    EXPECT_EQ(set.TitleText[0], "Отчет за период (01.03.24 10:00 - 05.03.24 10:00)");

    const bool old = variant.Firmware < 500;
    EXPECT_EQ(
        totals.PinDigits,
        PinDigitsOf(
            old ? ComputePinNumberExt400(2400, 9501, 4750, 95, 24, 0, run.Answer.Common400.ConstantsPassword)
                : ComputePinNumber(run.Answer.Common800.ConstantsPassword, 1200, 2400, 95, 9501)));
    EXPECT_EQ(totals.PinLetters.size(), old ? 0 : 2);
    EXPECT_EQ(set.NoteText[0].trimmed(),
              old ? "Нештатные ситуации ПП № 1001" : "Нештатные ситуации ПП 1 № 1001");
    EXPECT_THAT(run.Report.FileName.toStdString(), testing::StartsWith("1001_(Days_Report)_(2024.04.10_12-"));
}

INSTANTIATE_TEST_SUITE_P(, DailyReport, testing::ValuesIn(kVariants));

// The command line gives "day" a last date of its own: such a report reads, bills and is titled as the period
// of those days, from the pages as by requests for dates. One day keeps its date in its title.
TEST(DailyReport800, OfADayStretchedOverSeveralIsOneOfTheirPeriod)
{
    for (const ConnectionCode link : {RecorderDump, Rtu}) {
        SCOPED_TRACE(static_cast<int>(link));
        const ReportSet period = ReportRun(TroubledMeter(987), link).Daily();
        ReportRun stretched(TroubledMeter(987), link);
        stretched.Options.PeriodChoice = PeriodKind::OneDay;
        const ReportSet days = stretched.Daily();
        EXPECT_EQ(days.TitleText[0], "Отчет за период (01.03.24 10:00 - 05.03.24 10:00)");
        EXPECT_EQ(days.Totals.PeriodName, "период");
        EXPECT_EQ(VolumesOf(days.Totals), VolumesOf(period.Totals));
        EXPECT_THAT(Each(days, &Row::NoData), ElementsAre(false, false, true, false));

        ReportRun single(TroubledMeter(987), link);
        single.Over(March(2), March(2)).Options.PeriodChoice = PeriodKind::OneDay;
        const ReportSet day = single.Daily();
        EXPECT_EQ(day.TitleText[0], "Отчет за 2 март 2024 г. (02.03.24 10:00 - 03.03.24 10:00)");
        EXPECT_EQ(day.Totals.PeriodName, "2 март 2024 г.");
        EXPECT_EQ(VolumesOf(day.Rows.at(0)), VolumesOf(period.Rows[1]));
    }
}

struct MidDay {
    ReportCase Case;
    Numbers OpenDay;
    Numbers Totals; ///< billed, and minutes of НС0
};

void PrintTo(const MidDay& variant, std::ostream* out)
{
    *out << variant.Case.Name;
}

// The day that the recorder had not closed runs from 10:00 to 15:00. Cut from the hours it measured 350 m³
// and was 1.5 h without power, at 150 m³/h; where the hours are not read it is 5 h without data.
// clang-format off
const MidDay kMidDays[] = {
    {{"pages",        850, RecorderDump,   {}}, {350, 225, 0, 0, 225, 0, 575},    {7775, 90}},
    {{"link",         850, Rtu,            {}}, {350, 225, 0, 0, 225, 0, 575},    {7775, 90}},
    {{"user_hour",    850, RecorderDump,   10}, {350, 225, 0, 0, 225, 0, 575},    {7775, 90}},
    {{"requests",     860, MbTcpRegisters, {}}, {0, 750, 0, 0, 750, 0, 750},      {7950, 300}},
    {{"pages_400",    450, RecorderDump,   {}}, {350, 225, 0, 0, 225, -1, 575},   {7775, 90}},
    {{"requests_400", 470, Ascii,          {}}, {0, 750, 0, 0, 750, 0, 750},      {7950, 300}},
};
// clang-format on

class DailyReportReadMidDay : public testing::TestWithParam<MidDay> {};

TEST_P(DailyReportReadMidDay, BillsNoHourAfterTheRecordersClock)
{
    const MidDay& variant = GetParam();
    ReportRun run(ReadMidDay(variant.Case.Firmware), variant.Case.Link);
    const ReportSet set = run.Over(March(1), March(10)).AtUserHour(variant.Case.UserHour).Daily();
    ASSERT_EQ(set.Rows.size(), 4U);
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(2400, 2400, 2400, variant.OpenDay[0]));
    EXPECT_EQ(VolumesOf(set.Rows[3]), variant.OpenDay);
    EXPECT_EQ((Numbers{set.Totals.VitogItog, set.Totals.Tns0Itog}), variant.Totals);
    EXPECT_EQ(set.Totals.EndDateTime, March(11, 10));
    EXPECT_THAT(set.HeadText.filter("Отчетный период завершен"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, DailyReportReadMidDay, testing::ValuesIn(kMidDays));

// At 16:00 the day from 3 March 16:00 had not ended when the recorder was read, although its last kept hour
// is dated 4 March.
TEST(DailyReport800, AtTheUserHourCallsAPeriodFinishedOnlyOnceItsLastDayHadEnded)
{
    const auto completion = [](int lastDay) {
        ReportRun run(ReadMidDay(850));
        const ReportSet set = run.Over(March(1), March(lastDay)).AtUserHour(16).Daily();
        return set.HeadText.filter("Отчетный период").join('\n').toStdString();
    };
    EXPECT_THAT(completion(2), testing::StartsWith("Отчетный период завершен"));
    EXPECT_THAT(completion(3), testing::StartsWith("Отчетный период НЕ завершен"));
}

// A clock that was set back, or lost its time, lags behind the records, which show that their hours had come.
TEST(DailyReport800, BillsADayWithoutDataBeforeTheNewestRecordWhateverTheClockSays)
{
    sim::Meter meter = TroubledMeter(850);
    meter.Clock = sim::At(2024, 1, 1);
    EXPECT_THAT(Each(ReportRun(meter).Daily(), &Row::Vns0), ElementsAre(0, 55, 3600, 0));
}

TEST(DailyReport800, BillsAMissingDayAtTheContractOfItsTimeEvenWithoutHeadAndNotes)
{
    sim::Meter meter = TroubledMeter(850);
    meter.PP(1).ContractChanges = {{March(1, 12), {.Flow = 100}}, {March(4, 12), {.Flow = 900}}};
    ReportRun run(meter);
    run.Options.BuildReportHead = run.Options.Build3PagesReport = false;
    const Row missing = run.Daily().Rows.at(2);
    EXPECT_EQ(missing.Vns, 2400);
    EXPECT_EQ(missing.HC, "0");
    EXPECT_EQ(missing.CRC, "");
    EXPECT_FALSE(run.Report.PrintsHead || run.Report.PrintsNotes);

    // Once the ring has gone over the older contract, its flow is lost.
    run.Answer.Common800.ConstantsRings[0].Lap = 1;
    run.Answer.pConstArch32.erase(run.Answer.pConstArch32.begin());
    const ReportSet set = PrepareDays800Report(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_THAT(Each(set, &Row::Vns0), ElementsAre(0, -1, -1, 0));
    EXPECT_EQ(set.Totals.VnsItog, -1);
    EXPECT_EQ(set.Totals.VitogItog, 7101 + 48 + 50);
}

// Each hour is billed at the contract in force when it began, so that an outage bills alike at every
// reporting hour and as the recorder's own day does. On 2 March the contract goes from 150 to 600 m³/h at
// 13:00, between 22 minutes without power and 7 of a failed sensor: they are billed 55 and 70.
TEST(DailyReport800, BillsEachHourAtTheContractInForceInIt)
{
    for (const auto& [firmware, link] : {std::pair(850, RecorderDump), std::pair(860, TcpDirect)}) {
        sim::Meter meter = TroubledMeter(firmware);
        RaiseContractAt(meter, March(2, 13));
        for (const std::optional<int> hour : kReportingHours) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(link) << " at " << hour.value_or(-1));
            ReportRun run(meter, link);
            const ReportSet set = run.AtUserHour(hour).Daily();
            // The recorder's own НС volume of the day, with 50 m³ of НС2.
            EXPECT_EQ((Numbers{set.Rows.at(1).Vns, set.Rows[1].Vitog}), (Numbers{175, 2486}));
            if (!hour)
                continue;
            EXPECT_EQ(VolumesOf(set.Rows[1]), (Numbers{2301, 55, 70, 50, 175, 10, 2486}));
            for (const Row& row : set.Rows)
                EXPECT_EQ(row.Vns, row.NoData ? row.Vns0 : row.Vns0 + row.Vns1 + row.Vns2) << row.RowNumber;
        }
    }

    // A day that ends as the contract changes holds the outage alone.
    sim::Meter meter = TroubledMeter(850);
    RaiseContractAt(meter, March(2, 13));
    ReportRun run(meter);
    const Row ending = run.Over(March(1), March(1)).AtUserHour(13).Daily().Rows.at(0);
    EXPECT_EQ((Numbers{ending.Vns0, ending.Vns1, ending.Vns}), (Numbers{55, 0, 55}));

    // The hours wholly without power have no record, and are billed with the hour that follows them.
    sim::Meter dark(850);
    dark.Outage(March(2, 12), March(2, 14, 30));
    RaiseContractAt(dark, March(2, 16));
    for (const std::optional<int> hour : kReportingHours) {
        const Row row = ReportRun(dark).Over(March(2), March(2)).AtUserHour(hour).Daily().Rows.at(0);
        EXPECT_EQ(row.Vns, 375) << hour.value_or(-1); // 150 minutes at 150 m³/h
    }

    // 410 s of НС1 print as 7 minutes, which are billed 70.
    run.Over(March(1), March(4)).AtUserHour(10).Daily();
    for (sHour800Arch& hour : run.Answer.pHour800Arch)
        hour.Tns1 = hour.Tns1 == 0 ? 0 : 410;
    const Row troubled = PrepareDays800ReportUserHour(JudgeReport(run.Source())).Sets.at(0).Rows.at(1);
    EXPECT_EQ(VolumesOf(troubled), (Numbers{2301, 55, 70, 50, 175, 10, 2486}));
    EXPECT_EQ(troubled.Tns1, 7);
}

// The oldest change of constants that the ring holds, the first ever or the oldest left where the ring has
// wrapped, is of the contract pressure alone, an hour after the 22 minutes without power on 2 March. The flow
// that it records was in force before it too: the day bills 22 and 7 minutes at 150 m³/h, and 50 m³ of НС2,
// as the recorder's own day does.
TEST(DailyReport800, BillsTheHoursBeforeTheOldestChangeAtTheFlowThatItRecords)
{
    for (const auto& [firmware, link] : {std::pair(850, RecorderDump), std::pair(860, TcpDirect)}) {
        sim::Meter meter = TroubledMeter(firmware);
        meter.PP(1).ContractChanges = {{March(2, 13), {.Flow = 150, .Losses = 10, .Pressure = 350}}};
        using Ring = std::optional<sim::RingPosition>;
        for (const auto& [ring, hour] :
             {std::pair(Ring(), std::optional(10)), std::pair(Ring(), std::optional(0)),
              std::pair(Ring(), std::optional<int>()),
              std::pair(Ring(sim::RingPosition{1, 7}), std::optional(10)),
              std::pair(Ring(sim::RingPosition{1, 7}), std::optional<int>())}) {
            meter.PP(1).ConstantsRing = ring;
            SCOPED_TRACE(testing::Message() << static_cast<int>(link) << " at " << hour.value_or(-1)
                                            << (ring ? " wrapped" : ""));
            ReportRun run(meter, link);
            const Row day = run.AtUserHour(hour).Daily().Rows.at(1);
            EXPECT_EQ((Numbers{day.Vns0, day.Vns1, day.Vns}), (Numbers{55, 18, 123}));
            const ReportSet hourly = run.Over(March(2), March(2)).Hourly().at(0);
            const std::vector<std::int32_t> down = Each(hourly, &Row::Vns0);
            EXPECT_EQ((Numbers{std::accumulate(down.begin(), down.end(), 0), hourly.Totals.Vns0Itog,
                               hourly.Totals.Vns1Itog, hourly.Totals.VnsItog}),
                      (Numbers{55, 55, 18, 123}));
        }
    }

    // Where the ring has wrapped past the flow that a change of the flow replaced, that flow is lost.
    sim::Meter meter = TroubledMeter(850);
    meter.PP(1).ContractChanges = {{March(2, 13), {.Flow = 600, .Losses = 10}}};
    meter.PP(1).ConstantsRing = sim::RingPosition{1, 7};
    EXPECT_EQ(ReportRun(meter).Over(March(2), March(2)).AtUserHour(10).Daily().Rows.at(0).Vns0, -1);
}

struct Unavailable {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
    std::optional<int> UserHour;
    Numbers Troubled; ///< the daily report's 2 March, or the hourly report's hour of downtime on it
    Numbers Totals;   ///< of the daily report, or of the hourly report's 2 March
};

void PrintTo(const Unavailable& variant, std::ostream* out)
{
    *out << variant.Name;
}

// 2 March has 22 minutes of downtime, 7 of НС1 and 30 of НС2 to bill, and 3 March is missing. Firmware 300
// to 399 bills no НС2, but shows its volume at the contract flow.
// clang-format off
const Unavailable kUnavailable[] = {
    {"user_hour",           850, RecorderDump, 10, {2301, -1, -1, 50, -1, 10, 2361}, {7101, 0, 0, 50, -1, 40, 7191}},
    {"pages_400",           450, RecorderDump, {}, {2301, -1, -1, 50, -1, -1, 2351}, {7101, -1, -1, 50, -1, -1, 7151}},
    {"pages_350",           350, RecorderDump, {}, {2301, -1, -1, -1, -1, -1, 2301}, {7101, -1, -1, -1, -1, -1, 7101}},
    {"requests_400",        470, Ascii,        {}, {2301, -1, -1, 50, -1, 0, 2351},  {7101, -1, -1, 50, -1, 0, 7151}},
    {"hourly_user_hour",    850, RecorderDump, 10, {63, -1, 0, 0, -1, -1, 63},       {2301, -1, -1, 50, -1, -1, 2351}},
    {"hourly_pages_400",    450, RecorderDump, {}, {63, -1, 0, 0, -1, -1, 63},       {2301, -1, -1, 50, -1, -1, 2351}},
    {"hourly_pages_350",    350, RecorderDump, {}, {63, -1, 0, 0, -1, -1, 63},       {2301, -1, -1, -1, -1, -1, 2301}},
    {"hourly_requests_400", 470, Rtu,          {}, {63, -1, 0, 0, -1, -1, 63},       {2301, -1, -1, 50, -1, -1, 2351}},
};
// clang-format on

class ReportWithoutContractFlow : public testing::TestWithParam<Unavailable> {};

// What is billed at a flow that is not available is not available either, nor is any sum of it. The total
// volume keeps what is known.
TEST_P(ReportWithoutContractFlow, LeavesWhatItBillsUnavailable)
{
    const Unavailable& variant = GetParam();
    const bool hourly = std::string_view(variant.Name).starts_with("hourly");
    sim::Meter meter = TroubledMeter(variant.Firmware);
    sim::Contract& contract = meter.PP(1).Contract;
    contract.Flow = contract.WarmFlow = 0xFFFF'FFFF;
    meter.PP(1).ContractChanges = {{sim::At(2024, 2, 29, 12), contract}}; // whose record the head names
    ReportRun run(meter, variant.Link);
    run.AtUserHour(variant.UserHour);

    const std::vector<ReportSet> sets = hourly ? run.Hourly() : std::vector{run.Daily()};
    const ReportSet& troubled = sets.at(hourly ? 1 : 0);
    EXPECT_EQ(VolumesOf(troubled.Rows.at(hourly ? 2 : 1)), variant.Troubled);
    EXPECT_EQ(VolumesOf(troubled.Totals), variant.Totals);
    EXPECT_EQ(hourly ? sets.at(2).Totals.VnsItog : troubled.Rows.at(2).Vns, -1); // the missing day
    EXPECT_THAT(
        troubled.HeadText.filter("Q дог.=").join('\n').toStdString(),
        testing::AllOf(testing::HasSubstr("Q дог.= * "), testing::Not(testing::HasSubstr("4294967295"))));
}

INSTANTIATE_TEST_SUITE_P(, ReportWithoutContractFlow, testing::ValuesIn(kUnavailable));

struct Means {
    const char* Name;
    int Firmware;
    ConnectionCode Link;
    std::optional<int> UserHour;
    bool FromHours; ///< a day's means are weighed from its hours, not read from its record
};

void PrintTo(const Means& variant, std::ostream* out)
{
    *out << variant.Name;
}

const Means kMeans[] = {
    {"pages", 850, RecorderDump, {}, false}, {"user_hour", 850, RecorderDump, 10, true},
    {"requests", 860, TcpDirect, {}, false}, {"pages_400", 450, RecorderDump, {}, true},
    {"requests_400", 470, Rtu, {}, false},
};

class ReportMeans : public testing::TestWithParam<Means> {
protected:
    static ReportSet Days(const sim::Meter& meter, int first, int last)
    {
        ReportRun run(meter, GetParam().Link);
        return run.AtUserHour(GetParam().UserHour).Over(March(first), March(last)).Daily();
    }

    static ReportSet Day(const sim::Meter& meter, int day)
    {
        ReportRun run(meter, GetParam().Link);
        return run.AtUserHour(GetParam().UserHour).Over(March(day), March(day)).Hourly().at(0);
    }

    static void ExpectMeansWithout(const sim::Meter& meter);
};

bool IsFinite(float value)
{
    return std::isfinite(value);
}

std::vector<bool> MeasuredRows(const ReportSet& set)
{
    std::vector<bool> measured;
    for (const Row& row : set.Rows)
        measured.push_back(IsFinite(row.Temperature) && IsFinite(row.Pressure));
    return measured;
}

// NaN, the infinities and a value far beyond the range of its sensor are no measurement: a row shows them
// as not available, and no mean takes them in, nor their run time.
TEST_P(ReportMeans, LeaveOutWhatNoSensorGives)
{
    for (const auto& means : {kNonFiniteMeans, kMeansBeyondTheSensors}) {
        SCOPED_TRACE(means[0].Celsius);
        ExpectMeansWithout(MeterWithFaultyMeans(GetParam().Firmware, means));
    }
}

void ReportMeans::ExpectMeansWithout(const sim::Meter& meter)
{
    const ReportSet days = Days(meter, 1, 3);
    ASSERT_EQ(days.Rows.size(), 3U);
    const bool fromHours = GetParam().FromHours;
    EXPECT_THAT(MeasuredRows(days), ElementsAre(true, fromHours, true));
    EXPECT_NEAR(days.Totals.Taverage, 20, 1e-3);
    EXPECT_NEAR(days.Totals.Paverage, 200, 1e-3);

    const ReportSet day = Day(meter, 2);
    ASSERT_EQ(day.Rows.size(), 24U);
    const std::vector<bool> measured = MeasuredRows(day);
    EXPECT_EQ(std::ranges::count(measured, false), 3);
    EXPECT_FALSE(measured[2] || measured[4] || measured[23]);
    EXPECT_EQ(IsFinite(day.Totals.Taverage), fromHours);
    EXPECT_EQ(IsFinite(day.Totals.Paverage), fromHours);
    if (fromHours) {
        EXPECT_NEAR(day.Totals.Taverage, 20, 1e-3);
        EXPECT_NEAR(day.Totals.Paverage, 200, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(, ReportMeans, testing::ValuesIn(kMeans));

/// A day without run time: cut from hours, or closed by a recorder that writes its records without power.
class DayWithoutRunTime : public ReportMeans {};

// Such a day has no mean, in its row, in the period's or in its hourly report.
TEST_P(DayWithoutRunTime, HasNoMean)
{
    const sim::Meter meter = MeterWithADayWithoutRunTime(GetParam().Firmware);
    const ReportSet days = Days(meter, 10, 14);
    ASSERT_EQ(days.Rows.size(), 5U);
    EXPECT_THAT(Each(days, &Row::Temperature), ElementsAre(FloatNear(2, 1e-3), FloatNear(4, 1e-3), IsNan(),
                                                           FloatNear(8, 1e-3), FloatNear(10, 1e-3)));
    EXPECT_THAT(days.Rows[2].Pressure, IsNan());
    EXPECT_NEAR(days.Totals.Taverage, 6, 1e-3);
    EXPECT_NEAR(days.Totals.Paverage, 200, 1e-3);

    const s800ReportItog totals = Day(meter, 12).Totals;
    EXPECT_THAT((std::vector{totals.Taverage, totals.Paverage}), testing::Each(IsNan()));
}

INSTANTIATE_TEST_SUITE_P(, DayWithoutRunTime, testing::Values(kMeans[0], kMeans[1], kMeans[3]));

// Of two records that differ while they bear one date, neither is the day's: it is billed once, from its
// hours.
TEST(DailyReport800, TakesARecordOfHour24AndARepeatedDateAsMissing)
{
    ReportRun run(TroubledMeter(850));
    run.Daily();
    std::vector<sDay800Arch>& days = run.Answer.pDay800Arch;
    days[0].ContractHour = days[1].ContractHour = 24;
    days.push_back(days[2]);
    days.back().FlagB |= 0x2000;
    days[3].FlagB |= 0x2000;

    // The first day is billed from the hours that the ring kept of it.
    const ReportSet set = PrepareDays800Report(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(2400, 2301, 0, 2400));
    EXPECT_THAT(Each(set, &Row::Vns), ElementsAre(0, 123, 3600, 0));
    EXPECT_EQ(set.Totals.StartDateTime, March(1, 10));
    EXPECT_EQ(set.Totals.PinLetters, "WW");
}

TEST(DailyReport800, ChargesHourlyLossesForTheTimeWithoutFlow)
{
    sim::Meter meter(985);
    meter.PP(1).Contract.Losses = 36'000; // 360 m³/h
    meter.Event(March(2, 12), March(2, 13, 30), sim::kNoFlow);

    ReportRun pages(meter);
    ReportSet set = pages.Over(March(1), March(3)).Daily();
    EXPECT_THAT(Each(set, &Row::Vptp), ElementsAre(-1, 540, 0)); // the oldest day has no counter before it
    EXPECT_THAT(Each(set, &Row::NoFlowTime), ElementsAre(-1, 5400, 0));
    EXPECT_THAT(Each(set, &Row::Vitog), ElementsAre(2400, 2250 + 540, 2400));
    EXPECT_EQ(set.Totals.VptpItog, 540);
    EXPECT_TRUE(pages.Report.CountsNoFlowTime);

    // A counter that gains more than the day lasted was reset.
    pages.Answer.pDiagDayRec.at(2)[11] += 30'000;
    EXPECT_EQ(PrepareDays800Report(JudgeReport(pages.Source())).Sets.at(0).Rows[2].Vptp, 0);

    set = ReportRun(meter, Rtu).Over(March(1), March(3)).Daily();
    EXPECT_THAT(Each(set, &Row::Vptp), ElementsAre(0, 540, 0));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{7050, 0, 0, 0, 0, 540, 7590})); // the sum of the rows' bills

    set = ReportRun(meter, Rtu).Over(March(2), March(2)).AtUserHour(10).Daily();
    EXPECT_EQ(set.Rows.at(0).Vptp, -1);
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{2250, 0, 0, 0, 0, 0, 2250}));
}

TEST(DailyReport800, BillsHourlyLossesAlikeFromEverySourceOrWarnsThatItCannot)
{
    using enum ConnectionCode;
    sim::Meter meter(985);
    meter.Model = 6;
    meter.PP(1).Contract.Losses = 36'000;
    meter.Event(March(2, 12), March(2, 13, 30), sim::kNoFlow);
    for (const ConnectionCode code : {Ascii, MbTcp, TcpDirect, Fl2Recorder, RecorderDump}) {
        ReportRun run(meter, code);
        const ReportSet set = run.Over(March(2), March(2)).Daily();
        EXPECT_EQ(set.Totals.VptpItog, 540) << static_cast<int>(code);
        EXPECT_TRUE(set.HeadText.at(0).contains("регистратор ВД-7-985"));
        EXPECT_THAT(run.View.Messages, testing::IsEmpty());
    }

    ReportRun mute(meter, MbTcp);
    mute.Recorder.KnowsModelRegisters = false;
    EXPECT_EQ(mute.Over(March(2), March(2)).Daily().Totals.VptpItog, 36'000);
    EXPECT_EQ(mute.View.Messages.filter("проверьте Vптп").size(), 1);

    // An unattended report must not wait for a click on it.
    ReportRun unattended(meter, MbTcp);
    unattended.Recorder.KnowsModelRegisters = false;
    unattended.Options.Unattended = true;
    EXPECT_EQ(unattended.Over(March(2), March(2)).Daily().Totals.VptpItog, 36'000);
    EXPECT_THAT(unattended.View.Messages, testing::IsEmpty());
    EXPECT_EQ(unattended.Stages().filter("проверьте Vптп").size(), 1);
}

TEST(DailyReport800, CutsTheReducedReportAtTheUsersHourAcrossBothWraps)
{
    sim::Meter meter(850);
    meter.PP(1).StartVolume = 9'998'000;
    meter.StartRunTime = 65'500h;
    ReportRun run(meter);
    run.Options.BuildReducedReport = true;
    const ReportSet set = run.Over(March(1), March(3)).AtUserHour(0).Daily();

    // The archive starts at 11:00, and its oldest record only gives the first readings.
    EXPECT_EQ(run.Report.Form, ReportForm::frxKX800ReducedReport);
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(1300, 2400, 2400));
    EXPECT_THAT(Each(set, &Row::TimeOn), ElementsAre(13, 24, 24));
    EXPECT_THAT(Each(set, &Row::Vns0), ElementsAre(11 * 150, 0, 0));
    EXPECT_EQ(set.Totals.EndDateTime, March(4));
}

// Neither a record without a time nor one stamped a day early between two in order splits the day: their

// A day record whose counter passed its range in the day agrees with the day before it: over a link, a
// daily report asks a healthy recorder whose counter wrapped in the period's first day for no hours, and
// takes as many requests as where it did not wrap, with the same bill.
TEST(DailyReports, AskForNoHoursWhereACounterWrappedInTheDay)
{
    struct Family {
        const char* Name;
        int Firmware;
        int Channel;
    };
    for (const auto& [name, firmware, channel] :
         {Family{"700", 750, 1}, Family{"800", 860, 1}, Family{"800 channel 5", 860, 5}}) {
        const auto read = [&](std::optional<sim::Time> wraps) {
            sim::Meter meter(firmware, channel == 5 ? 2 : 1);
            if (channel == 5)
                meter.Formulas = {0x0A};
            meter.Start = March(10, 10);
            meter.End = March(22, 10);
            if (wraps) {
                const auto hours = std::chrono::duration_cast<std::chrono::hours>(*wraps - meter.Start);
                meter.PP(1).StartVolume = static_cast<std::uint32_t>(10'000'000 - 100 * hours.count() - 50);
            }
            ReportRun run(meter, Rtu, channel);
            const ReportSet set = run.Over(March(17), March(19)).Daily();
            return std::pair(run.Wire->Frames.size(), VolumesOf(set.Totals));
        };
        const auto intact = read(std::nullopt);
        // It passes 10,000,000 m³ at half past eight in the evening of the period's first or last day.
        for (const sim::Time wraps : {March(17, 20), March(19, 20)}) {
            SCOPED_TRACE(std::string(name) + (wraps == March(17, 20) ? ", first day" : ", last day"));
            EXPECT_EQ(read(wraps), intact);
        }
    }
}
// neighbours are taken across them.
TEST(DailyReport400, TakesADayAcrossRecordsWithoutATimeOrStampedADayAway)
{
    ReportRun run(sim::Meter(450));
    run.Over(March(2), March(2)).Daily();
    std::vector<sHour400Arch>& hours = run.Answer.pHour400Arch;
    hours[26].Stamp.Month = 13;
    hours[30].Stamp.Day = 1;

    const ReportSet set = PrepareDays400Report(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(2400));
    EXPECT_THAT(Each(set, &Row::Tns0), ElementsAre(0));
}

TEST(DailyReport400, WeighsAnHoursConditionsByItsRunTime)
{
    sim::Meter meter(450);
    meter.PP(1).Varying = [](sim::Time hour) {
        return sim::Conditions{.Pressure = hour == March(2, 12) ? 670.F : 200};
    };
    meter.Outage(March(2, 12), March(2, 12, 30));
    // (23 × 200 + 0.5 × 670) / 23.5
    EXPECT_NEAR(ReportRun(meter).Over(March(2), March(2)).Daily().Rows.at(0).Pressure, 210, 1e-3);
}

TEST(DailyReport400, KeepsTheTimeOfNs2InOldFirmwareAndHeatInAHeatMeter)
{
    // Its requests have no builder, so even a native link reads the pages.
    ReportRun old(TroubledMeter(350), Rtu);
    const ReportSet set = old.Daily();
    EXPECT_TRUE(old.Report.KeepsTns2);
    EXPECT_EQ(VolumesOf(set.Rows.at(1)), (Numbers{2301, 55, 14, 75, 69, -1, 2370}));
    EXPECT_EQ(set.Rows[1].Tns, 22 + 7 + 30);
    EXPECT_EQ(set.Totals.VitogItog, 7101 + 69 + 3600);

    ReportRun heat(TroubledMeter(605));
    EXPECT_NEAR(heat.Daily().Totals.HeatItog, 3550.833, 0.01);
    EXPECT_EQ(heat.Report.Units, ReportUnits::HeatMeter);
}

// A day without any run time, whose counters stood as the recorder was off, bills its hours without power at
// the larger contract flow, 5 m³/h, in its row as in the totals and in the hourly report. The totals add the
// hour of the recorder's first day before its first record.
TEST(DailyReport400, BillsADayWithoutRunTimeInItsRowAsInItsTotals)
{
    sim::Meter meter = MeterWithADayWithoutRunTime(450);
    meter.PP(1).Contract.Flow = 4;
    meter.PP(1).Contract.WarmFlow = 5;
    const ReportSet set = ReportRun(meter).Over(March(10), March(14)).Daily();
    ASSERT_EQ(set.Rows.size(), 5U);
    EXPECT_EQ(set.Rows[2].TimeOn, 0);
    EXPECT_EQ(VolumesOf(set.Rows[2]), (Numbers{0, 24 * 5, 0, 0, 24 * 5, -1, 24 * 5}));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{9500, 25 * 5, 0, 0, 25 * 5, -1, 9500 + 25 * 5}));

    const ReportSet day = ReportRun(meter).Over(March(12), March(12)).Hourly().at(0);
    EXPECT_THAT(Each(day, &Row::Vns0), testing::AllOf(testing::SizeIs(24), testing::Each(5)));
    EXPECT_EQ(VolumesOf(day.Totals), (Numbers{0, 24 * 5, 0, 0, 24 * 5, -1, 24 * 5}));
}

// A day without run time bills its hours without power at their own volumes, which a flow that is not
// available leaves unavailable, in its row and in its hourly report.
TEST(DailyReport400, LeavesTheDowntimeOfADayWithoutRunTimeUnavailableWithoutAContractFlow)
{
    sim::Meter meter = MeterWithADayWithoutRunTime(450);
    meter.PP(1).Contract.Flow = meter.PP(1).Contract.WarmFlow = 0xFFFF'FFFF;
    const ReportSet set = ReportRun(meter).Over(March(10), March(14)).Daily();
    ASSERT_EQ(set.Rows.size(), 5U);
    EXPECT_EQ(VolumesOf(set.Rows[2]), (Numbers{0, -1, 0, 0, -1, -1, 0}));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{9500, -1, 0, 0, -1, -1, 9500}));

    const ReportSet day = ReportRun(meter).Over(March(12), March(12)).Hourly().at(0);
    EXPECT_THAT(Each(day, &Row::Vns0), testing::AllOf(testing::SizeIs(24), testing::Each(-1)));
    EXPECT_EQ(VolumesOf(day.Totals), (Numbers{0, -1, 0, 0, -1, -1, 0}));
}

TEST(DailyReport400, BillsNoDowntimeForARunTimeThatWrapped)
{
    ReportRun run(sim::Meter(470), Rtu);
    run.Over(March(1), March(2)).Daily();
    run.Answer.DailyAvgRecords61[0].Ton = 23.5 - 65'536;
    run.Answer.DailyAvgRecords61[1].Ton = 25;
    run.Answer.DailyAvgRecords61[1].ReportHour = 11;

    const ReportSet set = PrepareDays400ExtReport(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_THAT(Each(set, &Row::Tns0), ElementsAre(30, 0));
    EXPECT_THAT(Each(set, &Row::Vns), ElementsAre(60, 0)); // at the warm flow
    EXPECT_THAT(Each(set, &Row::StampHour), ElementsAre(10, 10));
    EXPECT_EQ(set.Totals.EndDateTime, March(3, 11));
}

TEST(DailyReport400, TakesAnUnknownPoweredTimeForWhatTheMinutesWithoutPowerLeaveOfTheDay)
{
    ReportRun run(sim::Meter(470), Rtu);
    run.Over(March(1), March(2)).Daily();
    std::vector<sDayAvgRec61>& days = run.Answer.DailyAvgRecords61;
    days[0].Ton = std::numeric_limits<float>::quiet_NaN();
    days[0].Tns0 = 90;
    days[1].Ton = -5; // no wrap of the run time can give that
    days[1].Tns0 = 45;

    // 1.5 and 0.75 hours down at the warm flow of 120 m³/h.
    const ReportSet set = PrepareDays400ExtReport(JudgeReport(run.Source())).Sets.at(0);
    EXPECT_THAT(Each(set, &Row::TimeOn), ElementsAre(22.5, 23.25));
    EXPECT_THAT(Each(set, &Row::Tns0), ElementsAre(90, 45));
    EXPECT_THAT(Each(set, &Row::Vns0), ElementsAre(180, 90));
    EXPECT_THAT(Each(set, &Row::Vitog), ElementsAre(2400 + 180, 2400 + 90));
    const s800ReportItog& totals = set.Totals;
    EXPECT_EQ((Numbers{totals.Tns0Itog, totals.Vns0Itog, totals.VnsItog, totals.VitogItog}),
              (Numbers{135, 270, 270, 4800 + 270}));
    EXPECT_DOUBLE_EQ(totals.TimeOnItog, (22.5 + 23.25) / 24);
    EXPECT_EQ(totals.PinDigits,
              PinDigitsOf(ComputePinNumberExt400(2400, days[1].V, days[1].Vru, days[1].Tnar.Hours, 23, 0,
                                                 run.Answer.Common400.ConstantsPassword)));
}

TEST(DailyReport400, SumsItsBillInSinglePrecision)
{
    ReportRun run(sim::Meter(470), Rtu);
    run.Over(March(1), March(2)).Daily();
    // A meter large enough to pass them.
    run.Answer.PPBlock.PPFlowMax = 1'000'000;
    run.Answer.DailyAvgRecords61[0].Q = 1 << 24;
    run.Answer.DailyAvgRecords61[1].Q = 1;

    const s800ReportItog totals = PrepareDays400ExtReport(JudgeReport(run.Source())).Sets.at(0).Totals;
    EXPECT_EQ(totals.VnuItog, 16'777'217);
    EXPECT_EQ(totals.VitogItog, 16'777'216);
}

} // namespace
} // namespace tamiq
