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

TEST(CommandLine, MatchesOptionsByTheirBeginningAndFallsBack)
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

TEST(CommandLine, TellsWhatItCouldNotUseAndWhatItTookInstead)
{
    const struct {
        const char* Line;
        QStringList Complaints;
    } cases[] = {
        {"-fl2repday period -dt1 01.02.2024 -dt2 2024-02-05",
         {"-dt2 \"2024-02-05\": не дата вида ДД.ММ.ГГГГ; взят period: 01.02.2024 - 29.02.2024"}},
        {"-fl2repday month -dt1 2024-03-01",
         {"-dt1 \"2024-03-01\": не дата вида ДД.ММ.ГГГГ; взят month: 01.03.2024 - 19.03.2024"}},
        {"-fl2repday period -dt2 05.03.2024",
         {"-dt2 \"05.03.2024\": без -dt1 не действует; взят period: 01.03.2024 - 19.03.2024"}},
        {"-fl2repday mnth -pdfautosave",
         {"-fl2repday \"mnth\": нет такого вида периода; взят month: 01.03.2024 - 19.03.2024"}},
        {"-fl2repdya month",
         {"\"-fl2repdya\": нет такого ключа; пропущено", "\"month\": нет такого ключа; пропущено"}},
        {"--help", {"\"--help\": нет такого ключа; пропущено"}},
        {"-pdfautosave yes -dt1 31.02.2024",
         {"\"yes\": нет такого ключа; пропущено",
          "-dt1 \"31.02.2024\": не дата вида ДД.ММ.ГГГГ; отчет не заказан"}},
        {"-pp 12 -fl2repday", {"-pp \"12\": ПП не от 1 до 9; взят ПП № 1"}},
        {"-pp 258", {"-pp \"258\": ПП не от 1 до 9; взят ПП № 2"}},
        {"-pp four", {"-pp \"four\": не число; взят ПП № 1"}},
        {"-selfrephour 25", {"-selfrephour \"25\": час не от 0 до 24; свой отчетный час не используется"}},
        {"-rsspeed fast", {"-rsspeed \"fast\": не число; взято 4800"}},
        {"-connecttype x", {"-connecttype \"x\": не число; взято 0"}},
        {"-rsaddr -rsport", {"-rsaddr \"-rsport\": не число; взято 1", "-rsport без значения; взято 1"}},
        {"-fl2file", {"-fl2file без значения; файл не назван"}},
        {"-i /no/such.ini", {"-i \"/no/such.ini\": нет такого файла; взят файл настроек программы"}},
        // Values that the command line takes, but that the run then uses otherwise than asked.
        {"-fl2file -fl2repday month", {"-fl2file \"-fl2repday\": ключ, а не путь; взят как путь к файлу"}},
        {"-fl1file -pp 2", {"-fl1file \"-pp\": ключ, а не путь; взят как путь к файлу"}},
        {"-selfrephour 24 -fl2rephour",
         {"-selfrephour \"24\": отчет строится по часу от 0 до 23; с часом 24 он не строится (Ошибка № "
          "-1011)"}},
        {"-fl2repday month -dt1 05.03.2024",
         {"-dt1 \"05.03.2024\": отчет за месяц начинается с этой даты, а не с 1-го числа; взят month: "
          "05.03.2024 - 19.03.2024"}},
        {"-rsrephour -dt1 15.02.2024",
         {"-dt1 \"15.02.2024\": отчет за месяц начинается с этой даты, а не с 1-го числа; взят month: "
          "15.02.2024 - 29.02.2024"}},
        // A channel's daily report is cut at the recorder's own hour.
        {"-selfrephour 23 -fl2repday -pp 5",
         {"-selfrephour \"23\": посуточный отчет суммарно-разностного канала строится по отчетному часу "
          "регистратора; свой отчетный час не используется"}},
        {"-rsrepday day -pp 9 -selfrephour 0",
         {"-selfrephour \"0\": посуточный отчет суммарно-разностного канала строится по отчетному часу "
          "регистратора; свой отчетный час не используется"}},
        {"-connecttype 5 -rsrepday",
         {"-connecttype \"5\": отчет из прибора идет по ModBus RTU через COM-порт, какой бы протокол ни был "
          "выбран; взят ModBus RTU"}},
        {"-rsrephour day -connecttype 9",
         {"-connecttype \"9\": отчет из прибора идет по ModBus RTU через COM-порт, какой бы протокол ни был "
          "выбран; взят ModBus RTU"}},
        // A run does one thing, the last that was asked.
        {"-fl2repday month -fl2rephour day -dt1 05.03.2024",
         {"-fl2repday \"month\": отменен ключом -fl2rephour, запуск выполняет лишь последний из заказанных; "
          "взят day: 05.03.2024 - 05.03.2024"}},
        {"-fl2readarch -rsrepday -fl2readarch",
         {"-fl2readarch: отменен ключом -fl2readarch, запуск выполняет лишь последний из заказанных",
          "-rsrepday: отменен ключом -fl2readarch, запуск выполняет лишь последний из заказанных"}},
        // What the options take, and a word that may be left out, are no complaint.
        {"-fl2file a.fl2 -fl2repday -pdfautosave -dt1 1.3.24 -dt2 05.03.2024 -pp 4 -selfrephour 0", {}},
        {"-fl2rephour -pp 9 -selfrephour 7", {}},
        {"-rsrephour DAY -autoexit -rsspeed 1200 -connecttype 0 -rsport 70000", {}},
        {"-fl2repday period -dt1 05.03.2024 -connecttype 5 -selfrephour 23", {}},
        {"-fl2rephour -connecttype 11 -dt1 01.02.2024", {}},
        {"-fl2file -i",
         {"-fl2file \"-i\": ключ, а не путь; взят как путь к файлу", "-i без значения; взят файл "
                                                                     "настроек программы"}},
        {"A.FL2", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Parse(each.Line).Complaints, each.Complaints) << each.Line;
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
