#include "base/code_page.h"
#include "report/data/report_run.h"

namespace tamiq {
namespace {

using namespace test;
using enum ConnectionCode;
using testing::Contains;
using testing::ElementsAre;

using Runner = bool (*)(RunContext&, Report&);

/// Rows as they compare: a mean that is not available, as in an hour without a record, is not a number, which
/// equals nothing, not even itself.
std::vector<Row> Comparable(std::vector<Row> rows)
{
    for (Row& row : rows) {
        for (float* mean : {&row.Temperature, &row.Pressure, &row.Heat, &row.HeatCounter}) {
            if (std::isnan(*mean))
                *mean = std::numeric_limits<float>::infinity();
        }
    }
    return rows;
}

TEST(ReportRuns, GiveTheSameRowsAndCodesOverALinkAndFromAnImageAfterAnotherMeter)
{
    const sim::Meter meter = TroubledMeter(850);
    sim::Meter other(850);
    other.PP(1).Steady.Flow = 7;
    other.PP(1).ContractChanges = {{March(1, 12), {.Flow = 999}}};

    for (const Runner build : {BuildDaysReport, BuildHoursReport}) {
        ReportRun image(meter, Fl2Recorder);
        ASSERT_TRUE(build(image.Context, image.Report));

        sim::Recorder recorder(meter);
        ReportRun live(other, Rtu);
        ASSERT_TRUE(build(live.Context, live.Report));
        Attach(live, recorder, Rtu);
        ASSERT_TRUE(build(live.Context, live.Report));

        ASSERT_EQ(live.Report.Sets.size(), image.Report.Sets.size());
        for (std::size_t i = 0; i < image.Report.Sets.size(); ++i) {
            const ReportSet& expected = image.Report.Sets[i];
            const ReportSet& set = live.Report.Sets[i];
            EXPECT_EQ(Comparable(set.Rows), Comparable(expected.Rows));
            EXPECT_EQ(set.Totals.ItogCRC + set.Totals.PinDigits,
                      expected.Totals.ItogCRC + expected.Totals.PinDigits);
            EXPECT_EQ(set.HeadText + set.NoteText, expected.HeadText + expected.NoteText);
        }
    }
}

TEST(ReportRuns, FailAndLeaveTheLastReportAloneWhenThereIsNothingToShow)
{
    // The meter's archive spans 1 March 10:00 to 4 March 10:00; a day is dated by its start.
    const QString asked = "запрошен период 20.03.2024 - 21.03.2024, в архиве ";
    const QString reversed =
        "запрошен период 02.03.2024 - 01.03.2024: даты в обратном порядке, начало позже конца";
    const struct {
        Runner Build;
        int Firmware;
        int FirstDay;
        int LastDay;
        std::optional<int> UserHour;
        ErrorCode Code;
        QString FailedOn;
    } cases[] = {
        {BuildDaysReport,
         850,
         20,
         21,
         {},
         ErrorCode::NoDailyData,
         asked + "записи с 01.03.2024 по 03.03.2024"},
        {BuildDaysReport, 860, 20, 21, {}, ErrorCode::NoDailyData, asked + "нет записей"},
        {BuildDaysReport, 860, 20, 21, 10, ErrorCode::NoDailyData,
         asked + "записи с 01.03.2024 по 04.03.2024"},
        {BuildDaysReport,
         450,
         20,
         21,
         {},
         ErrorCode::NoDailyData,
         asked + "записи с 01.03.2024 по 04.03.2024"},
        {BuildDaysReport, 850, 2, 1, {}, ErrorCode::NoDailyData, reversed},
        {BuildDaysReport, 860, 2, 1, {}, ErrorCode::NoDailyData, reversed},
        {BuildHoursReport, 850, 2, 1, {}, ErrorCode::NoHourlyData, reversed},
        {BuildHoursReport, 470, 2, 1, {}, ErrorCode::NoHourlyData, reversed},
        {BuildDaysReport, 550, 1, 2, {}, ErrorCode::NotSupported, {}},
        {BuildHoursReport, 850, 1, 2, 24, ErrorCode::ReportHourOutOfRange, {}},
    };
    for (const auto& each : cases) {
        ReportRun run(sim::Meter(each.Firmware), Rtu);
        run.Over(March(each.FirstDay), March(each.LastDay)).AtUserHour(each.UserHour).Report.FileName =
            "last";
        EXPECT_FALSE(each.Build(run.Context, run.Report));
        SCOPED_TRACE(run.Log().toStdString());
        EXPECT_EQ(run.Answer.ErrorCode, each.Code);
        EXPECT_TRUE(run.Stages().back().startsWith("Ошибка при формировании"));
        EXPECT_EQ(ColumnOf(*run.Request.ActionLogGrid, kLogDetail).last(),
                  ErrorDetail(each.Code, 0) + (each.FailedOn.isEmpty() ? "" : " (" + each.FailedOn + ")"));
        EXPECT_EQ(run.Stages().contains("Отчетный час должен быть от 0 до 23, а задан 24"),
                  each.UserHour == 24);
        EXPECT_EQ(run.Report.FileName, "last");
    }

    // An unattended run refuses the hour without waiting for a click.
    ReportRun unattended(sim::Meter(850), Rtu);
    unattended.Options.Unattended = true;
    EXPECT_FALSE(
        BuildHoursReport(unattended.Over(March(1), March(2)).AtUserHour(24).Context, unattended.Report));
    EXPECT_THAT(unattended.View.Messages, testing::IsEmpty());
    EXPECT_EQ(unattended.View.Faults.filter("Отчетный час должен быть от 0 до 23").size(), 1);
}

TEST(ReportRuns, FailAnHourlyReportOfAPeriodThatHoldsNoRecordBeforeTheArchiveAsAfterIt)
{
    // The meter's hours span 1 March 10:00 to 4 March 10:00. A job must not file a bill of "*" as done.
    sim::Meter channels(850, 2);
    channels.Formulas[0] = 0x0A;
    const struct {
        sim::Meter Meter;
        ConnectionCode Link;
        int Channel;
        std::optional<int> UserHour;
        const char* Span;
    } cases[] = {
        {sim::Meter(850), Rtu, 1, {}, "записи с 01.03.2024 по 04.03.2024"},
        {sim::Meter(850), Fl2Recorder, 1, 10, "записи с 01.03.2024 по 04.03.2024"},
        {sim::Meter(860), Rtu, 1, {}, "нет записей"},
        {sim::Meter(987), Fl2Recorder, 1, 0, "записи с 01.03.2024 по 04.03.2024"},
        {sim::Meter(450), Rtu, 1, {}, "записи с 01.03.2024 по 04.03.2024"},
        {sim::Meter(470), Rtu, 1, {}, "нет записей"},
        {channels, Rtu, 5, {}, "записи с 01.03.2024 по 04.03.2024"},
        {channels, Fl2Recorder, 5, 0, "записи с 01.03.2024 по 04.03.2024"},
    };
    const std::pair<sim::Time, sim::Time> periods[] = {
        {sim::At(2024, 2, 20), sim::At(2024, 2, 24)},
        {sim::At(2020, 1, 1), sim::At(2020, 1, 5)},
        {March(20), March(21)},
    };
    for (const auto& each : cases) {
        for (const auto& [from, to] : periods) {
            ReportRun run(each.Meter, each.Link, each.Channel);
            run.Over(from, to).AtUserHour(each.UserHour).Report.FileName = "last";
            SCOPED_TRACE(QString("%1 ПП%2 %3")
                             .arg(each.Meter.Firmware)
                             .arg(each.Channel)
                             .arg(FormatDate(from))
                             .toStdString());
            EXPECT_FALSE(BuildHoursReport(run.Context, run.Report)) << run.Log().toStdString();
            EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoHourlyData);
            EXPECT_EQ(ColumnOf(*run.Request.ActionLogGrid, kLogDetail).last(),
                      ErrorDetail(ErrorCode::NoHourlyData, 0) +
                          QString(" (запрошен период %1 - %2, в архиве %3)")
                              .arg(FormatDate(from), FormatDate(to), each.Span));
            EXPECT_EQ(run.Report.FileName, "last");
        }

        // A period that reaches into the archive keeps its days without records.
        ReportRun run(each.Meter, each.Link, each.Channel);
        run.Over(sim::At(2024, 2, 28), March(1)).AtUserHour(each.UserHour);
        const std::vector<ReportSet> sets = run.Hourly();
        ASSERT_EQ(sets.size(), 3U);
        EXPECT_TRUE(sets[0].Totals.NoData && sets[1].Totals.NoData);
        EXPECT_FALSE(sets[2].Totals.NoData);
    }
}

// Where the run read no transducer's block, its report is named after the number that names its text files.
TEST(ReportRuns, NameTheReportAfterTheNumberThatTheRunRead)
{
    ReportRun run(sim::Meter(750), Rtu);
    run.Options.PriborNumber = "999"; // the meter before
    run.Daily();
    EXPECT_TRUE(run.Report.FileName.startsWith("7001_(Days_Report)_(")) << run.Report.FileName.toStdString();
}

TEST(ReportRuns, RefuseAOneHourImageBeforeReadingIt)
{
    const sim::Meter meter(850);
    const std::pair<Runner, const char*> cases[] = {{BuildDaysReport, "посуточного"},
                                                    {BuildHoursReport, "почасового"}};
    for (const auto& [build, archive] : cases) {
        ReportRun run(meter);
        run.Open("hour.fl1", sim::Fl1OneHourImage(meter));
        EXPECT_FALSE(build(run.Context, run.Report));
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoSuchArchiveOnFlash);
        EXPECT_EQ(run.Stages().back(),
                  QString("Файл FL1 со срезом одного часа не содержит %1 архива!").arg(archive));
        EXPECT_FALSE(run.Stages().contains("Получаем блок общих данных"));
        EXPECT_THAT(run.View.Messages,
                    ElementsAre("Ошибка № -81: Данный вид архива отсутствует на флэш/в файле!"));
    }
}

TEST(ReportRuns, StopWhenTheUserCancelsAReading)
{
    ReportRun run(TroubledMeter(850), Rtu);
    run.CancelAt("Архив констант получен");
    EXPECT_FALSE(BuildHoursReport(run.Context, run.Report));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_TRUE(run.Report.Sets.empty());
}

TEST(ReportRuns, WarnOfFirmwareWithoutTheQuickRequestAndOfTooManyDays)
{
    ReportRun slow(TroubledMeter(466), Rtu);
    EXPECT_EQ(slow.Daily().Totals.VitogItog, 10820);
    EXPECT_EQ(slow.View.Messages.filter("Команда 9").size(), 1);

    // This one is a box in an unattended run too.
    ReportRun unattended(TroubledMeter(466), Rtu);
    unattended.Options.Unattended = true;
    unattended.Daily();
    EXPECT_EQ(unattended.View.Messages.filter("Команда 9").size(), 1);

    sim::Meter lasting(750);
    lasting.Clock = sim::At(2028, 1, 1);
    ReportRun endless(lasting);
    endless.Over(March(1), March(1) + std::chrono::days(1200));
    EXPECT_EQ(endless.Hourly().size(), 1200U);
    EXPECT_THAT(
        endless.View.Messages,
        ElementsAre("Внимание!: Период слишком велик: в отчет вошли только первые 1200 суточных отчетов, по "
                    "13.06.2027"));
}

struct PrintRun : ReportRun {
    explicit PrintRun(const QString& printout) : ReportRun(sim::Meter(850), Printout)
    {
        Recorder.Printout = ToCp866(printout);
    }
};

TEST(PrintoutCapture, GathersTheLinesOfEachSheet)
{
    PrintRun run("Отчет\r\nBreakPage\r\na\rb\nc" + QString(QChar(0)) + "cut\r\n\fЛист 2\r\n" +
                 QString(1100, 'x') + "\r\nunfinished\x1A");
    run.Options.PeriodChoice = PeriodKind::Month;
    run.Options.PeriodFrom = sim::At(2024, 4, 1);
    ASSERT_TRUE(BuildDaysReport(run.Context, run.Report)) << run.Log().toStdString();

    EXPECT_THAT(run.Report.PrintoutPages,
                ElementsAre(ElementsAre("Отчет", "BreakPage", "a\rb\nc"),
                            ElementsAre("\fЛист 2", QString(1056, 'x'), QString(44, 'x'))));
    EXPECT_EQ(run.Report.Form, ReportForm::frxPrintReport);
    EXPECT_TRUE(run.Report.FileName.startsWith("Printout_(Days_Report)_(2024.04.10_"));
    EXPECT_THAT(run.Stages(),
                ElementsAre("Устанавливаем соединение", "Соединение установлено", "Инициализируем печать",
                            "Печать посуточного отчета за  месяц с 01.04.2024 по 10.04.2024"));
    EXPECT_THAT(ColumnOf(run.ExchangeLog, 0), Contains(QString(80, '-')));

    PrintRun whole("\x1A");
    whole.Options.PeriodChoice = PeriodKind::Whole;
    ASSERT_TRUE(BuildHoursReport(whole.Context, whole.Report)) << whole.Log().toStdString();
    EXPECT_EQ(whole.Stages().back(), "Печать почасового отчета за ");
}

TEST(PrintoutCapture, WaitsForTheEndUntilCancelledOrCutOff)
{
    using namespace std::chrono_literals;

    PrintRun silent("Отчет\r\n");
    silent.View.Cancels = [&] { return silent.Clock.Elapsed() > 1min; };
    EXPECT_FALSE(BuildHoursReport(silent.Context, silent.Report));
    EXPECT_EQ(silent.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_THAT(silent.Stages(), Contains("Процесс формирования почасового отчета прерван!"));

    PrintRun unplugged("");
    unplugged.Wire->EveryAnswer = [](Bytes frame) {
        return sim::Reply{{std::move(frame)}, {.Data = {'a'}, .Delay = 1s, .ThenCloses = true}};
    };
    unplugged.Recorder.Printout = {'b'};
    EXPECT_FALSE(BuildHoursReport(unplugged.Context, unplugged.Report));
    EXPECT_EQ(unplugged.Answer.ErrorCode, ErrorCode::NoAnswer);
    EXPECT_EQ(unplugged.View.FrontPage, WorkPage::ExchangeLog);
}

} // namespace
} // namespace tamiq
