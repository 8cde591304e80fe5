// The built program itself, started as an unattended job would start it.

#include "app/screen_choice.h"
#include "sim/image_files.h"
#include "sim/recorder.h"
#include "sim/server.h"
#include "support/built_program.h"
#include "support/full_disk.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/virtual_display.h"

namespace tamiq::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

constexpr int kPatienceMs = 120'000;
/// Long enough for a window that cannot open to have ended the program.
constexpr int kShownMs = 3'000;

/// March 2024 at 5000 and 200 m³/h; channel 5 is their sum.
sim::Meter MarchMeter()
{
    sim::Meter meter(850, 2);
    meter.End = sim::At(2024, 4, 2, 10);
    meter.PP(1).Steady.Flow = 5000;
    meter.Formulas[0] = 0x0A;
    return meter;
}

class Program : public testing::Test {
protected:
    Program() { InstallProgram(folder.path(), process); }

    ~Program() override
    {
        process.kill();
        process.waitForFinished();
    }

    /// False when there is no display to be had.
    bool ShowsOn(const VirtualDisplay& display)
    {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert("DISPLAY", display.Name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(environment);
        return !display.Name().isEmpty();
    }

    /// No display, no platform named, no runtime folder.
    QProcessEnvironment CronEnvironment() const
    {
        QProcessEnvironment cron;
        cron.insert("HOME", folder.path());
        cron.insert("PATH", "/usr/bin:/bin");
        cron.insert("ASAN_OPTIONS", process.processEnvironment().value("ASAN_OPTIONS"));
        return cron;
    }

    QString Image() const
    {
        return sim::SaveFile(folder.filePath("m.fl2"), sim::Fl2Image(sim::MemoryOf(MarchMeter())));
    }
    QStringList Files(const QString& pattern) const { return QDir(folder.path()).entryList({pattern}); }

    void Start(const QStringList& arguments)
    {
        process.setArguments(arguments);
        process.start();
    }

    /// Starts a report that fails, waits until standard error holds every line, and ends the program that
    /// stays open.
    void ExpectFailureTold(const QStringList& arguments, const QStringList& lines, int patienceMs)
    {
        Start(arguments + QStringList{"-pdfautosave", "-autoexit"});
        QString errors;
        const auto told = [&] {
            errors += QString::fromUtf8(process.readAllStandardError());
            return std::ranges::all_of(lines, [&](const QString& line) { return errors.contains(line); });
        };
        EXPECT_TRUE(QTest::qWaitFor(told, patienceMs)) << errors.toStdString();
        EXPECT_EQ(process.state(), QProcess::Running);
        EXPECT_THAT(Files("*.pdf"), testing::IsEmpty());
        process.kill();
        process.waitForFinished();
    }

    /// The pages of the one PDF that a report on March leaves, whose path alone is what the run printed.
    QStringList ReportOnMarch(const QStringList& arguments, const QString& pdfName)
    {
        Start(arguments + QStringList{"month", "-dt1", "01.03.2024", "-pdfautosave", "-autoexit"});
        EXPECT_TRUE(process.waitForFinished(kPatienceMs)) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QStringList files = Files(pdfName);
        EXPECT_EQ(files.size(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardOutput()),
                  folder.filePath(files.value(0)) + '\n');
        return PdfPages(folder.filePath(files.value(0)));
    }

    static void ExpectDailyReport(const QStringList& pages)
    {
        ASSERT_EQ(pages.size(), 3);
        EXPECT_EQ(pages[0].count("20,0 200,0 120000 0 0 120000 24,0"), 31);
        EXPECT_THAT(pages[0], AllOf(Says("Отчет за март 2024 г. (01.03.24 10:00 - 01.04.24 10:00)"),
                                    Says("Итого за март 2024 г. 20,0 200,0 3720000 0 0 3720000 744,0")));
    }

    QTemporaryDir folder;
    QProcess process;
};

TEST_F(Program, PrintsTheDailyReportOfAnImage)
{
    ExpectDailyReport(ReportOnMarch({"-fl2file", Image(), "-fl2repday"}, "1001_(Days_Report)_(*).pdf"));
}

TEST_F(Program, WritesOnlyItsOwnMessagesToStandardErrorWhenStartedByCron)
{
    QProcessEnvironment environment = process.processEnvironment();
    environment.remove("XDG_RUNTIME_DIR"); // cron sets no runtime folder
    process.setProcessEnvironment(environment);
    ExpectDailyReport(ReportOnMarch({"-fl2file", Image(), "-fl2repday"}, "1001_(Days_Report)_(*).pdf"));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), "");
}

TEST_F(Program, MakesTheReportOfAJobInTheEnvironmentThatCronGivesIt)
{
    QProcessEnvironment cron = CronEnvironment();
    process.setProcessEnvironment(cron);
    process.setProgram("/bin/sh");
    Image();
    // As the job of the README: the program by its whole path, and a status that tells a failure.
    const auto job = [&](const QString& image, int patienceS) {
        return QString("pdf=$(timeout %1 %2 -fl2file %3 -fl2repday month -dt1 01.03.2024 -pdfautosave "
                       "-autoexit) && [ -f \"$pdf\" ] || { echo 'no report: see standard error' >&2; exit 1; "
                       "}; echo \"$pdf\"")
            .arg(patienceS)
            .arg(folder.filePath("Tamiq"), image);
    };
    Start({"-c", job("m.fl2", 600)});
    ASSERT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), "");
    const QStringList files = Files("1001_(Days_Report)_(*).pdf");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), folder.filePath(files[0]) + '\n');
    ExpectDailyReport(PdfPages(folder.filePath(files[0])));

    // A display that is named and not there, as where the desktop was left at night, a compositor that is
    // not there, and a platform misspelt: the job tells it, and draws its report offscreen all the same.
    const QString offscreen = "; окно рисуется вне экрана (offscreen)\n";
    const std::tuple<const char*, const char*, QString> screens[] = {
        {"DISPLAY", ":65000", "Экран: DISPLAY \":65000\": экран не отвечает" + offscreen},
        {"WAYLAND_DISPLAY", "wayland-9",
         "Экран: WAYLAND_DISPLAY \"wayland-9\": экран не отвечает" + offscreen},
        {"QT_QPA_PLATFORM", "offscren", "Экран: QT_QPA_PLATFORM \"offscren\": нет платформы offscren (есть "},
    };
    qsizetype reports = files.size();
    for (const auto& [variable, value, told] : screens) {
        SCOPED_TRACE(variable);
        QProcessEnvironment misled = cron;
        misled.insert(variable, value);
        process.setProcessEnvironment(misled);
        Start({"-c", job("m.fl2", 600)});
        ASSERT_TRUE(process.waitForFinished(kPatienceMs));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_THAT(QString::fromUtf8(process.readAllStandardError()).toStdString(),
                    AllOf(StartsWith(told.toStdString()), EndsWith(offscreen.toStdString())));
        EXPECT_EQ(Files("1001_(Days_Report)_(*.pdf").size(), ++reports);
    }

    // A report that fails leaves the program open until `timeout` ends it, and the job ends with 1.
    process.setProcessEnvironment(cron);
    Start({"-c", job("none.fl2", 2)});
    ASSERT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_THAT(process.readAllStandardError().toStdString(), EndsWith("no report: see standard error\n"));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), "");
}

TEST_F(Program, EndsWithAStatusOfItsOwnAndSaysWhyWhereItsWindowCannotOpen)
{
    // What the command line held that was not taken is told first: a mistyped option is the likeliest
    // reason why a job wanted a window.
    const QString nowhere = "окну программы негде открыться, а без него программа выполняет лишь отчеты и "
                            "чтение архивов, заказанные в командной строке\n";
    const QString unknown = "Командная строка: \"%1\": нет такого ключа; пропущено\n";
    const std::tuple<QStringList, QString, QString> runs[] = {
        {{"-fl2repdya", "month"},
         {},
         unknown.arg("-fl2repdya") + unknown.arg("month") + "Экран: DISPLAY и WAYLAND_DISPLAY не заданы; " +
             nowhere},
        {{"m.fl2", "-autoexit"},
         {},
         unknown.arg("m.fl2") + "Экран: DISPLAY и WAYLAND_DISPLAY не заданы; " + nowhere},
        {{}, {}, "Экран: DISPLAY и WAYLAND_DISPLAY не заданы; " + nowhere},
        {{}, ":65000", "Экран: DISPLAY \":65000\": экран не отвечает; " + nowhere},
    };
    for (const auto& [arguments, display, told] : runs) {
        SCOPED_TRACE((arguments.join(' ') + display).toStdString());
        QProcessEnvironment cron = CronEnvironment();
        if (!display.isEmpty())
            cron.insert("DISPLAY", display);
        process.setProcessEnvironment(cron);
        Start(arguments);
        ASSERT_TRUE(process.waitForFinished(kPatienceMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), kNoScreenStatus);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), told);
    }

    // A display that is there takes the window, whatever else is named.
    const VirtualDisplay display;
    if (display.Name().isEmpty())
        GTEST_SKIP() << "no X server";
    QProcessEnvironment desktop = CronEnvironment();
    desktop.insert("DISPLAY", display.Name());
    desktop.insert("WAYLAND_DISPLAY", "wayland-9");
    process.setProcessEnvironment(desktop);
    Start({});
    EXPECT_FALSE(process.waitForFinished(kShownMs));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), "");
}

TEST_F(Program, KeepsEveryReportOfRunsMadeAtOnceIntoOneFolder)
{
    const QStringList arguments{"-fl2file", Image(),      "-fl2repday",   "month",
                                "-dt1",     "01.03.2024", "-pdfautosave", "-autoexit"};
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int run = 0; run < 3; ++run) {
        QProcess& each = *runs.emplace_back(std::make_unique<QProcess>());
        each.setProcessEnvironment(process.processEnvironment());
        each.setWorkingDirectory(folder.path());
        each.setProgram(process.program());
        each.setArguments(arguments);
    }
    for (const auto& run : runs)
        run->start();
    // Each run prints the path of its own file on a line of standard output, and a job takes it from there.
    QStringList printed;
    for (const auto& run : runs) {
        EXPECT_TRUE(run->waitForFinished(kPatienceMs)) << run->readAllStandardError().toStdString();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0);
        const QString output = QString::fromLocal8Bit(run->readAllStandardOutput());
        EXPECT_EQ(output.count('\n'), 1) << output.toStdString();
        printed << output.trimmed();
    }
    // Runs in one second share a name, and all but the first take it with a number.
    const QStringList files = Files("1001_(Days_Report)_(*.pdf");
    EXPECT_EQ(files.size(), 3) << files.join(' ').toStdString();
    QStringList paths;
    for (const QString& file : files) {
        ExpectDailyReport(PdfPages(folder.filePath(file)));
        paths << folder.filePath(file);
    }
    printed.sort();
    EXPECT_EQ(printed, paths);
}

TEST_F(Program, TellsTheFolderThatItUsedInsteadOfOneThatIsNone)
{
    const QString none = folder.filePath("reports");
    const QString plain = folder.filePath("archives");
    QFile(plain).open(QIODevice::WriteOnly);
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[MainOptions]\r\nAutoSaveReportFilesDir=" + none.toUtf8() +
                   "\r\nAutoSaveArchFilesDir=" + plain.toUtf8() + "\r\n");
    settings.close();

    // The report goes to the current folder, and no archive's text file is written, as the Parts have it.
    ExpectDailyReport(ReportOnMarch({"-fl2file", Image(), "-fl2repday"}, "1001_(Days_Report)_(*).pdf"));
    EXPECT_THAT(QString::fromUtf8(process.readAllStandardError()),
                AllOf(Says("Настройки: AutoSaveArchFilesDir \"" + plain +
                           "\": не папка; текстовые файлы архивов не пишутся\n"),
                      Says("Настройки: AutoSaveReportFilesDir \"" + none +
                           "\": нет такой папки; отчет пишется в текущую папку " + folder.path() + '\n')));
    EXPECT_THAT(Files("*.txt"), testing::IsEmpty());
}

TEST_F(Program, TakesAFolderNamedByARelativePathFromTheCurrentFolderOfTheRun)
{
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[MainOptions]\r\nAutoSaveReportFilesDir=reports\r\nAutoSaveArchFilesDir=archives\r\n");
    settings.close();
    const QDir job(folder.filePath("job"));
    ASSERT_TRUE(job.mkpath("reports") && job.mkpath("archives") && QDir(folder.path()).mkpath("reports"));
    process.setWorkingDirectory(job.path());
    Start({"-fl2file", Image(), "-fl2repday", "month", "-dt1", "01.03.2024", "-pdfautosave", "-autoexit"});
    ASSERT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList reports = QDir(job.filePath("reports")).entryList({"*.pdf"});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardOutput()),
              job.filePath("reports/" + reports[0]) + '\n');
    EXPECT_THAT(QDir(job.filePath("archives")).entryList({"1001_Days_Save_(*).txt"}), testing::SizeIs(1));
    EXPECT_THAT(QDir(folder.filePath("reports")).entryList(QDir::Files), testing::IsEmpty());
}

TEST_F(Program, PrintsTheHourlyReportOfAnImage)
{
    // Of two reports asked, the last is made, and the run tells that the other is not.
    const QStringList pages = ReportOnMarch({"-fl2file", Image(), "-fl2repday", "day", "-fl2rephour"},
                                            "1001_(Hours_Report)_(*).pdf");
    EXPECT_EQ(Files("*.pdf").size(), 1);
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardError()),
        "Командная строка: -fl2repday \"day\": отменен ключом -fl2rephour, запуск выполняет лишь последний "
        "из заказанных; взят month: 01.03.2024 - 31.03.2024\n");
    ASSERT_EQ(pages.size(), 93);
    EXPECT_EQ(pages.join("").count("20,0 200,0 5000 0 5000 1,0"), 31 * 24);
    EXPECT_EQ(pages.join("").count("Итого за сутки 20,0 200,0 120000 0 0 120000 24,0"), 31);
}

TEST_F(Program, PrintsTheReportOfAVirtualChannel)
{
    // Its days are the recorder's, and an hour of one's own is told of.
    const QStringList pages = ReportOnMarch(
        {"-fl2file", Image(), "-pp", "5", "-selfrephour", "23", "-fl2repday"}, "*_ПП5_(Days_Report)_(*).pdf");
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardError()),
        "Командная строка: -selfrephour \"23\": посуточный отчет суммарно-разностного канала строится по "
        "отчетному часу регистратора; свой отчетный час не используется\n");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].count("24,0 124800 120000 4800"), 31);
    EXPECT_THAT(pages[0], AllOf(Says("+ ПП2 № 1002 148800"), Says("Канал 3868800")));
}

TEST_F(Program, PrintsTheDailyReportOverASerialLine)
{
    sim::Recorder recorder(MarchMeter());
    sim::Wire wire(recorder, sim::Protocol::Rtu);
    const sim::Server server(wire, sim::Server::Medium::PseudoTerminal);
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[Ports]\r\nCOM3=" + server.Device().toLatin1() + "\r\n");
    settings.close();

    // Whatever protocol was chosen, a report from the device goes over ModBus RTU on the serial port.
    ExpectDailyReport(
        ReportOnMarch({"-connecttype", "5", "-rsport", "3", "-rsrepday"}, "1001_(Days_Report)_(*).pdf"));
    EXPECT_THAT(
        QString::fromUtf8(process.readAllStandardError()),
        Says("Командная строка: -connecttype \"5\": отчет из прибора идет по ModBus RTU через COM-порт"));
}

TEST_F(Program, NamesThePortTheAddressAndTheReasonWhereTheLinkFails)
{
    // It asks for its days by dates, and the password that the run gives is not its own.
    sim::Meter meter(987);
    meter.End = sim::At(2024, 4, 2, 10);
    meter.Password = 0x4321;
    sim::Recorder recorder(meter);
    sim::Wire wire(recorder, sim::Protocol::Rtu);
    const sim::Server server(wire, sim::Server::Medium::PseudoTerminal);
    const QString plain = folder.filePath("plain");
    QFile(plain).open(QIODevice::WriteOnly);
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[Connect]\r\nTimeOut=1\r\n[Pribor]\r\nRetryCount=1\r\n[Ports]\r\nCOM3=" +
                   server.Device().toLatin1() + "\r\nCOM6=" + plain.toUtf8() + "\r\n");
    settings.close();

    const QString notOpened = "Ошибка № -200: Не получилось открыть COM-порт (COM-порт № ";
    const std::pair<QStringList, QString> runs[] = {
        {{"-rsaddr", "7", "-rsport", "3"}, "Ошибка № -3: Нет ответа от прибора! (COM-порт № 3, адрес 7)\n"},
        {{"-rsport", "500"}, notOpened + "500: в системе нет такого порта)\n"},
        {{"-rsport", "6"}, notOpened + "6, " + plain + ": обычный файл, а не последовательный порт)\n"},
        {{"-rsport", "3"},
         "Ошибка № -4: Ошибка ModBus № 3 - значения в поле данных недопустимы для прибора! (прибор отверг "
         "запрос с паролем: возможно, неверно указан пароль)\n"},
    };
    for (const auto& [arguments, line] : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        ExpectFailureTold(arguments + QStringList{"-rsrepday", "day", "-dt1", "01.03.2024"}, {line},
                          kPatienceMs / static_cast<int>(std::size(runs)));
    }
}

TEST_F(Program, WaitsForNoClickOnItsOwnWarningsWhenUnattended)
{
    const VirtualDisplay display;
    if (!ShowsOn(display))
        GTEST_SKIP() << "no X server";

    // Without its build the image does not tell whether the losses are kept hourly.
    sim::Meter meter(985);
    meter.Model = 6;
    meter.Build = 0;
    meter.End = sim::At(2024, 4, 2, 10);
    meter.PP(1).Contract.Losses = 36'000;
    const QString image = sim::SaveFile(folder.filePath("m.fl2"), sim::Fl2Image(sim::MemoryOf(meter)));

    const QStringList pages = ReportOnMarch({"-fl2file", image, "-fl2repday"}, "*_(Days_Report)_(*).pdf");
    EXPECT_EQ(pages.size(), 3);
    EXPECT_THAT(QString(process.readAllStandardError()), Says("проверьте Vптп"));
}

TEST_F(Program, TakesTheSafeAnswerAndShowsNoBoxWhenUnattended)
{
    const VirtualDisplay display;
    if (!ShowsOn(display))
        GTEST_SKIP() << "no X server";

    sim::Meter meter(850, 4);
    meter.End = sim::At(2024, 4, 2, 10);
    meter.PP(4).Connected = false;
    const QString image = sim::SaveFile(folder.filePath("m.fl2"), sim::Fl2Image(sim::MemoryOf(meter)));
    ExpectFailureTold({"-fl2file", image, "-fl2repday", "month", "-dt1", "01.03.2024", "-pp", "4"},
                      {"Внимание!: ПП не подключена! Все равно читать? Нет\n",
                       "Неверные исходные данные: Ошибка № -34: Отсутствуют данные ПП!"},
                      kPatienceMs / 2);

    // The row of a failure that a box reports comes after the box.
    QFile cut(image);
    ASSERT_TRUE(cut.resize(1000));
    ExpectFailureTold({"-fl2file", image, "-fl2repday"},
                      {"Тип флэш-памяти не определен: Ошибка № -22: Файл был прочитан из флэшки неизвестного "
                       "типа! (файл " +
                       image + ", размер файла 1000 байт"},
                      kPatienceMs / 2);
}

TEST_F(Program, AReportGoesOnPastTheFilesThatAFullDiskRefusesAndTellsOfThem)
{
    const QByteArray links = "[PPNum-1001-4]\r\nReqCode=5\r\n";
    const FullDisk disk({{"links.ini", links}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[MainOptions]\r\nAutoSaveArchFilesDir=" + disk.Path().toUtf8() + "\r\n");
    settings.close();

    ExpectDailyReport(ReportOnMarch({"-i", disk.Path("links.ini"), "-fl2file", Image(), "-fl2repday"},
                                    "1001_(Days_Report)_(*).pdf"));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_THAT(errors, Says("Ошибка № -104: Не выходит сохранить файл\nНе удалось записать файл " +
                             disk.Path("1001_")));
    EXPECT_THAT(errors, Says(").txt (нет места на диске)\n"));
    EXPECT_THAT(errors, Says("Ошибка № -104: Не выходит сохранить файл\n" + disk.Path("links.ini") +
                             " (нет места на диске)\n"));
    EXPECT_THAT(disk.Files(), ElementsAre("links.ini"));
    EXPECT_EQ(disk.Content("links.ini"), links);
}

TEST_F(Program, TellsWhyAReadOnlyFolderTakesNoFile)
{
    const FullDisk disk(FullDisk::ReadOnly{});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    QFile settings(folder.filePath("Tamiq.INI"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[MainOptions]\r\nAutoSaveArchFilesDir=" + disk.Path().toUtf8() +
                   "\r\nAutoSaveReportFilesDir=" + disk.Path().toUtf8() + "\r\n");
    settings.close();

    const QString refused = " (файловая система только для чтения)\n";
    ExpectFailureTold({"-fl2file", Image(), "-fl2repday", "month", "-dt1", "01.03.2024"},
                      {"Не удалось создать файл " + disk.Path("1001_Days_Save_("), ").txt" + refused,
                       "Ошибка № -104: Не выходит сохранить файл\n" + disk.Path("1001_(Days_Report)_("),
                       ").pdf" + refused},
                      kPatienceMs);
}

TEST_F(Program, WritesEachArchiveFileWholeOrNotAtAllOnADiskThatFillsUp)
{
    const FullDisk disk({}, 20'000);
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    const QString image = Image();
    const QDir roomy(folder.filePath("roomy"));
    ASSERT_TRUE(roomy.mkpath("."));
    const auto reportInto = [&](const QString& archives) {
        QFile settings(folder.filePath("Tamiq.INI"));
        settings.open(QIODevice::WriteOnly);
        settings.write("[MainOptions]\r\nAutoSaveArchFilesDir=" + archives.toUtf8() + "\r\n");
        settings.close();
        Start({"-fl2file", image, "-fl2rephour", "day", "-dt1", "12.03.2024", "-pdfautosave", "-autoexit"});
        EXPECT_TRUE(process.waitForFinished(kPatienceMs));
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardError());
    };
    const auto content = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The same image gives the same names, which carry its time.
    ASSERT_EQ(reportInto(roomy.path()), "");
    const QStringList written = roomy.entryList(QDir::Files | QDir::Hidden);
    const QString errors = reportInto(disk.Path());
    const QStringList kept = disk.Files();
    EXPECT_GT(kept.size(), 0);
    EXPECT_LT(kept.size(), written.size()) << "the hours do not fit";
    for (const QString& name : written) {
        SCOPED_TRACE(name.toStdString());
        if (kept.contains(name)) {
            EXPECT_EQ(disk.Content(name), content(roomy.filePath(name)));
        } else {
            EXPECT_THAT(errors, Says("Ошибка № -104: Не выходит сохранить файл\nНе удалось записать файл " +
                                     disk.Path(name) + " (нет места на диске)\n"));
        }
    }
    EXPECT_THAT(kept, testing::IsSubsetOf(written));
}

TEST_F(Program, AReportGoesOnWithTheDefaultsPastASettingsFileThatIsNoFile)
{
    const QString settings = folder.filePath("Tamiq.INI");
    const QString refused = "Ошибка № -100: Не выходит открыть файл\n";
    QFile::link("/dev/full", settings);
    ExpectDailyReport(ReportOnMarch({"-fl2file", Image(), "-fl2repday"}, "1001_(Days_Report)_(*).pdf"));
    EXPECT_THAT(QString::fromUtf8(process.readAllStandardError()), Says(refused + settings));
    EXPECT_EQ(QFileInfo(settings).symLinkTarget(), "/dev/full");

    // A link to itself, and "-i" naming a folder.
    QFile::remove(settings);
    QFile::link(settings, settings);
    QFile::remove(folder.filePath(Files("*.pdf").value(0)));
    const QString links = folder.filePath("links");
    QDir().mkdir(links);
    ExpectDailyReport(
        ReportOnMarch({"-i", links, "-fl2file", Image(), "-fl2repday"}, "1001_(Days_Report)_(*).pdf"));
    EXPECT_THAT(QString::fromUtf8(process.readAllStandardError()),
                AllOf(Says(refused + settings), Says(refused + links)));
    EXPECT_EQ(QFileInfo(settings).symLinkTarget(), settings);
}

TEST_F(Program, SaysWhyAnUnattendedReportMadeNothingAndStaysOpen)
{
    const QString image = Image();
    const QString missing = folder.filePath("none.fl2");
    QFile cut(folder.filePath("cut.fl2"));
    ASSERT_TRUE(QFile::copy(image, cut.fileName()) && cut.resize(1000));
    const QString empty = sim::SaveFile(folder.filePath("empty.fl2"), {});
    // A report that was given the wrong name.
    const QString pdf = folder.filePath("report.fl2");
    QFile renamed(pdf);
    ASSERT_TRUE(renamed.open(QIODevice::WriteOnly) && renamed.write("%PDF-1.4\n" + QByteArray(3000, '\0')));
    renamed.close();
    const QString unknownFlash = "Тип флэш-памяти не определен: Ошибка № ";
    const QString days = "Ошибка при формировании посуточного отчета: ";
    const QString noDays = "Ошибка № -501: В посуточном архиве отсутствуют данные за требуемый период";
    const QString inArchive = ", в архиве записи с 01.03.2024 по ";
    const std::pair<QStringList, QStringList> runs[] = {
        {{"-fl2file", image, "-fl2repday", "period", "-dt1", "10.03.2024", "-dt2", "05.03.2024", "-rsspeed",
          "1200"},
         {days + noDays +
              " (запрошен период 10.03.2024 - 05.03.2024: даты в обратном порядке, начало позже конца)",
          "Командная строка: -rsspeed \"1200\": взята 4800"}},
        {{"-fl2file", image, "-fl2rephour", "day", "-dt1", "10.03.2024", "-dt2", "05.03.2024"},
         {"Ошибка при формировании почасового отчета: Ошибка № -502: В почасовом архиве отсутствуют данные за "
          "требуемый период (запрошен период 10.03.2024 - 05.03.2024: даты в обратном порядке, начало позже "
          "конца)"}},
        {{"-fl2file", image, "-fl2repday", "day", "-dt1", "01.01.2020", "--help"},
         {days + noDays + " (запрошен период 01.01.2020 - 01.01.2020" + inArchive + "01.04.2024)",
          "Командная строка: \"--help\": нет такого ключа; пропущено"}},
        // Before the archive as after it.
        {{"-fl2file", image, "-fl2rephour", "period", "-dt1", "01.01.2020", "-dt2", "05.01.2020"},
         {"Ошибка при формировании почасового отчета: Ошибка № -502: В почасовом архиве отсутствуют данные за "
          "требуемый период (запрошен период 01.01.2020 - 05.01.2020" +
          inArchive + "02.04.2024)"}},
        {{"-fl2file", image, "-fl2repday", "month", "-dt1", "01.03.2024", "-selfrephour", "24"},
         {"Командная строка: -selfrephour \"24\": отчет строится по часу от 0 до 23; с часом 24 он не строится "
          "(Ошибка № -1011)",
          days + "Ошибка № -1011: Отчетный час должен быть в пределах от 0 до 23"}},
        {{"-fl2file", "-fl2repday", "month", "-dt1", "01.03.2024"},
         {"Командная строка: -fl2file \"-fl2repday\": ключ, а не путь; взят как путь к файлу",
          "Ошибка № -803: Файл не удается открыть для чтения\n" + folder.filePath("-fl2repday") +
              " (нет такого файла или папки)\n"}},
        // Whatever the current folder of a job.
        {{"-fl2file", "none.fl2", "-fl2repday"},
         {"Ошибка № -803: Файл не удается открыть для чтения\n" + missing +
          " (нет такого файла или папки)\n"}},
        {{"-fl2file", "cut.fl2", "-fl2repday"},
         {unknownFlash + "-22: Файл был прочитан из флэшки неизвестного типа! (файл " + cut.fileName() +
          ", размер файла 1000 байт, ожидался 544900 или 8718340)\n"}},
        {{"-fl2file", "empty.fl2", "-fl2repday"},
         {unknownFlash + "-21: Из файла было прочитано меньше, чем ожидалось! (файл " + empty + ")\n"}},
        {{"-fl2file", pdf, "-fl2repday"},
         {unknownFlash + "-804: Нарушен заголовок файла (файл " + pdf + ")\n"}},
    };
    const int patienceMs = kPatienceMs / static_cast<int>(std::size(runs)); // they share one test's time
    for (const auto& [arguments, lines] : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        ExpectFailureTold(arguments, lines, patienceMs);
    }
}

TEST_F(Program, SavesTheArchivesOfAnImage)
{
    Start({Image()});
    const auto lines = [&](const QString& tag) {
        QFile file(folder.filePath(Files("1001_" + tag + "_Save_(*).txt").value(0)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("\r\n") : 0;
    };
    // It stays open after reading archives. The daily one comes after the hourly one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines("Days") == 1 + 32; }, kPatienceMs));
    EXPECT_EQ(lines("Hours"), 1 + 32 * 24);
}

TEST_F(Program, RefusesToStartWithoutItsLibrary)
{
    QFile::remove(folder.filePath("Morkan.dll"));
    Start({});
    ASSERT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_EQ(process.exitCode(), EXIT_FAILURE);
    EXPECT_THAT(QString(process.readAllStandardError()), Says("Не найден файл Morkan.dll"));
}

TEST(SampleTool, SaysThatItPlaysNoSuchFirmware)
{
    QProcess tool;
    tool.start(QDir(BuildDir()).filePath("tamiq_sample"), {"--firmware", "123", "--serve", "rtu"});
    ASSERT_TRUE(tool.waitForFinished(kPatienceMs));
    EXPECT_EQ(tool.exitCode(), EXIT_FAILURE);
    EXPECT_EQ(QString(tool.readAllStandardError()),
              "There is no recorder with firmware 123 to play: give a number from 300 to 999.\n");
    EXPECT_EQ(QString(tool.readAllStandardOutput()), "");
}

// What the README says of the sample's archives, the tool says too, as the image holds them.
TEST(SampleTool, TellsTheSpanOfItsArchivesAsTheReadmeDoes)
{
    QProcess tool;
    tool.start(QDir(BuildDir()).filePath("tamiq_sample"), {"--help"});
    ASSERT_TRUE(tool.waitForFinished(kPatienceMs));
    const QString help = QString(tool.readAllStandardOutput()).simplified();
    QFile readme(TestsDir() + "/../README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString told = QString::fromUtf8(readme.readAll()).simplified();
    for (const char* const span : {"02.04.2024 11:35", "days from 01.12.2023 to 01.04.2024",
                                   "hours from 24.12.2023 12:00 to 02.04.2024 11:00"}) {
        EXPECT_THAT(help, Says(span));
        EXPECT_THAT(told, Says(span));
    }
}

} // namespace
} // namespace tamiq::test
