#include "report/data/builders/builders.h"
#include "report/run/judge_report.h"
#include "sim/calendar.h"

#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

constexpr DateTime kStart = sim::At(2023, 1, 1, 10);

RecordStamp StampOf(DateTime time)
{
    const sim::Stamp stamp(time);
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    return {0, byte(stamp.Hour), byte(stamp.Day), byte(stamp.Month), byte(stamp.Year)};
}

/// A recorder's ring holds only 100 days of hours, so the records of a longer period are made up here.
sAnswer SteadyArchives(int days, int firmware)
{
    sAnswer answer;
    answer.Firmware = firmware;
    answer.Common400.Version = firmware;
    answer.Common400.ReportHour = 10;
    for (int hour = 1; hour <= days * 24; ++hour) {
        const DateTime end = kStart + std::chrono::hours(hour);
        const RunTime tnar{.Hours = static_cast<std::uint16_t>(hour)};
        const std::uint32_t counter = 100 * hour;
        answer.pHour800Arch.push_back({{StampOf(end), tnar}, {.V = counter, .P = 200, .T = 293}});
        answer.pHour400Arch.push_back(
            {{.Stamp = StampOf(end), .Tnar = tnar, .V = counter, .P = 200, .T = 293}, 100, 0, 1});
        answer.HourlyRecords52.push_back({{.Stamp = StampOf(end), .Tnar = tnar, .V = counter, .Q = 100}});
        if (hour % 24 == 0) {
            answer.DailyAvgRecords61.push_back({{.Stamp = StampOf(end - std::chrono::days(1)),
                                                 .Tnar = tnar,
                                                 .Ton = 24,
                                                 .V = counter,
                                                 .Q = 2400},
                                                10});
        }
    }
    return answer;
}

/// Builds the report of `days` days from `answer`, each of which must show its 24 hours.
using Builder = BuiltReport (*)(const Judgement&);

/// Judges the records, as a report's run does, and builds the report.
BuiltReport Build(Builder build, const ReportSource& source)
{
    return build(JudgeReport(source));
}

void BuildHourlyReport(benchmark::State& state, Builder build, const sAnswer& answer, int days)
{
    const sRequest request;
    const RunOptions options{
        .PeriodFrom = kStart, .PeriodTo = kStart + std::chrono::days(days - 1), .ReportHour = 10};
    for (auto _ : state) {
        const BuiltReport report = Build(build, {request, answer, options});
        if (std::ssize(report.Sets) != days || report.Sets.back().Rows.size() != 24)
            state.SkipWithError("the report lacks hours");
    }
}

/// Rows, check codes, heads and notes of so many days. A year should take at most 200 ms.
void HourlyReportData(benchmark::State& state, Builder build, int firmware)
{
    const int days = static_cast<int>(state.range(0));
    BuildHourlyReport(state, build, SteadyArchives(days, firmware), days);
}
BENCHMARK_CAPTURE(HourlyReportData, requests, PrepareHours800ExtReport, 860)
    ->Arg(365)
    ->Arg(1095)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HourlyReportData, user_hour, PrepareHours800ReportUserHour, 860)
    ->Arg(365)
    ->Arg(1095)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HourlyReportData, requests_400, PrepareHours400ExtReport, 470)
    ->Arg(365)
    ->Arg(1095)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HourlyReportData, pages_400, PrepareHours400Report, 450)
    ->Arg(365)
    ->Arg(1095)
    ->Unit(benchmark::kMillisecond);

/// A year of which the older half of the hours was erased takes no longer than a whole one.
void HourlyReportDataHalfErased(benchmark::State& state)
{
    constexpr int kDays = 365;
    sAnswer answer = SteadyArchives(kDays, 860);
    std::vector<sHour800Arch>& hours = answer.pHour800Arch;
    std::fill_n(hours.begin(), hours.size() / 2, sHour800Arch{{RecordStamp{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}});
    BuildHourlyReport(state, PrepareHours800ReportUserHour, answer, kDays);
}
BENCHMARK(HourlyReportDataHalfErased)->Unit(benchmark::kMillisecond);

/// Virtual channel 5, the sum of transducers 1 and 2, on a ring of 100 days of hours: the channel's records
/// hold the volumes of the hour, its members' their counters.
sAnswer ChannelArchives()
{
    constexpr int kRingHours = 2400;
    constexpr std::uint8_t kFirstPlusSecond = 0x0A;
    sAnswer answer;
    answer.Firmware = 850;
    answer.Common800.Formulas[0] = {kFirstPlusSecond};
    answer.MemberPPDataBlocks.resize(2);
    for (int hour = 1; hour <= kRingHours; ++hour) {
        const DateTime end = kStart + std::chrono::hours(hour);
        const RunTime tnar{.Hours = static_cast<std::uint16_t>(hour)};
        answer.pHour800Arch.push_back({{StampOf(end), tnar}, {.V = 300, .Vru = 300, .P = 200, .T = 293}});
        for (std::size_t slot = 0; slot < 2; ++slot) {
            const auto counter = static_cast<std::uint32_t>((slot + 1) * 100 * hour);
            answer.pHourVChMember[slot].push_back(
                {{StampOf(end), tnar}, {.V = counter, .Vru = counter, .P = 200, .T = 293}});
        }
    }
    return answer;
}

/// The hourly report of so many days of the channel, cut at a user's hour from the newest end of its ring.
void ChannelHourlyReportAtUserHour(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    const sAnswer answer = ChannelArchives();
    const sRequest request{.PPNumber = 5};
    const DateTime last = kStart + std::chrono::days(98);
    const RunOptions options{.PeriodFrom = last - std::chrono::days(days - 1),
                             .PeriodTo = last,
                             .UseUserReportHourInReport = true,
                             .ReportHour = 0};
    for (auto _ : state) {
        const BuiltReport report = Build(PrepareHours800VChReportUserHour, {request, answer, options});
        if (std::ssize(report.Sets) != days || report.Sets.back().Rows.size() != 24)
            state.SkipWithError("the report lacks hours");
    }
}
BENCHMARK(ChannelHourlyReportAtUserHour)->Arg(3)->Arg(95)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamiq
