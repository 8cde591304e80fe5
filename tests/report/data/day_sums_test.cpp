#include "report/data/days/day_sums.h"
#include "report/run/judge_report.h"

namespace tamiq {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::IsNan;

constexpr int kReportHour = 10;

RecordStamp At(int day, int hour, int month = 3)
{
    return {.Minute = 0,
            .Hour = static_cast<std::uint8_t>(hour),
            .Day = static_cast<std::uint8_t>(day),
            .Month = static_cast<std::uint8_t>(month),
            .Year = 24};
}

RunTime Runtime(int hours, int minutes = 0)
{
    return {.Seconds = 0,
            .Minutes = static_cast<std::uint8_t>(minutes),
            .Hours = static_cast<std::uint16_t>(hours)};
}

/// The day of March that begins at the reporting hour.
DateTime Day(int day)
{
    return *ToDateTime(At(day, kReportHour));
}

RunOptions March(int firstDay, int lastDay)
{
    RunOptions options;
    options.PeriodFrom = *MakeDateTime({2024, 3, firstDay});
    options.PeriodTo = *MakeDateTime({2024, 3, lastDay});
    return options;
}

sHour800Arch Hour800(RecordStamp stamp, RunTime tnar, std::uint32_t v, float p = 0, float t = 0)
{
    sHour800Arch hour;
    hour.Stamp = stamp;
    hour.Tnar = tnar;
    hour.V = v;
    hour.Vru = v;
    hour.P = p;
    hour.T = t;
    return hour;
}

/// Records judged as a report's run judges them.
struct Judged {
    sAnswer Answer;
    RunOptions Options;
    sRequest Request;
    ReportSource Source{Request, Answer, Options};
    Judgement Of = JudgeReport(Source);
};

std::vector<std::pair<int, int>> Runs(const ReportDay<HourRun>& day)
{
    std::vector<std::pair<int, int>> runs;
    for (const HourRun& run : day.Found)
        runs.emplace_back(run.FirstIndex, run.LastIndex);
    return runs;
}

// The hour stamped at the reporting hour closes the day that ends there, a record without a real time belongs
// to the run around it, and a clock set back gives a day a second run.
TEST(DaySums, CutTheHoursIntoRunsOfReportingDays)
{
    const std::vector<sHour800Arch> hours = {
        Hour800(At(6, 10), {}, 0), // closes 5 March, before the period
        Hour800(At(6, 11), {}, 0), Hour800(At(6, 12, 13), {}, 0), Hour800(At(7, 10), {}, 0),
        Hour800(At(7, 11), {}, 0), Hour800(At(6, 12), {}, 0),     Hour800(At(6, 13), {}, 0),
        Hour800(At(7, 12), {}, 0),
    };
    const Judged judged{{.pHour800Arch = hours}};
    const ReportDays<HourRun> days =
        CutHours(March(6, 8), judged.Of.Hours800(), kReportHour, DateTime::max());
    ASSERT_EQ(days.size(), 3U);
    EXPECT_THAT(Runs(days[0]), ElementsAre(std::pair(1, 3), std::pair(5, 6)));
    EXPECT_THAT(Runs(days[1]), ElementsAre(std::pair(4, 4), std::pair(7, 7)));
    EXPECT_TRUE(days[2].Found.empty());
    EXPECT_TRUE(CutHours(March(6, 6), Judged{}.Of.Hours800(), kReportHour, DateTime::max())[0].Found.empty());
}

TEST(DaySums, OfATransducerWrapTheirCountersAndWeighTheMeansByRunTime)
{
    sAnswer answer;
    answer.pHour800Arch = {
        Hour800(At(6, 10), Runtime(65'535, 30), 9'999'990),
        Hour800(At(6, 11), Runtime(0, 30), 5, 2, 290),
        Hour800(At(7, 10), Runtime(2, 30), 50, 5, 293),
    };
    answer.pHour800Arch[1].Tns1 = 119;
    answer.pHour800Arch[2].Qns2 = 3 + 2 * 65'536;

    const Judged judged{answer};
    const sDayHoursSum sum =
        SumHours800ForDay(judged.Of.Hours800(), DayBill::At(ContractFlow(100)),
                          {.FirstIndex = 1, .LastIndex = 2, .Opens = Day(6)}, Sensors::Of(answer.PPBlock));
    EXPECT_EQ(sum.VnormDelta, 60U);
    EXPECT_DOUBLE_EQ(sum.RunHours(), 3);
    EXPECT_EQ(sum.DowntimeMinutes(), 21 * 60);
    EXPECT_THAT(sum.PMean, FloatEq(4));      // (2 × 1 h + 5 × 2 h) / 3 h
    EXPECT_THAT(sum.TMean, FloatEq(292));    // (290 + 2 × 293) / 3
    EXPECT_EQ(sum.TnsMinutes, 2);            // 119 s to the nearest minute
    EXPECT_THAT(sum.Vns0Sum, FloatEq(2100)); // 21 h at 100 m³/h
    EXPECT_THAT(sum.Vns1Sum, FloatEq(3));    // 3.31 rounded
    EXPECT_THAT(sum.Vns2Sum, FloatEq(131'075));
    EXPECT_THAT(sum.VnsSum, FloatEq(2100 + 3 + 131'075));
}

TEST(DaySums, OfTheOldestRecordStartFromItself)
{
    sAnswer answer;
    answer.pHour800Arch = {Hour800(At(6, 11), Runtime(100), 1000, 7, 300)};

    const Judged judged{answer};
    const sDayHoursSum sum =
        SumHours800ForDay(judged.Of.Hours800(), DayBill::At(ContractFlow(100)),
                          {.FirstIndex = 0, .LastIndex = 0, .Opens = Day(6)}, Sensors::Of(answer.PPBlock));
    EXPECT_EQ(sum.VnormDelta, 0U);
    EXPECT_EQ(sum.RunSeconds, 0);
    EXPECT_EQ(sum.DowntimeMinutes(), 1440);
    EXPECT_THAT(sum.Vns0Sum, FloatEq(2400));
    EXPECT_THAT(sum.PMean, IsNan());
    EXPECT_THAT(sum.TMean, IsNan());
}

sHour400Arch Hour400(RecordStamp stamp, RunTime tnar, float t)
{
    sHour400Arch hour;
    hour.Stamp = stamp;
    hour.Tnar = tnar;
    hour.T = t;
    return hour;
}

sAnswer Answer400()
{
    sAnswer answer;
    answer.Firmware = 450;
    answer.Common400.Version = 450;
    answer.Common400.ContractFlowLow = 100;
    answer.Common400.ContractFlowHigh = 200;
    answer.Common400.BoundaryTemperature = 280;
    return answer;
}

// A mean temperature equal to the boundary takes the flow below it, and the larger flow bills the downtime.
TEST(DaySums, OfThe400FamilyBillTheTimesAtTheirContractFlows)
{
    sAnswer answer = Answer400();
    answer.pHour400Arch = {Hour400(At(6, 10), Runtime(50), 0), Hour400(At(6, 11), Runtime(51), 280)};
    answer.pHour400Arch[1].Tns = 119;
    answer.pHour400Arch[1].Qns2 = 2;

    const Judged judged{answer};
    const sDayHoursSum sum = SumHours400ForDay(judged.Answer, judged.Of.Hours400(),
                                               {.FirstIndex = 1, .LastIndex = 1, .Opens = Day(6)});
    EXPECT_THAT(sum.TMean, FloatEq(280));
    EXPECT_EQ(sum.TnsMinutes, 1); // 119 s rounded down
    EXPECT_THAT(sum.Vns0Sum, FloatEq(23 * 200));
    EXPECT_THAT(sum.Vns1Sum, FloatEq(100.0F / 60));
    EXPECT_THAT(sum.VnsSum, FloatEq(2 + 23 * 200 + 100.0F / 60));
}

// Without run time the volumes of the hours' time without power stand, at the larger flow, whatever the
// reader took for them.
TEST(DaySums, OfThe400FamilyWithoutRunTimeKeepTheOffTimeVolumes)
{
    sAnswer answer = Answer400();
    answer.pHour400Arch = {Hour400(At(6, 10), Runtime(50), 300), Hour400(At(6, 11), Runtime(50), 300),
                           Hour400(At(6, 12), Runtime(50), 300)};
    answer.pHour400Arch[1].Voff = 30.5F;
    answer.pHour400Arch[2].Tns = 60;

    const Judged judged{answer};
    const sDayHoursSum sum = SumHours400ForDay(judged.Answer, judged.Of.Hours400(),
                                               {.FirstIndex = 1, .LastIndex = 2, .Opens = Day(6)});
    EXPECT_EQ(sum.RunSeconds, 0);
    EXPECT_EQ(sum.DownSeconds, 0);
    EXPECT_THAT(sum.TMean, IsNan());
    EXPECT_THAT(sum.Vns0Sum, FloatEq(2 * 200));
    // They are billed, and НС1 at the flow below the boundary, as there is no mean above it.
    EXPECT_THAT(sum.VnsSum, FloatEq(2 * 200 + 100.0F / 60));
}

} // namespace
} // namespace tamiq
