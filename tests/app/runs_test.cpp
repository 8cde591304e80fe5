#include "app/test_window.h"
#include "base/code_page.h"
#include "sim/hub.h"
#include "sim/image_files.h"
#include "sim/modem.h"
#include "sim/recorder.h"
#include "sim/sample_meter.h"
#include "sim/server.h"
#include "support/test_run.h"

#include <QDateEdit>

namespace tamiq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class WindowRuns : public testing::Test {
protected:
    void ExpectIdleOn(WorkPage page)
    {
        EXPECT_FALSE(window.Form().IsBusy());
        EXPECT_TRUE(window.Ui().AOPLeft->isVisible());
        EXPECT_FALSE(window.Ui().btCancelArchieveAction->isVisible());
        EXPECT_EQ(window.FrontPage(), page);
    }

    /// The recorder at address 1 keeps silent, so that a run waits.
    void StartOverASilentLine()
    {
        wire.EveryAnswer = sim::Drop();
        window.Wiring->Ports[1] = &wire;
        window.Start();
        window.Click("rbtReadArchieve");
    }

    QStringList Stages(WorkPage log) { return ColumnOf(window.State().Log(log), kLogStage); }

    sim::Recorder recorder;
    sim::Wire wire{recorder, sim::Protocol::Rtu};
    sim::Hub hub{recorder};
    sim::Wire hubWire{hub, sim::Protocol::Rtu};
    sim::Modem modem;
    TestWindow window;
};

TEST_F(WindowRuns, AFailingRunTakesTheWindowRefusesAnotherAndGivesItBack)
{
    StartOverASilentLine();
    int waits = 0;
    window.Clock.OnPause = [&] {
        ++waits;
        EXPECT_FALSE(window.Ui().AOPLeft->isVisible());
        EXPECT_TRUE(window.Ui().btCancelArchieveAction->isVisible());
        EXPECT_EQ(window.FrontPage(), WorkPage::Progress);
        window.Find<QAction>("Start2Action").trigger();
        window.Click("btCancelDial");
    };
    window.Click("btStartAction1");

    EXPECT_GT(waits, 0);
    EXPECT_THAT(window.Wiring->Openings, ElementsAre("COM1"));
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre("Ошибка № -3: " + ErrorText(ErrorCode::NoAnswer)));
    // The row names the port and the address that were asked, which the page "Связь" chooses.
    const Grid& log = window.State().Log(WorkPage::ArchiveLog);
    EXPECT_EQ(log.Cell(log.RowCount() - 1, kLogDetail),
              "Ошибка № -3: Нет ответа от прибора! (COM-порт № 1, адрес 1)");
    ExpectIdleOn(WorkPage::ArchiveLog);
    EXPECT_FALSE(window.Ui().AOPAll->IsTabShown(WorkPage::Progress));
    EXPECT_FALSE(window.State().Request.Port.IsOpen());
    EXPECT_GT(window.State().ExchangeLog.RowCount(), 0);
}

TEST_F(WindowRuns, ClosingTheWindowCancelsTheRunFirst)
{
    StartOverASilentLine();
    window.Clock.OnPause = [&] {
        EXPECT_FALSE(window.Form().close());
        EXPECT_TRUE(window.State().CancelRequested);
    };
    window.Click("btStartAction1");

    EXPECT_FALSE(window.Form().isVisible());
    EXPECT_EQ(window.Settings().Read("MainOptions", "TypeActionChoice"), "1");
}

TEST_F(WindowRuns, AStartThatComesToNothingLeavesTheWindowAndReleasesTheFile)
{
    const QString image = sim::SaveFile(window.Path("m.FL2"), sim::Fl2Image(sim::MemoryOf(sim::Meter())));
    window.Start();
    window.ChooseImage(image);
    window.Dialogs.Agrees = false;
    window.Click("btStartAction1"); // the report on this month, which has not ended

    EXPECT_THAT(window.Dialogs.Questions, ElementsAre("Окончание заданного месяца находится в будущем"));
    EXPECT_EQ(window.State().Request.ImageFile, nullptr);
    EXPECT_TRUE(window.Ui().AOPLeft->isVisible());
    EXPECT_FALSE(window.Ui().AOPPeriodChoice->isVisible()) << "the month calendar went with the start";

    window.Click("rbtReadArchieve");
    window.Click("rbtEventsArch");
    window.Ui().Connect->txPPNumber->setValue(5);
    window.Click("btStartAction1");
    EXPECT_THAT(
        window.Dialogs.Messages,
        ElementsAre(
            "Неверные исходные данные: У виртуальных каналов нет архива событий/констант/изенения состава."));
    EXPECT_EQ(window.State().Request.ImageFile, nullptr);
    ExpectIdleOn(WorkPage::ArchiveLog);
}

TEST_F(WindowRuns, TheFirstStartOnlyLeadsToTheConnectionPageWhenAskedTo)
{
    window.WriteSettings("[MainOptions]\nShowConnectTabBeforeAction=1\n");
    window.Wiring->Ports[1] = &wire;
    window.Start();
    window.Click("btReadCommonBlockEEP");
    window.Click("btStartAction3");
    EXPECT_EQ(window.Ui().AOPLeft->ActivePage(), LeftPage::Connect);
    EXPECT_THAT(window.Wiring->Openings, IsEmpty());

    window.State().CancelRequested = true; // left over from before
    window.Click("btStartAction2");
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    ExpectIdleOn(WorkPage::DeviceData);
    const QString number = window.Ui().Connect->cmbPriborNumber->currentText();
    EXPECT_TRUE(window.Settings().SectionExists("PPNum-" + number + "-0"));
    EXPECT_THAT(window.Form().windowTitle().toStdString(),
                testing::StartsWith("Велзо-КХ. Коммерческий отчет (Тамик. Версия 0.5.3.15) "));
}

TEST_F(WindowRuns, AnEditedCommonBlockIsAwaitedBesideTheServicePage)
{
    window.Wiring->Ports[1] = &wire;
    window.Start();
    window.PressServiceChord();
    window.Click("chbMockUpCommonBlock");
    window.Click("btReadCommonBlockEEP");
    int approvals = 0;
    window.Clock.OnPause = [&] {
        if (window.Find("btMockUpCommonBlock").isVisible() && window.Find("asFullCB").isVisible() &&
            ++approvals == 3)
            window.Click("btMockUpCommonBlock");
    };
    window.Click("btStartAction3");
    EXPECT_EQ(approvals, 3);
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
}

TEST_F(WindowRuns, TheExchangeLogIsNamedAfterTheMeterJustRead)
{
    window.Wiring->Ports[1] = &wire;
    window.Start();
    window.Click("btReadCommonBlockEEP");
    window.Click("btStartAction3");
    window.Find<QPushButton>("btSaveComLog").click();
    EXPECT_EQ(window.Dialogs.FileQuestions.at(0).ProposedPath, "7001 - COMLog.txt");
}

TEST_F(WindowRuns, OpeningAnImageReadsAllItsArchivesAndStaysOpen)
{
    window.Start({sim::SaveFile(window.Path("m.FL2"), sim::Fl2Image(sim::MemoryOf(sim::Meter())))});
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    ExpectIdleOn(WorkPage::HoursArchive);
    EXPECT_GT(window.State().Grids.asHoursArch.RowCount(), 0);
    EXPECT_EQ(window.Ui().Connect->rgConnectType->ItemIndex(), ConnectPage::kFileProtocol);
    EXPECT_FALSE(window.Terminated);

    // The next start goes by the buttons, which the automatic run has left on a report.
    window.Find<QAction>("Start2Action").trigger();
    EXPECT_EQ(window.State().Choices.TypeActionChoice, ActionKind::BuildReport);
    EXPECT_TRUE(window.Ui().AOPAll->IsTabShown(WorkPage::ReportLog));
}

TEST_F(WindowRuns, AllArchivesOfAVirtualChannelAreItsHoursAndDays)
{
    sim::Meter meter(850, 2);
    meter.Formulas[0] = 0x0A;
    const QString image = sim::SaveFile(window.Path("m.FL2"), sim::Fl2Image(sim::MemoryOf(meter)));
    testing::internal::CaptureStderr();
    window.Start({"-fl2file", image, "-fl2readarch", "-pp", "5"});

    EXPECT_THAT(window.Dialogs.Messages, IsEmpty()); // nobody is there to close a box
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("Внимание!: Не бывает суммарного архива событий!"));
    EXPECT_EQ(Stages(WorkPage::ArchiveLog).back(), "Неверные исходные данные");
    ExpectIdleOn(WorkPage::ArchiveLog);
    EXPECT_GT(window.State().Grids.asHoursArch.RowCount(), 0);
    EXPECT_GT(window.State().Grids.asDaysArch.RowCount(), 0);
    EXPECT_TRUE(window.Ui().AOPAll->IsTabShown(WorkPage::DaysArchive));
}

TEST_F(WindowRuns, AnAutomaticRunThatFindsNoImageShowsNoBoxAndNamesTheFile)
{
    const QString missing = window.Path("none.fl2");
    testing::internal::CaptureStderr();
    window.Start({"-fl2file", missing, "-fl2repday", "-autoexit"});
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    EXPECT_THAT(
        testing::internal::GetCapturedStderr(),
        testing::HasSubstr(("Ошибка № -803: Файл не удается открыть для чтения\n" + missing).toStdString()));
    EXPECT_FALSE(window.Terminated);
}

TEST_F(WindowRuns, AFailedRunDoesNotShowTheLastMetersTable)
{
    const QString image = sim::SaveFile(window.Path("m.fl2"), sim::Fl2Image(sim::MemoryOf(sim::Meter(987))));
    window.Start();
    RunGrids& grids = window.State().Grids;
    for (const auto& [button, table] : {std::pair("btReadMiniArch", &grids.asMiniArch),
                                        {"btReadDiagnosticsArch", &grids.asDiagnosHoursArch.Rays[0]}}) {
        window.ChooseImage(image);
        window.Click(button);
        window.Click("btStartAction3");
        ASSERT_GT(table->RowCount(), 0) << button;

        window.Choose(Protocol::Rtu); // there is no such port
        window.Click("btStartAction3");
        EXPECT_EQ(table->RowCount(), 0) << button;
    }
    // Nor the tabs of its rays.
    EXPECT_FALSE(window.Find<QTabWidget>("aopDiagnosHoursArchAllPage").isTabVisible(1));
}

TEST_F(WindowRuns, TheDaysReadOverTheLineAreSavedWhateverThePeriod)
{
    // The 850 cannot be asked for a date: it hands out its whole archive, all the sample's 123 days.
    const struct {
        int Firmware;
        const char* Period;
        int Days;
        const char* First;
        const char* Last;
    } cases[] = {
        {850, "rbtOneDayArch", 123, "01.12.2023 10:00", "01.04.2024 10:00"},
        {850, "rbtFullArch", 123, "01.12.2023 10:00", "01.04.2024 10:00"},
        {860, "rbtOneDayArch", 1, "15.03.2024 10:00", "15.03.2024 10:00"},
    };
    window.Wiring->Ports[1] = &wire;
    for (const auto& [firmware, period, days, first, last] : cases) {
        SCOPED_TRACE(testing::Message() << firmware << ' ' << period);
        recorder.Change([firmware](sim::Meter& meter) { meter = sim::SampleMeter(firmware); });
        const QString folder = window.Path(QString("%1%2").arg(firmware).arg(period));
        ASSERT_TRUE(QDir().mkpath(folder));
        window.Start();
        window.Ui().Options->txAutoSaveArchFilesDir->setText(folder);
        ASSERT_TRUE(window.Ui().Options->chbAutoSaveArchFiles->isChecked());
        window.Click("rbtReadArchieve");
        window.Click("rbtDaysArch");
        window.Click(period);
        auto& picker = window.Find<QDateEdit>("adtpDateChoice");
        picker.selectAll();
        QTest::keyClicks(&picker, "15.03.2024");
        window.Click("btStartAction1");

        EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
        ExpectIdleOn(WorkPage::DaysArchive);
        const Grid& table = window.State().Grids.asDaysArch;
        const QStringList shown = ColumnOf(table, 1);
        ASSERT_EQ(shown.size(), days);
        EXPECT_EQ(shown.first(), first);
        EXPECT_EQ(shown.last(), last);
        EXPECT_THAT(shown, Contains("15.03.2024 10:00"));

        const QStringList files = QDir(folder).entryList({"14862_Days_Save_(*).txt"});
        ASSERT_THAT(files, testing::SizeIs(1));
        QFile file(folder + '/' + files[0]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringList lines = FromCp1251(Bytes(bytes.begin(), bytes.end())).split("\r\n");
        EXPECT_EQ(lines.takeLast(), "");
        EXPECT_TRUE(lines.takeFirst().startsWith("№ п/п\tДата и время"));
        ASSERT_EQ(lines.size(), table.RowCount());
        // The file has the number, the time and the four counters of the table, which are whole numbers.
        constexpr int kFirstCounter = 4;
        for (int row = 0; row < table.RowCount(); ++row) {
            const QStringList fields = lines[row].split('\t');
            EXPECT_EQ(fields.mid(0, 2), RowOf(table, row).mid(0, 2));
            EXPECT_EQ(fields.mid(kFirstCounter, 4), RowOf(table, row).mid(kFirstCounter, 4));
        }
    }
}

TEST_F(WindowRuns, TheSearchPutsTheAddressThatItFindsIntoItsField)
{
    recorder.Change([](sim::Meter& meter) { meter.Address = 3; });
    window.Wiring->Ports[2] = &wire;
    window.Start();
    window.Click("btSearchAddressAndComPort");
    window.Click("chbAlsoDetectCOMPortNumber");
    window.Dialogs.Agrees = false;
    window.State().CancelRequested = true; // left over from before
    window.Click("btStartAction3");

    EXPECT_THAT(window.Dialogs.Questions, ElementsAre("Продолжить поиск на этом же порту?"));
    EXPECT_EQ(window.Ui().Connect->txReqCode->value(), 3);
    const QStringList details = ColumnOf(window.State().Log(WorkPage::AddActionLog), kLogDetail);
    EXPECT_THAT(details, Contains("Адрес прибора: 3; COM-порт № 2"));
    EXPECT_EQ(details.last(), "Найдено приборов: 1");
    ExpectIdleOn(WorkPage::AddActionLog);
}

TEST_F(WindowRuns, TheModemGetsTheScriptOfItsOptionsAsTheUserLeftIt)
{
    window.Wiring->Ports[1] = &modem;
    window.Start();
    window.Ui().Connect->txPhoneNumber->setText("123");
    window.Click("btModemTuning");
    window.Find<QComboBox>("cmbModemType").setCurrentText("Sony-Ericsson GR-47");
    window.Find<QComboBox>("cmbModemPortSpeed").setCurrentText("9600");
    window.Find<QPlainTextEdit>("memSendCommands").appendPlainText("ATI\n");
    window.Click("btStartAction3");

    EXPECT_THAT(
        window.Dialogs.Messages,
        ElementsAre(
            "Внимание!: При скорости между модемом и прибором 9600 стабильная скорость не гарантируется!"));
    EXPECT_THAT(modem.Commands, ElementsAre("AT", "ATS0=1", "AT&D0", "AT+IFC=0,0", "AT+IPR=9600",
                                            "AT+CBST=7,0,1", "AT&W", "ATI"));
    EXPECT_EQ(Stages(WorkPage::AddActionLog).last(), "Процесс настройки вызываемого модема завершен успешно");
    EXPECT_FALSE(window.State().Request.Port.IsOpen());
    ExpectIdleOn(WorkPage::AddActionLog);
}

TEST_F(WindowRuns, AnAutomaticReportKeepsItsPeriodWhateverWasSavedAndStaysOpenAfterAFailure)
{
    window.Clock.Start = *MakeDateTime({2024, 3, 14, 9, 0, 0});
    window.WriteSettings("[MainOptions]\nTypeActionChoice=3\n[Connect]\nConnectType=4\n");
    window.Start({"-rsrepday", "-pdfautosave", "-autoexit"}); // there is no such port

    const RunOptions options = ReadRunOptions(window.Form().Bench());
    EXPECT_EQ(options.PeriodChoice, PeriodKind::Month);
    EXPECT_EQ(FormatDate(options.PeriodFrom), "01.02.2024");
    EXPECT_EQ(FormatDate(options.PeriodTo), "29.02.2024");
    EXPECT_EQ(options.ChosenConnectionCode, ConnectionCode::Rtu);
    EXPECT_FALSE(window.Terminated);
    ExpectIdleOn(WorkPage::ReportLog);
}

TEST_F(WindowRuns, TheLinkTestWatchesAnOfflineNotifierUntilItComes)
{
    hub.NotifierOnline = false;
    window.Wiring->Hosts["192.0.2.1"] = &hubWire;
    window.Start();
    window.Choose(Protocol::TcpDirect);
    const ConnectPage& page = *window.Ui().Connect;
    page.txNotifierIMEI->setText("123456789012345:54321");
    window.Click("btDialing");

    EXPECT_THAT(Stages(WorkPage::ArchiveLog), Contains("Извещатель не подключен к серверу"));
    EXPECT_EQ(Stages(WorkPage::ArchiveLog).last(), "Соединение установлено");
    EXPECT_TRUE(page.txNotifierIMEI->styleSheet().contains("olive"));
    QTimer& timer = *page.TimerCheckNotifierConnect;
    const auto tick = [&] { QMetaObject::invokeMethod(&timer, "timeout"); };
    tick();
    EXPECT_TRUE(timer.isActive());

    hub.NotifierOnline = true;
    tick();
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre("Внимание!: Извещатель подключился к серверу."));
    EXPECT_TRUE(page.txNotifierIMEI->styleSheet().contains("lime"));
    EXPECT_FALSE(timer.isActive());

    window.Click("btCancelDial");
    EXPECT_FALSE(window.State().Request.TcpClient.Connected());
    EXPECT_EQ(page.txNotifierIMEI->styleSheet(), "");
}

/// The machine's own sockets, where a connection that may take no time fails at once.
class MachineSockets : public SimWiring {
public:
    using SimWiring::SimWiring;

    Opened<ByteStream> Connect(const QString& host, int port, std::chrono::milliseconds limit) override
    {
        return machine_->Connect(host, port, limit);
    }

private:
    std::shared_ptr<Wiring> machine_ = SystemWiring();
};

TEST_F(WindowRuns, AGatewayFromALinkSectionWithoutItsWaitConnects)
{
    const std::tuple<Protocol, sim::Protocol, const char*> links[] = {
        {Protocol::MbTcp, sim::Protocol::MbTcp, "[PPNum-7-40]\nMBTCP_Gate"},
        {Protocol::TcpDirect, sim::Protocol::Rtu, "[PPNum-7-60]\nTCP_Gate"}};
    window.Wiring = std::make_shared<MachineSockets>(window.Clock);
    for (const auto& [protocol, framing, section] : links) {
        SCOPED_TRACE(section);
        sim::Wire gateway(recorder, framing);
        const sim::Server server(gateway, sim::Server::Medium::Loopback);
        window.WriteSettings(section + QByteArray("=localhost:") + QByteArray::number(server.Port()) + '\n');
        window.Start();
        QTest::keyClicks(window.Ui().Connect->cmbPriborNumber->lineEdit(), "7");
        window.Choose(protocol);
        EXPECT_EQ(window.Ui().Connect->txConnectPhoneWait->value(), 1);

        window.Click("btDialing");
        EXPECT_EQ(Stages(WorkPage::ArchiveLog).last(), "Соединение установлено");
        EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
        window.Click("btCancelDial");
    }
}

} // namespace
} // namespace tamiq::test
