#include "report/data/report_run.h"
#include "report/render/report_output.h"
#include "report/render/report_preview.h"
#include "support/pdf_text.h"
#include "support/test_run.h"

#include <QPrinter>

namespace tamiq {
namespace {

using namespace std::chrono_literals;

using test::Says;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;
using Row = sDay800ReportCD;

Report MakeReport(ReportForm form, int rows, int headLines = 15)
{
    ReportSet set;
    set.TitleText =
        QStringList{"Отчет за март", "Сохранен сегодня", "Предприятие-владелец: <b>Завод</b> <sub>1</sub>"};
    set.HeadText = QStringList(headLines, "Строка шапки");
    set.NoteText = QStringList{"      Нештатные ситуации ПП № 7", "Типа НС0"};
    const Date first = *MakeDate(2024, 3, 1);
    for (int i = 0; i < rows; ++i) {
        const Date day = first + std::chrono::days(i);
        set.Rows.push_back({.RowNumber = i + 1,
                            .DateBegin = day,
                            .ReportDate = day + 34h,
                            .ReportDateText = "01.03.24 11:00",
                            .Temperature = -1,
                            .Pressure = 350.25F,
                            .Qnorm = 1'000'001 + i,
                            .Qrab = 300,
                            .Vnorm = 9'999'999,
                            .Vrab = 77,
                            .Heat = 1.5F,
                            .HeatCounter = 20.25F,
                            .PPQnu = {10, -1, 11, -1},
                            .TimeRuntime = 65'535.5,
                            .TimeOn = 24,
                            .Vitog = 1'000'008 + i,
                            .Vns = 2,
                            .Vptp = 5,
                            .CRC = "00AB12CD"});
    }
    s800ReportItog& totals = set.Totals;
    totals.PeriodName = "март 2024 г.";
    totals.VnuItog = 31'000'496;
    totals.VitogItog = 31'000'713;
    totals.TimeOnItog = 31;
    totals.ItogCRC = "FEDC0001";
    totals.PinDigits = "0972";
    totals.PinLetters = "WW";
    totals.Supplier = "Иванов И.И.   ";
    return {.Form = form, .FileName = "7_(Days_Report)_.pdf", .Sets = {set}};
}

struct ReportPages : testing::Test {
    QTemporaryDir folder;
    QString path = folder.filePath("report.pdf");

    QStringList Pages(const Report& report)
    {
        EXPECT_TRUE(ExportReportPdf(report, path));
        return test::PdfPages(path);
    }
};

TEST_F(ReportPages, AMonthFitsOnTheSignedPage)
{
    EXPECT_THAT(
        Pages(MakeReport(ReportForm::frxKX800Report, 31)),
        ElementsAre(AllOf(Says("<b>Завод</b> <sub>1</sub>"), Says("Строка шапки"),
                          Says("31 31.03 01.04.2024 10:00 -1,0 350,3 1000031 2 5 1000038 24,0 00AB12CD"),
                          Says("Итого за март 2024 г. 0,0 0,0 31000496 0 0 31000713 744,0"),
                          Says("CRC итога: FEDC0001 PIN-код 0972WW"), Says("Представитель потребителя"),
                          Says("Иванов И.И."), Says("Страница 1 из 3")),
                    Says("1 01.03 02.03.2024 10:00 65535,5 9999999 77 300"), Says("Типа НС0")));

    const QString info = test::RunPoppler("pdfinfo", {path}).simplified();
    EXPECT_THAT(info, AllOf(Says("Title: Велзо-КХ. Коммерческий отчет Subject: Велзо-КХ. Коммерческий отчет"),
                            Says("(A4)"), Not(Says("Error"))));
    EXPECT_THAT(test::RunPoppler("pdffonts", {path}).simplified(),
                AllOf(Says("LiberationSans"), Not(Says("no no"))));
}

TEST_F(ReportPages, TheOptionsAndTheFormChooseThePages)
{
    const auto bare = [](ReportForm form) {
        Report report = MakeReport(form, 2);
        report.PrintsHead = report.PrintsNotes = false;
        return report;
    };
    EXPECT_THAT(Pages(bare(ReportForm::frxKX800Report)),
                ElementsAre(Not(Says("Строка шапки")), Says("9999999")));
    EXPECT_THAT(Pages(bare(ReportForm::frxKX800ReducedReport)),
                ElementsAre(Says("350,3 1000001 1000008 00AB12CD"), Says("Типа НС0")));

    // Only a recorder that keeps the time of НС2, or measures the time without flow, has its column.
    Report old = bare(ReportForm::frxThreeP400PeriodReport);
    old.KeepsTns2 = true;
    Report dry = bare(ReportForm::frxKX800Report);
    dry.CountsNoFlowTime = true;
    dry.Sets[0].Rows[0].NoFlowTime = 5400;
    dry.Sets[0].Totals.NoFlowTime = 9000;
    EXPECT_THAT(Pages(old).at(1), AllOf(Says("Tнс2,"), Not(Says("Нет"))));
    EXPECT_THAT(Pages(dry).at(1), AllOf(Not(Says("Tнс2,")), Says("Нет"), Says("300 0 0 0 0 0 1,50\n"),
                                        Says("Итого за март 2024 г. 0 0 0 0 3\n")));

    Report heat = bare(ReportForm::frx3P400HoursReport);
    heat.Units = ReportUnits::HeatMeter;
    EXPECT_THAT(Pages(heat), ElementsAre(Says("1 01.03.24 11:00 -1,0 350,3 1000001 2 1000008"),
                                         AllOf(Says("Гкал"), Says("9999999 20,250 1,500"))));
}

TEST_F(ReportPages, TheHeadingsNameWhatTheMeterCounts)
{
    struct Meter {
        ReportUnits units;
        QStringList volumes;  ///< on the first page
        QStringList counters; ///< on the second
    };
    const Meter meters[] = {
        {ReportUnits::Volume, {"Qсу,", "м3/сут", "Vитог,"}, {"Vсу,", "Vру,", "Qру,", "м3/сут"}},
        {ReportUnits::Mass, {"Qсу,", "кг/сут", "Mитог,"}, {"Mсу,", "Mру,", "Qру,", "кг/сут"}},
        {ReportUnits::MassVolume, {"Q,", "кг/сут", "Mитог,"}, {"M,", "Vру,", "Qру,", "м3/сут"}},
        {ReportUnits::MassAndHeat, {"Q,", "кг/сут", "Mитог,"}, {"M,", "Теплота,", "Мкал/сут"}},
    };
    for (const Meter& meter : meters) {
        Report report = MakeReport(ReportForm::frxKX800Report, 1);
        report.Units = meter.units;
        const QStringList pages = Pages(report);
        ASSERT_EQ(pages.size(), 3);
        for (const QString& word : meter.volumes)
            EXPECT_THAT(pages[0], Says(word)) << static_cast<int>(meter.units);
        for (const QString& word : meter.counters)
            EXPECT_THAT(pages[1], Says(word)) << static_cast<int>(meter.units);
        if (meter.units != ReportUnits::Volume) {
            EXPECT_THAT(pages[0], Not(Says("м3"))) << static_cast<int>(meter.units);
        }
    }
}

TEST_F(ReportPages, MissingValuesAndMissingDays)
{
    Report report = MakeReport(ReportForm::frxKX800Report, 3);
    ReportSet& set = report.Sets[0];
    set.Rows[0].Vptp = kNotAvailable;
    for (const int day : {1, 2}) {
        set.Rows[day].NoData = set.Rows[day].NsMark = true;
        set.Rows[day].HC = "0";
    }
    // A day without a record still shows what it adds to the billed total.
    set.Rows[1].Vns = set.Rows[1].Vitog = 2400;
    set.Rows[2].Vns = set.Totals.VnsItog = kNotAvailable;
    set.Rows[2].Vitog = 0;
    EXPECT_THAT(Pages(report).front(),
                AllOf(Says("1000001 2 1000008"), Says("2 02.03 03.03.2024 10:00 0! 2400 5 2400\n"),
                      Says("3 03.03 04.03.2024 10:00 0! * 5 0\n"), Says("31000496 * 0")));

    // An hour has no losses of its own, but a day's that are unknown must not pass for none.
    Report hourly = MakeReport(ReportForm::frxKX800HoursReport, 1);
    hourly.Sets[0].Rows[0].Vptp = hourly.Sets[0].Totals.VptpItog = kNotAvailable;
    EXPECT_THAT(Pages(hourly).front(), AllOf(Says("1000001 2 1000008"), Says("31000496 0 * 31000713")));
}

// NaN and the infinities are no measurement; a finite value prints as it is, however large.
TEST_F(ReportPages, AValueThatNoSensorGivesIsNotAvailable)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Report report = MakeReport(ReportForm::frxKX800Report, 3);
    std::vector<Row>& rows = report.Sets[0].Rows;
    rows[0].Temperature = std::numeric_limits<float>::quiet_NaN();
    rows[0].Pressure = kInfinity;
    rows[1].Temperature = -kInfinity;
    rows[1].Pressure = 1e30F;
    report.Sets[0].Totals.Taverage = kNoMean;
    EXPECT_THAT(Pages(report).front(), AllOf(Says("1 01.03 02.03.2024 10:00 * * 1000001"),
                                             Says("2 02.03 03.03.2024 10:00 * 1E+30 1000002"),
                                             Says("Итого за март 2024 г. * 0,0 31000496")));
}

// The recorder closed 2 March with a temperature of minus infinity and no pressure: its row says so, and the
// period's means are those of the other days.
TEST_F(ReportPages, ADayThatNoSensorMeasuredIsNotAvailableOnItsPage)
{
    test::ReportRun run(test::MeterWithFaultyMeans(850));
    run.Over(test::March(1), test::March(3)).Daily();
    EXPECT_THAT(Pages(run.Report).front(),
                AllOf(Says("\n2 02.03 03.03.2024 10:00 * * "), Says("\nИтого за период 20,0 200,0 ")));
}

// 3 March of the troubled meter has no record. Its losses of 10 are in the total of the column as in its row,
// and its bill of 24 h at 150 m³/h holds them where the total does.
TEST_F(ReportPages, ADayWithoutARecordShowsTheLossesThatTheTotalCountsForIt)
{
    using enum ConnectionCode;
    struct Case {
        int firmware;
        ConnectionCode link;
        std::optional<int> userHour;
        const char* bill;
    };
    for (const Case& read : {Case{850, RecorderDump, {}, "3600 10 3600"}, Case{860, Rtu, 10, "3600 10 3610"},
                             Case{860, MbTcpRegisters, {}, "3600 10 3600"}}) {
        SCOPED_TRACE(read.firmware);
        test::ReportRun run(test::TroubledMeter(read.firmware), read.link);
        run.AtUserHour(read.userHour).Daily();
        EXPECT_THAT(
            Pages(run.Report).front(),
            AllOf(Says(QString("\n3 03.03 04.03.2024 10:00 0! ") + read.bill + '\n'), Says(" 3723 40 ")));
    }
}

// A service visit set the standard counter beyond its range at 2 March 14:30: from the record of 15:00 on
// it reads 2,529,631,540 and more, which is no reading of a counter that starts again from 0 at 10,000,000.
// The archive page and the head show "*" there, and the working counter as it goes on. The day opened
// before the set, with the readings that its hours hold then.
TEST_F(ReportPages, ACounterBeyondItsRangeIsNotAvailable)
{
    using enum ConnectionCode;
    for (const auto& [firmware, link] : {std::pair(450, RecorderDump), std::pair(987, Fl2Recorder)}) {
        SCOPED_TRACE(firmware);
        sim::Meter meter(firmware);
        meter.PP(1).VolumeWrap = 4'000'000'000;
        meter.PP(1).CounterSets = {{test::March(2, 14, 30), 2'529'628'640}};
        test::ReportRun run(meter, link);
        const ReportSet set = run.Over(test::March(2), test::March(2)).Hourly().at(0);
        EXPECT_THAT(set.HeadText.mid(set.HeadText.size() - 2),
                    ElementsAre("на момент начала отчетного периода: Vсу=2400 м3; Vру=1200 м3",
                                "на момент конца отчетного периода: Vсу=* м3; Vру=2400 м3"));
        const QStringList pages = Pages(run.Report);
        ASSERT_GE(pages.size(), 2);
        EXPECT_THAT(pages[1], AllOf(Says("\n4 02.03.24 14:00 28,0 2800 1400 "),
                                    Says("\n5 02.03.24 15:00 29,0 * 1450 ")));
        EXPECT_THAT(pages.join('\f'), Not(Says("-1765335756")));
    }
}

TEST_F(ReportPages, AVirtualChannelHasOnePageAndMayBeNegative)
{
    Report report = MakeReport(ReportForm::frx1P800ReportVCh, 31, 35);
    ReportSet& set = report.Sets[0];
    set.Rows[0].Qnorm = set.Totals.VnuItog = set.Totals.VitogItog = -1;
    set.Rows[1] = {.RowNumber = 2, .NoData = true, .Qnorm = -1, .PPQnu = {-1, -1, -1, -1}, .TimeRuntime = -1};
    set.Totals.Members = {{{.VnuItog = 310}, 1, false, 4711}, {{.VnuItog = 311}, 3, true, 4713}};
    EXPECT_THAT(Pages(report),
                ElementsAre(AllOf(Says("65535,5 24,0 -1 10 11"), Says("* 0,0 * * *"), Says("31,0 -1 310 311"),
                                  Says("- ПП3 № 4713 311"), Says("Канал -1 0 0 0 *"))));
}

// A day that the recorder stood through without records, between two of them, measured nothing: each of its
// hours is a row at the readings that it stood at, and each member bills it as downtime at its contract of
// 150 m³/h. The report holds a day with records too, as one of days without them alone is refused.
TEST_F(ReportPages, AVirtualChannelsDayWithoutRecordsShowsWhatEachMemberBills)
{
    sim::Meter meter(850, 2);
    meter.Formulas = {0x0A};
    meter.Outage(test::March(1, 21, 30), test::March(2, 22, 30));
    test::ReportRun run(meter, ConnectionCode::RecorderDump, 5);
    run.Over(test::March(1), test::March(2)).AtUserHour(22).Hourly();
    const QStringList pages = Pages(run.Report);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(
        pages[0],
        AllOf(Says("(01.03.24 22:00 - 02.03.24 22:00)"), Says("ПП1: Vнач=1150 м3; Vкон=1150 м3;"),
              Says("\n1 01.03.24 23:00 0! 11,5 0,0 0 0 0\n"), Says("\n24 02.03.24 22:00 0! 11,5 0,0 0 0 0\n"),
              Says("\n+ ПП1 № 1001 0 1440 3600 0 0 0 3600 0 3600\n"),
              Says("\n+ ПП2 № 1002 0 1440 3600 0 0 0 3600 0 3600\n"), Says("\nКанал 0 0 7200 0 7200\n")));
}

TEST_F(ReportPages, ADeviceReportListsItsTablesUnderTheirCaptions)
{
    ReportSet set = MakeReport(ReportForm::DeviceReport, 0, 2).Sets[0];
    ReportTable& table = set.Tables.emplace_back(ReportTable{"Регистратор"});
    table.Cells.Reset({{.Markup = true}, {}});
    table.Cells.AppendRow({"Q<sub>дог</sub> ПП1, м<sup>3</sup>/ч", "150"});
    // A plant's name may be 136 letters long; it goes on in the next line rather than shrink.
    table.Cells.AppendRow({"Предприятие",
                           "<b>ООО</b> <sub>2</sub> \"Заречный кирпичный завод\", ГРП-2, "
                           "г. Заречный, ул. Промышленная, 14, корпус 2, узел учета газа № 3"});
    table.Cells.AppendRow({"Отчетный час", "10"});
    set.Totals.PinDigits = set.Totals.PinLetters = "";
    EXPECT_THAT(
        Pages({.Form = ReportForm::DeviceReport, .Sets = {set}}),
        ElementsAre(AllOf(Says("Строка шапки\nРегистратор\nQдог ПП1, м3/ч 150\n"),
                          Says("\n<b>ООО</b> <sub>2</sub> \"Заречный кирпичный завод\", ГРП-2, г.\n"
                               "Предприятие\nЗаречный, ул. Промышленная, 14, корпус 2, узел учета газа № 3\n"
                               "Отчетный час 10\n"),
                          Says("CRC итога: FEDC0001\n"), Not(Says("PIN")), Says("Иванов И.И."))));
}

TEST_F(ReportPages, ALongTableRepeatsItsHeadingsAndLosesNoRow)
{
    const QStringList pages = Pages(MakeReport(ReportForm::frxKX800ReducedReport, 90));
    ASSERT_THAT(pages, ElementsAre(Says("строки"), AllOf(Says("строки"), Says("Итого")), Says("Типа НС0")));
    EXPECT_EQ(pages.join("").count("00AB12CD"), 90);
}

TEST_F(ReportPages, APrintoutKeepsTheRecordersSheets)
{
    const Report printout{.Form = ReportForm::frxPrintReport,
                          .PrintoutPages = {{"первая", "BreakPage"}, {"вторая"}, {}}};
    EXPECT_THAT(Pages(printout),
                ElementsAre(AllOf(Says("первая\nBreakPage"), Says(QString(67, '-'))), Says("вторая")));
}

TEST_F(ReportPages, ThePrinterGetsTheChosenPages)
{
    QPrinter printer;
    printer.setOutputFileName(path);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(PrintReport(MakeReport(ReportForm::frxKX800Report, 2), printer));
    EXPECT_THAT(test::PdfPages(path), ElementsAre(Says("Страница 2 из 3"), Says("Страница 3 из 3")));
}

TEST_F(ReportPages, ThePreviewScrollsZoomsAndExports)
{
    test::RecordingView view;
    ReportPreview preview(view, [this] { return folder.path(); });
    preview.resize(800, 600);
    preview.show();
    preview.ShowReport(std::make_shared<Report>(MakeReport(ReportForm::frxKX800Report, 2)));
    const auto click = [&](const char* name) { preview.findChild<QPushButton*>(name)->click(); };

    QScrollBar* const bar = preview.findChild<QAbstractScrollArea*>("frxPreview1")->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int before = bar->maximum();
    click("btZoomIn");
    EXPECT_GT(bar->maximum(), before);
    EXPECT_THAT(preview.findChild<QLabel*>("lblPreviewPosition")->text(), Says("Стр. 2 из 3"));

    view.ChosenFile = folder.filePath("missing/report.pdf");
    click("btExportReportPDF");
    EXPECT_EQ(view.FileQuestions.at(0).ProposedPath, folder.filePath("7_(Days_Report)_.pdf"));
    EXPECT_THAT(view.Messages, ElementsAre(Says("Ошибка № -104")));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    view.ChosenFile = path;
    click("btExportReportPDF");
    EXPECT_EQ(test::PdfPages(path).size(), 3);
}

// As on a screen 800 pixels wide, at the window's least width and beside the calendars on a screen 1024 wide.
TEST_F(ReportPages, ThePreviewKeepsEveryButtonAndThePositionWholeAndApartWhereItIsNarrow)
{
    test::RecordingView view;
    ReportPreview preview(view, [this] { return folder.path(); });
    preview.show();
    preview.ShowReport(std::make_shared<Report>(MakeReport(ReportForm::frxKX800Report, 40)));
    const QWidget& panel = *preview.findChild<QWidget*>("ReportPreviewButtons");
    for (const int width : {800, 392, 350, 272}) {
        SCOPED_TRACE(width);
        preview.resize(width, 600);
        QApplication::processEvents(); // the layouts
        QList<QRect> taken;
        for (const QWidget* const control : panel.findChildren<QWidget*>()) {
            const std::string name = control->objectName().toStdString();
            const QRect place(control->mapTo(&preview, QPoint()), control->size());
            EXPECT_TRUE(control->isVisible()) << name;
            EXPECT_TRUE(preview.rect().contains(place)) << name;
            EXPECT_GE(control->width(), std::min(control->sizeHint().width(), control->maximumWidth()))
                << name;
            for (const QRect& other : taken)
                EXPECT_FALSE(other.intersects(place)) << name;
            taken << place;
        }
    }
    EXPECT_THAT(preview.findChild<QLabel*>("lblPreviewPosition")->text(), Says("Стр. 1 из"));
}

} // namespace
} // namespace tamiq
