#include "report/data/report_run.h"

#include <numeric>

namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;

constexpr int kSum = 5;

/// Off from 12 March 14:00 to 15 March 6:30, so that one or two reporting days have no record at all and two
/// are cut by it. Over 11 to 16 March that is 64.5 h without power at the contract flow of 150 m³/h, 9675 m³,
/// and 79.5 h of run time at 100 m³/h, or 200 m³/h on transducer 2. Channel 5 is their sum.
sim::Meter DarkForDays(int firmware, int transducers)
{
    sim::Meter meter(firmware, transducers);
    meter.Start = March(10, 10);
    meter.End = March(18, 10);
    meter.Formulas = {0x0A};
    meter.Outage(March(12, 14), March(15, 6, 30));
    return meter;
}

constexpr double kRunHours = 79.5;
constexpr std::int64_t kDownMinutes = 3870;
constexpr std::int64_t kDownVolume = 9675;

/// Measured, НС and the bill; minutes without power.
using Bill = Numbers;

Bill BillOf(const VolumeTotals& totals)
{
    return {totals.VnuItog, totals.VnsItog, totals.VitogItog, totals.Tns0Itog};
}

/// A set without data measured nothing, which it shows as not available.
Bill operator+(Bill sum, const Bill& more)
{
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] += more[i] == kNotAvailable ? 0 : more[i];
    return sum;
}

struct OutageCase {
    ReportCase Case;
    int Channel = 1;
};

void PrintTo(const OutageCase& variant, std::ostream* out)
{
    *out << variant.Case.Name << " at " << variant.Case.UserHour.value_or(-1);
}

std::vector<OutageCase> OutageCases()
{
    const std::pair<const char*, ReportCase> families[] = {
        {"pages", {"", 850, RecorderDump, {}}}, {"fl2_987", {"", 987, Fl2Recorder, {}}},
        {"requests", {"", 860, Rtu, {}}},       {"pages_400", {"", 450, RecorderDump, {}}},
        {"requests_400", {"", 470, Rtu, {}}},   {"channel", {"", 850, RecorderDump, {}}},
        {"channel_rtu", {"", 860, Rtu, {}}},
    };
    std::vector<OutageCase> cases;
    for (const auto& [name, family] : families) {
        for (const std::optional<int> hour :
             {std::optional<int>{}, std::optional(0), std::optional(10), std::optional(23)}) {
            ReportCase reportCase = family;
            reportCase.Name = name;
            reportCase.UserHour = hour;
            cases.push_back({reportCase, std::string_view(name).starts_with("channel") ? kSum : 1});
        }
    }
    return cases;
}

class Outage : public testing::TestWithParam<OutageCase> {};

// Whatever the family and the reporting hour, the hourly report bills the time without records as the daily
// report does, and the rows of each of its sets add up to the set's totals.
TEST_P(Outage, BillsAlikeInTheDailyAndTheHourlyReport)
{
    const auto& [variant, channel] = GetParam();
    const sim::Meter meter = DarkForDays(variant.Firmware, channel == kSum ? 2 : 1);
    ReportRun daily(meter, variant.Link, channel);
    ReportRun hourly(meter, variant.Link, channel);
    const ReportSet period = daily.Over(March(11), March(16)).AtUserHour(variant.UserHour).Daily();
    const std::vector<ReportSet> sets =
        hourly.Over(March(11), March(16)).AtUserHour(variant.UserHour).Hourly();

    Bill days(4);
    double runHours = 0;
    for (const ReportSet& set : sets) {
        SCOPED_TRACE(FormatDate(set.Totals.StartDateTime).toStdString());
        days = days + BillOf(set.Totals);
        runHours += set.Totals.TimeOnItog;
        if (set.Rows.empty())
            continue;
        Bill rows(4);
        double rowHours = 0;
        for (const Row& row : set.Rows) {
            rows = rows + Bill{row.Qnorm, row.Vns, row.Vitog, row.Tns0};
            rowHours += row.TimeOn;
        }
        EXPECT_DOUBLE_EQ(rowHours, set.Totals.TimeOnItog);
        if (channel == kSum) {
            EXPECT_EQ(rows[0], set.Totals.VnuItog);
        } else {
            rows[3] /= kSecondsPerMinute;
            EXPECT_EQ(rows, BillOf(set.Totals));
        }
    }
    EXPECT_DOUBLE_EQ(runHours, kRunHours);
    const double periodHours = channel == kSum ? period.Totals.TimeOnItog : period.Totals.TimeOnItog * 24;
    // That report bills the downtime of a day with a record at the contract flow of its temperature.
    const bool billsByTemperature = variant.Firmware == 470 && !variant.UserHour;
    EXPECT_DOUBLE_EQ(periodHours, kRunHours);

    if (channel == kSum) {
        EXPECT_EQ((Bill{days[0], days[1], days[2]}), (Bill{23850, 2 * kDownVolume, 23850 + 2 * kDownVolume}));
        EXPECT_EQ(days[0], period.Totals.VnuItog);
        for (std::size_t member = 0; member < 2; ++member) {
            Bill members(4);
            for (const ReportSet& set : sets)
                members = members + BillOf(set.Totals.Members.at(member));
            const std::int64_t measured = 7950 * static_cast<std::int64_t>(member + 1);
            EXPECT_EQ(members, (Bill{measured, kDownVolume, measured + kDownVolume, kDownMinutes}));
            EXPECT_EQ(members, BillOf(period.Totals.Members.at(member))) << member;
        }
        return;
    }
    EXPECT_EQ(days, (Bill{7950, kDownVolume, 7950 + kDownVolume, kDownMinutes}));
    if (!billsByTemperature) {
        EXPECT_EQ(days, BillOf(period.Totals));
    }
}

INSTANTIATE_TEST_SUITE_P(, Outage, testing::ValuesIn(OutageCases()),
                         [](const testing::TestParamInfo<OutageCase>& info) {
                             const ReportCase& variant = info.param.Case;
                             return std::string(variant.Name) + "_at_" +
                                    (variant.UserHour ? std::to_string(*variant.UserHour) : "own_hour");
                         });

// At the recorder's hour of 10:00 the day of 12 March has four hours with records and twenty without, each
// of them a row of an hour without power, and the day of 14 March twenty without and then four; the day
// between has no record, and its 24 hours are rows without power at the readings that the recorder stood at:
// it measured nothing, and bills 24 h.
TEST(HourlyReportOfAnOutage, ShowsWhereTheTimeWithoutRecordsLies)
{
    for (const auto& [firmware, link, channel] :
         {std::tuple(850, RecorderDump, 1), std::tuple(450, RecorderDump, 1), std::tuple(860, Rtu, 1),
          std::tuple(470, Rtu, 1), std::tuple(850, RecorderDump, kSum)}) {
        SCOPED_TRACE(testing::Message() << firmware << " channel " << channel);
        ReportRun run(DarkForDays(firmware, 2), link, channel);
        const std::vector<ReportSet> sets = run.Over(March(12), March(14)).Hourly();
        ASSERT_EQ(sets.size(), 3U);
        const auto expectDark = [&](const std::vector<Row>& rows, std::size_t from, std::size_t to) {
            for (std::size_t hour = from; hour < to; ++hour) {
                SCOPED_TRACE(rows[hour].ReportDateText.toStdString());
                EXPECT_EQ(rows[hour].TimeOn, 0);
                EXPECT_EQ(rows[hour].Qnorm, 0);
                EXPECT_EQ(rows[hour].HC.trimmed(), "0");
                EXPECT_TRUE(rows[hour].NsMark);
                if (channel != kSum) {
                    EXPECT_EQ((Numbers{rows[hour].Tns0, rows[hour].Vns0, rows[hour].Vitog}),
                              (Numbers{3600, 150, 150}));
                }
            }
        };
        const std::vector<Row>& before = sets[0].Rows;
        ASSERT_EQ(before.size(), 24U);
        EXPECT_EQ(before[3].ReportDateText, "12.03.24 14:00");
        EXPECT_DOUBLE_EQ(before[3].TimeOn, 1);
        EXPECT_EQ(before[4].ReportDateText, "12.03.24 15:00");
        EXPECT_DOUBLE_EQ(before.back().TimeRuntime, before[3].TimeRuntime);
        EXPECT_EQ(before.back().ReportDateText, "13.03.24 10:00");
        expectDark(before, 4, 24);

        const ReportSet& dark = sets[1];
        EXPECT_FALSE(dark.Totals.NoData);
        ASSERT_EQ(dark.Rows.size(), 24U);
        expectDark(dark.Rows, 0, 24);
        EXPECT_EQ(dark.Rows.front().ReportDateText, "13.03.24 11:00");
        EXPECT_DOUBLE_EQ(dark.Rows.back().TimeRuntime, before[3].TimeRuntime);
        EXPECT_EQ((Numbers{dark.Totals.VnuItog, dark.Totals.VnsItog}),
                  (Numbers{0, channel == kSum ? 2 * 3600 : 3600}));
        EXPECT_EQ(dark.Totals.TimeOnItog, 0);
        for (const MemberTotals& member : dark.Totals.Members)
            EXPECT_EQ((Numbers{member.Tns0Itog, member.Vns0Itog}), (Numbers{1440, 3600}));
        if (channel != kSum) {
            EXPECT_EQ(dark.Totals.Tns0Itog, 1440);
        }

        const std::vector<Row>& after = sets[2].Rows;
        ASSERT_EQ(after.size(), 24U);
        EXPECT_EQ(after[0].ReportDateText, "14.03.24 11:00");
        expectDark(after, 0, 20);
        EXPECT_EQ(after[20].ReportDateText, "15.03.24 07:00");
        EXPECT_DOUBLE_EQ(after[20].TimeOn, 0.5);
        if (channel != kSum) {
            EXPECT_EQ(after[20].Tns0, 1800);
        }
    }
}

} // namespace
} // namespace tamiq
