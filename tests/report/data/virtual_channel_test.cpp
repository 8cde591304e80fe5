#include "archive/runs/read_runs.h"
#include "report/data/report_run.h"
#include "sim/sample_meter.h"

#include <QDir>

namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;
using testing::Contains;
using testing::ElementsAre;

constexpr int kSum = 5;
constexpr int kDifference = 6;

/// On 2 March the second transducer measures 1418 minutes of 200 m³/h, and the third of 300.
sim::Meter ThreeLines(int firmware = 860)
{
    sim::Meter meter = TroubledMeter(firmware, 3);
    meter.Formulas = {0x0A, 0x32};
    return meter;
}

TEST(VirtualChannel, SumsItsMembersDaysEachAtItsOwnContract)
{
    sim::Meter meter = ThreeLines();
    meter.PP(2).ContractChanges = {{March(1, 12), {.Flow = 60}}, {March(4, 12), {.Flow = 900}}};
    ReportRun run(meter, Rtu, kSum);
    run.Options.BuildReportHead = run.Options.Build3PagesReport = false;
    const ReportSet set = run.AtUserHour(3).Daily();

    EXPECT_EQ(run.Report.Form, ReportForm::frx1P800ReportVCh);
    EXPECT_TRUE(run.Report.FileName.startsWith("1001_ПП5_(Days_Report)_("));
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(7200, 7027, -1, 7200));
    EXPECT_THAT(set.Rows.at(1).PPQnu, ElementsAre(2301, 4726, -1, -1));
    EXPECT_EQ(set.Rows[1].CRC, "");
    EXPECT_EQ(set.Totals.StartDateTime, March(1, 10));

    const std::vector<MemberTotals>& members = set.Totals.Members;
    ASSERT_EQ(members.size(), 2U);
    EXPECT_EQ(VolumesOf(members[0]), (Numbers{7101, 3655, 18, 50, 3723, 40, 10864}));
    EXPECT_EQ(VolumesOf(members[1]), (Numbers{14326, 1462, 0, 0, 1462, 0, 15788}));
    EXPECT_EQ((Numbers{members[1].MemberPP.value(), members[1].Tns0Itog}), (Numbers{1002, 1462}));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{21427, 0, 0, 50, 5185, 40, 26652}));
    EXPECT_EQ(set.Totals.PinDigits + set.Totals.PinLetters, "7886"); // of 0, 21427, 26652 and 95 hours

    run.Answer.Common800.ConstantsRings[0].Lap = 1;
    const s800ReportItog lost = PrepareDays800VChReport(JudgeReport(run.Source())).Sets.at(0).Totals;
    EXPECT_EQ(VolumesOf(lost.Members[0]), (Numbers{7101, -1, -1, 50, -1, 40, -1}));
    EXPECT_EQ(VolumesOf(lost), (Numbers{21427, 0, 0, -1, -1, -1, -1}));
}

// Each hour of a member is billed at the contract in force when it began, whatever the reporting hour, in
// the daily report as in the hourly one, so that the parts add up to the recorder's own Vнс and 50 m³ of НС2.
// On 2 March the contract goes from 150 to 600 m³/h at 13:00, between 22 minutes without power and 7 of a
// failed sensor.
TEST(VirtualChannel, BillsEachHourOfAMemberAtTheContractInForceInIt)
{
    sim::Meter meter = ThreeLines();
    RaiseContractAt(meter, March(2, 13));
    for (const ConnectionCode link : {RecorderDump, Rtu}) {
        for (const std::optional<int> hour : kReportingHours) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(link) << " at " << hour.value_or(-1));
            ReportRun hourly(meter, link, kSum);
            ReportRun daily(meter, link, kSum);
            for (const ReportSet& set : {hourly.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0),
                                         daily.Over(March(2), March(2)).AtUserHour(hour).Daily()}) {
                const MemberTotals& member = set.Totals.Members.at(0);
                EXPECT_EQ((Numbers{member.Vns0Itog, member.Vns1Itog}), (Numbers{55, 70}));
                EXPECT_EQ(member.VnsItog, 55 + 70 + 50);
            }
        }
    }

    // The member's oldest change, the first ever, is of the contract pressure alone: the outage an hour
    // before it is billed at the 150 m³/h that it records.
    meter.PP(1).ContractChanges = {{March(2, 13), {.Flow = 150, .Pressure = 350}}};
    for (const std::optional<int> hour : kReportingHours) {
        ReportRun run(meter, RecorderDump, kSum);
        const MemberTotals member =
            run.Over(March(2), March(2)).AtUserHour(hour).Hourly().at(0).Totals.Members.at(0);
        EXPECT_EQ(member.Vns0Itog, 55) << hour.value_or(-1);
    }
}

// A healthy month has a record of every day, and no member's abnormal situations under two contracts: the
// channel's daily report reads no hour, and costs no more than a report of each of its three members from
// the same pages. A day whose record was erased still has its hours read, to be billed from them.
TEST(VirtualChannel, ReadsTheHoursOnlyOfTheDaysThatNeedThem)
{
    for (const int firmware : {812, 987}) {
        SCOPED_TRACE(firmware);
        sim::Meter meter = sim::SampleMeter(firmware);
        ReportRun channel(meter, Rtu, kSum);
        channel.Over(March(1), March(31)).Daily();
        EXPECT_TRUE(channel.Answer.pHour800Arch.empty());
        if (firmware == 812) {
            ReportRun transducer(meter, Rtu, 1);
            transducer.Over(March(1), March(31)).Daily();
            EXPECT_LE(channel.Recorder.Requests.size(), 3 * transducer.Recorder.Requests.size());
        }

        meter.DamagedDays = {{March(13, 10)}};
        ReportRun damaged(meter, Rtu, kSum);
        damaged.Over(March(1), March(31)).Daily();
        EXPECT_FALSE(damaged.Answer.pHour800Arch.empty());
    }
}

// Its members are billed for the day that the recorder had not closed up to 15:00 from its hours: 3.5 h at
// 100 and 200 m³/h, and the 1.5 h without power at 150 m³/h. The days after it are not in the report.
TEST(VirtualChannel, BillsNoHourAfterTheRecordersClock)
{
    sim::Meter meter = ReadMidDay(860, 2);
    meter.Formulas = {0x0A};
    ReportRun days(meter, RecorderDump, kSum);
    const ReportSet set = days.Over(March(1), March(10)).Daily();
    EXPECT_THAT(Each(set, &Row::Qnorm), ElementsAre(7200, 7200, 7200, 1050));
    for (const MemberTotals& member : set.Totals.Members)
        EXPECT_EQ((Numbers{member.Tns0Itog, member.Vns0Itog}), (Numbers{90, 225})) << member.Transducer;

    ReportRun hours(meter, RecorderDump, kSum);
    const std::vector<ReportSet> sets = hours.Over(March(1), March(10)).AtUserHour(10).Hourly();
    ASSERT_EQ(sets.size(), 4U);
    // The hour that ends at 13:00 has no record, and a row of its own.
    ASSERT_EQ(sets[3].Rows.size(), 5U);
    EXPECT_EQ(sets[3].Rows[2].ReportDateText, "04.03.24 13:00");
    EXPECT_EQ(sets[3].Rows[2].TimeOn, 0);
    EXPECT_EQ(sets[3].Rows[2].Qnorm, 0);
    EXPECT_EQ(sets[3].Rows[2].HC.trimmed(), "0");
    for (const MemberTotals& member : sets[3].Totals.Members)
        EXPECT_EQ((Numbers{member.Tns0Itog, member.Vns0Itog}), (Numbers{90, 225})) << member.Transducer;
    EXPECT_THAT(sets[2].HeadText.filter("Отчетный период завершен"), testing::SizeIs(1));
    EXPECT_THAT(sets[3].HeadText.filter("Отчетный период завершен"), testing::IsEmpty());
}

// No record comes before the recorder's first one, of 1 March 11:00, and its counters need not have begun at
// 0: transducer 1's stood at 100,000 m³. Where the recorder closed that day, its record's opening readings
// give the first hour its 100 and 200 m³ and its hour of run time; at a user's hour nothing does, and the
// hour weighs nothing for the channel, its members and a transducer alike. Either way the first day's rows
// add up to its totals: 24 hours at the recorder's hour, 23 at 10 and 13 at 0. At 0 the ten hours of the day
// before the first record have rows of their own, as hours without a record.
TEST(VirtualChannel, TakesTheRecordersFirstHourFromTheOpeningOfItsDay)
{
    sim::Meter meter(860, 2);
    meter.Formulas = {0x0A};
    meter.PP(1).StartVolume = 100'000;
    struct Case {
        std::optional<int> Hour;
        double FirstHourOn;
        int Hours;
        std::ptrdiff_t HoursBefore;
    };
    for (const Case& each :
         {Case{std::nullopt, 1, 24, 0}, Case{10, kNotAvailable, 23, 0}, Case{0, kNotAvailable, 13, 10}}) {
        SCOPED_TRACE(each.Hour.value_or(-1));
        const bool known = each.FirstHourOn > 0;
        for (const int channel : {kSum, 1}) {
            SCOPED_TRACE(channel);
            ReportRun run(meter, RecorderDump, channel);
            const ReportSet set = run.Over(March(1), March(1)).AtUserHour(each.Hour).Hourly().at(0);
            const auto at = std::ranges::find(set.Rows, QString("01.03.24 11:00"), &Row::ReportDateText);
            ASSERT_NE(at, set.Rows.end());
            EXPECT_EQ(at - set.Rows.begin(), each.HoursBefore);
            const Row& first = *at;
            EXPECT_DOUBLE_EQ(first.TimeOn, each.FirstHourOn);
            const int perHour = channel == kSum ? 300 : 100;
            EXPECT_EQ(first.Qnorm, known ? perHour : kNotAvailable);

            Numbers rows(3);
            double hoursOn = 0;
            for (const Row& row : set.Rows) {
                rows[0] += std::max(row.Qnorm, 0);
                hoursOn += std::max(row.TimeOn, 0.0);
                for (std::size_t slot = 0; slot < set.Totals.Members.size(); ++slot)
                    rows[slot + 1] += std::max(row.PPQnu.at(slot), 0);
            }
            const std::vector<MemberTotals>& members = set.Totals.Members;
            EXPECT_EQ(set.Totals.VnuItog, perHour * each.Hours);
            EXPECT_DOUBLE_EQ(set.Totals.TimeOnItog, each.Hours);
            EXPECT_DOUBLE_EQ(hoursOn, each.Hours);
            if (channel == 1) {
                EXPECT_EQ(rows[0], set.Totals.VnuItog);
                continue;
            }
            EXPECT_THAT(first.PPQnu, known ? ElementsAre(100, 200, -1, -1) : ElementsAre(-1, -1, -1, -1));
            ASSERT_EQ(members.size(), 2U);
            EXPECT_EQ(rows, (Numbers{set.Totals.VnuItog, members[0].VnuItog, members[1].VnuItog}));
            EXPECT_EQ((Numbers{members[0].VnuItog, members[1].VnuItog}),
                      (Numbers{100 * each.Hours, 200 * each.Hours}));
        }
    }
}

TEST(VirtualChannel, GivesADifferenceOnlyItsMeasuredVolume)
{
    ReportRun run(ThreeLines(), RecorderDump, kDifference);
    const ReportSet set = run.Daily();
    EXPECT_THAT(set.HeadText, Contains("Формула канала: V6=+Q1-Q3"));
    EXPECT_THAT(set.Rows.at(1).PPQnu, ElementsAre(2301, -1, 7090, -1));
    EXPECT_EQ(VolumesOf(set.Totals), (Numbers{7101 - 21490, 0, 0, -1, -1, -1, -1}));
    EXPECT_EQ(set.Totals.Members.at(1).MemberPP, 1003U);

    const ReportSet day = run.Hourly().at(1);
    EXPECT_EQ(day.Rows.at(0).Qnorm, -200);
    EXPECT_EQ(VolumesOf(day.Totals), (Numbers{2301 - 7090, 0, 0, -1, -1, -1, -1}));
}

TEST(VirtualChannel, ListsTheHoursOfTheRecordersDayOrOfTheUsers)
{
    for (const bool userHour : {false, true}) {
        SCOPED_TRACE(userHour);
        ReportRun run(ThreeLines(), RecorderDump, kSum);
        const std::vector<ReportSet> sets =
            run.AtUserHour(userHour ? std::optional(10) : std::nullopt).Hourly();
        const ReportSet& set = sets.at(1);
        ASSERT_EQ(set.Rows.size(), 24U);
        EXPECT_THAT(set.Rows[2].PPQnu, ElementsAre(63, 126, -1, -1));
        EXPECT_EQ(set.Rows[2].Qnorm, 189);
        EXPECT_THAT(set.HeadText, Contains("Формула канала: V5=+Q1+Q2"));

        // At the user's hour 17.5 m³ of НС1 are cut, and a member's total leaves its losses out.
        EXPECT_EQ(VolumesOf(set.Totals.Members.at(0)), userHour ? (Numbers{2301, 55, 17, 50, 122, 10, 2423})
                                                                : (Numbers{2301, 55, 18, 50, 123, 10, 2434}));
        EXPECT_EQ(VolumesOf(set.Totals), userHour ? (Numbers{7027, 0, 0, 50, 177, 10, 7214})
                                                  : (Numbers{7027, 0, 0, 50, 178, 10, 7215}));
        EXPECT_EQ((Numbers{set.Totals.Members[0].Tns0Itog, set.Totals.Members[0].Tns1Itog}),
                  (Numbers{22, 7}));
        // The recorder stood through the day of 3 March between two records: the channel measured nothing in
        // its hours, and its members bill them as downtime.
        EXPECT_FALSE(sets.at(2).Totals.NoData);
        EXPECT_THAT(Each(sets[2], &Row::Qnorm), testing::AllOf(testing::SizeIs(24), testing::Each(0)));
        EXPECT_EQ(VolumesOf(sets[2].Totals), (Numbers{0, 0, 0, 0, 7200, 0, 7200}));
        EXPECT_EQ(sets[2].Totals.Members.size(), 2U);
    }
}

TEST(VirtualChannel, MarksItsBillWhenAMembersLossesAreLost)
{
    ReportRun run(ThreeLines(), RecorderDump, kSum);
    run.Over(March(1), March(1)).AtUserHour(10).Hourly();
    run.Answer.Common800.ConstantsRings[1] = {.Lap = 1, .Position = 5};
    EXPECT_EQ(VolumesOf(PrepareHours800VChReportUserHour(JudgeReport(run.Source())).Sets.at(0).Totals),
              (Numbers{7200, 0, 0, 0, 0, -1, -1}));

    run.AtUserHour(std::nullopt).Hourly();
    run.Answer.Common800.DailyLosses[1] = 0xFFFF'FFFF;
    const s800ReportItog erased = PrepareHours800VChReport(JudgeReport(run.Source())).Sets.at(0).Totals;
    EXPECT_EQ(VolumesOf(erased.Members.at(1)), (Numbers{4800, 0, 0, 0, 0, -1, 4800}));
    EXPECT_EQ(VolumesOf(erased), (Numbers{7200, 0, 0, 0, 0, -1, -1}));
}

/// Loses the answers to the reads of transducer 2's block: memory blocks 96 and 97, which register 0x84
/// points at before they are read.
sim::Fault LoseSecondBlock(const sim::Wire& wire)
{
    return [&wire](Bytes frame) {
        const auto pointer = std::ranges::find_if(wire.Frames | std::views::reverse,
                                                  [](const Bytes& request) { return request[1] == 16; });
        const bool second = pointer != wire.Frames.rend() && (*pointer)[3] == 0x84 &&
                            ((*pointer)[7] << 8 | (*pointer)[8]) / 4 == 24;
        return wire.Frames.back()[1] == 3 && second ? sim::Reply() : sim::Reply{{std::move(frame)}};
    };
}

TEST(VirtualChannel, ShowsAMemberWhoseBlockWasNotReadAsNotRead)
{
    for (const bool erased : {true, false}) {
        SCOPED_TRACE(erased ? "erased" : "lost");
        ReportRun run(ThreeLines(), Rtu, kSum);
        run.Options.IgnoreCorrectEEP = true;
        if (erased)
            run.Recorder.Flash().Poke(24, 0, Bytes(512, 0xFF));
        else
            run.Wire->EveryAnswer = LoseSecondBlock(*run.Wire);

        const ReportSet set = run.Daily();
        EXPECT_EQ(set.HeadText.value(2), "ПП1 № 1001,ПП2 № не прочитан");
        EXPECT_THAT(set.Totals.Members.at(0).MemberPP, testing::Optional(1001U));
        EXPECT_EQ(set.Totals.Members.at(1).MemberPP, std::nullopt);
        EXPECT_THAT(run.Stages().filter("данных ПП 2"),
                    ElementsAre("Получаем блок данных ПП 2", "Ошибка при чтении блока данных ПП 2",
                                "Блок данных ПП 2 не прочитан"));
        EXPECT_THAT(run.Stages().filter("получен. ПП"), ElementsAre("Блок данных ПП №1получен. ПП № 1001"));
    }
}

TEST(VirtualChannel, ReadsNoDiagnosticsAndWarnsOfHourlyLosses)
{
    ReportRun run(ThreeLines(987), Rtu, kSum);
    EXPECT_EQ(run.Hourly().size(), 4U);
    EXPECT_TRUE(run.Answer.pDiagDayRec.empty());
    EXPECT_EQ(run.View.Messages.filter("проверьте Vптп").size(), 1);
}

// Its first member names the meter, in its archives as in its report, so that one link section serves all.
TEST(VirtualChannel, NamesTheMeterAfterItsFirstMemberInItsArchivesAsInItsReport)
{
    sim::Meter meter(850, 3);
    meter.Formulas[0] = 0x28; // Q2 + Q3
    for (const ConnectionCode code : {Fl2Recorder, Rtu}) {
        SCOPED_TRACE(static_cast<int>(code));
        ReportRun report(meter, code, kSum);
        report.Options.PriborNumber = "999"; // the meter before
        report.Daily();
        EXPECT_TRUE(report.Report.FileName.startsWith("1002_ПП5_(Days_Report)_("));
        EXPECT_THAT(report.View.SavedLinks, ElementsAre(1002));

        const std::pair<bool (*)(RunContext&), QString> archives[] = {{ReadDaysArchive, "_DaysVCh_"},
                                                                      {ReadHoursArchive, "_HoursVCh_"}};
        for (const auto& [read, tag] : archives) {
            MeterRun archive(meter, code, kSum);
            archive.Options.PriborNumber = "999";
            archive.Options.AutoSaveArchFilesDir = archive.Folder.path();
            ASSERT_TRUE(read(archive.Context)) << archive.Log().toStdString();
            EXPECT_THAT(QDir(archive.Folder.path()).entryList({"1002" + tag + "*.txt"}), testing::SizeIs(1));
            EXPECT_THAT(archive.View.SavedLinks, ElementsAre(1002));
        }
    }
}

} // namespace
} // namespace tamiq
