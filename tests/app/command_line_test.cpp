#include "app/command_line.h"

namespace tamiq {
namespace {

DateTime At(int year, int month, int day)
{
    return *MakeDateTime({year, month, day, 9, 30, 0});
}

CommandLine Parse(const QString& line, DateTime now = At(2024, 3, 20))
{
    return ParseCommandLine(line.split(u' '), now);
}

TEST(CommandLine, GivesAReportItsPeriod)
{
    const struct {
        const char* Line;
        DateTime Now;
        PeriodKind Kind;
        const char* Period;
    } cases[] = {
        {"-rsrepday", At(2024, 3, 14), PeriodKind::Month, "01.02.2024 29.02.2024"},
        {"-rsrepday", At(2024, 3, 15), PeriodKind::Month, "01.03.2024 14.03.2024"},
        {"-rsrepday", At(2024, 1, 3), PeriodKind::Month, "01.12.2023 31.12.2023"},
        {"-rsrephour DAY", At(2024, 3, 1), PeriodKind::OneDay, "29.02.2024 29.02.2024"},
        {"-fl2repday day -dt1 5.3.24", At(2024, 3, 20), PeriodKind::OneDay, "05.03.2024 05.03.2024"},
        {"-fl2repday period -dt2 10.01.2024", At(2024, 3, 20), PeriodKind::Period, "01.03.2024 19.03.2024"},
        {"-fl2repday period -dt1 10.01.2024", At(2024, 3, 20), PeriodKind::Period, "10.01.2024 31.01.2024"},
        {"-fl2repday -dt1 10.02.2024 -dt2 01.02.2024", At(2024, 3, 20), PeriodKind::Month,
         "10.02.2024 01.02.2024"},
        {"-fl2repday day -dt1 30.02.2024 -dt2", At(2024, 3, 20), PeriodKind::OneDay, "19.03.2024 19.03.2024"},
    };
    for (const auto& each : cases) {
        const CommandLine line = Parse(each.Line, each.Now);
        EXPECT_EQ(line.PeriodChoice, each.Kind) << each.Line;
        EXPECT_EQ(FormatDate(line.ReportPeriod->From) + ' ' + FormatDate(line.ReportPeriod->To), each.Period)
            << each.Line;
    }
}

TEST(CommandLine, MatchesOptionsByTheirBeginningAndFallsBackInSilence)
{
    EXPECT_EQ(Parse("A.FL2").Mode, AutoRunMode::Fl2Archives);
    EXPECT_EQ(Parse("a.fl1").Mode, AutoRunMode::Fl1Archives);
    EXPECT_EQ(Parse("a.fl2 -what").ImageFile, std::nullopt);
    EXPECT_EQ(Parse("-rsrepday -fl2rephour").Mode, AutoRunMode::HoursReportFromFile);
    EXPECT_TRUE(Parse("-AutoExitNow").AutoExit);
    EXPECT_EQ(Parse("-pdfautosave").PPNumber, std::nullopt);
    EXPECT_EQ(Parse("-pp 258").PPNumber, 2);
    EXPECT_EQ(Parse("-pp 12").PPNumber, 1);
    EXPECT_EQ(Parse("-selfrephour 24").ReportHour, 24);
    EXPECT_EQ(Parse("-selfrephour 25").UseReportHour, false);
    EXPECT_EQ(Parse("-rsport -rsaddr 7").Port, 1);
    EXPECT_EQ(Parse("-rsport -rsaddr 7").Address, 7);
    EXPECT_EQ(Parse("-i /no/such.ini").SettingsFile, std::nullopt);
}

TEST(Periods, OfferTheMonthThatIsDueAndEndItByToday)
{
    EXPECT_EQ(FormatDate(DefaultMonth(At(2024, 1, 10))), "01.12.2023");
    EXPECT_EQ(FormatDate(DefaultMonth(At(2024, 3, 5))), "01.02.2024");
    EXPECT_EQ(FormatDate(DefaultMonth(At(2024, 3, 6))), "01.03.2024");

    const DateTime now = At(2024, 6, 20);
    EXPECT_EQ(FormatDate(MonthEnd(*MakeDate(2024, 1, 31), now)), "29.02.2024");
    EXPECT_EQ(FormatDate(MonthEnd(*MakeDate(2023, 12, 15), now)), "14.01.2024");
    EXPECT_EQ(MonthEnd(*MakeDate(2024, 6, 1), now), now);

    EXPECT_THAT(PeriodWarnings(PeriodKind::Month, {At(2024, 7, 1), At(2024, 7, 31)}, now),
                testing::ElementsAre(ErrorCode::MonthEndInFuture, ErrorCode::MonthStartInFuture));
    EXPECT_THAT(PeriodWarnings(PeriodKind::Period, {At(2024, 5, 9), At(2024, 5, 1)}, now),
                testing::IsEmpty());
}

} // namespace
} // namespace tamiq
