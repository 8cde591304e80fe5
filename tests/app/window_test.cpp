#include "app/service_mode.h"
#include "app/test_window.h"
#include "app/windows/centring.h"
#include "app/windows/on_screen.h"
#include "base/version.h"
#include "support/full_disk.h"

#include <QCryptographicHash>
#include <QPdfWriter>
#include <QTest>

#include <sys/stat.h>

namespace tamiq::test {
namespace {

using testing::ElementsAre;

/// The captions of a panel's enabled buttons; the pressed one is in brackets.
QString Offered(TestWindow& window, const QString& panel)
{
    QStringList captions;
    for (const QPushButton* const button : window.Find(panel).findChildren<QPushButton*>()) {
        if (button->isEnabled())
            captions << (button->isChecked() ? '[' + button->text() + ']' : button->text());
    }
    return captions.join(", ");
}

TEST(StartUp, RefusesAMissingOrAlteredLibrary)
{
    TestWindow window;
    window.WriteFile("Morkan.dll", "something else");
    EXPECT_FALSE(window.Start());
    QFile::remove(window.Path("Morkan.dll"));
    EXPECT_FALSE(window.Start());
    EXPECT_THAT(window.Dialogs.Messages,
                ElementsAre("MD5 Error: Не совпадает контрольная сумма MD5 Morkan.dll",
                            "Нет нужной библиотеки!: Не найден файл Morkan.dll"));
}

TEST(Help, ShowsTheGuideTheManualsAndTheLibrarysDigest)
{
    TestWindow window;
    {
        QPdfWriter manual(window.Path("M4420-108.pdf"));
        QPainter(&manual).drawLine(0, 0, 100, 100);
    }
    window.Start();
    window.Ui().AOPLeft->ShowPage(LeftPage::Help);
    EXPECT_EQ(window.FrontPage(), WorkPage::Manual);
    EXPECT_TRUE(window.Ui().AOPAll->RichEdit1->toPlainText().startsWith("Тамик. Руководство оператора\n"));
    QStringList manuals;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QWidget* const other : QApplication::topLevelWidgets()) {
        if (const auto* const form = dynamic_cast<const TfrmManual*>(other); form && form->isVisible()) {
            manuals << form->tabText(form->count() - 1);
            // The screen of the tests is smaller than the manual's own size.
            EXPECT_EQ(form->frameGeometry() & area, form->frameGeometry());
        }
    }
    EXPECT_THAT(manuals, ElementsAre("Анализ архива событий"));

    QStringList shown;
    window.Dialogs.OnModal = [&](QDialog& about) {
        for (const char* const name : {"lblVersion", "lblMorkanVer", "lblMD5Morkan"})
            shown << about.findChild<QLabel*>(name)->text();
        return true;
    };
    window.Click("btAboutProgram");
    QFile library(window.Path("Morkan.dll"));
    library.open(QIODevice::ReadOnly);
    const QString md5 = QCryptographicHash::hash(library.readAll(), QCryptographicHash::Md5).toHex();
    EXPECT_THAT(shown, ElementsAre(ProgramVersion(), "(1.0.0.0)", md5));
}

TEST(Help, TheAboutBoxLinksOnlyToAWebPageThatTheSettingsName)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"", ""},
        {"file:///bin/sh", ""},
        {"https://me:secret@example.org/get",
         R"(<a href="https://example.org/get">https://example.org/get</a>)"},
    };
    for (const auto& [setting, expected] : cases) {
        TestWindow window;
        window.WriteSettings("[MainOptions]\nDownloadPageURL=" + setting);
        window.Start();
        QString shown = "no box";
        window.Dialogs.OnModal = [&](QDialog& about) {
            const auto* const link = about.findChild<QLabel*>("lblDownloadPage");
            shown = link ? link->text() : "";
            return true;
        };
        window.Click("btAboutProgram");
        EXPECT_EQ(shown, expected);
    }
}

TEST(SmallWindows, StandCentredOnTheFirstMonitorOrAtItsEdge)
{
    const QSize monitor = QGuiApplication::primaryScreen()->size();
    QWidget window;
    for (const auto& [size, position] :
         {std::pair(monitor - QSize(611, 100), QPoint(305, 50)), {monitor + QSize(1, 1), QPoint(0, 0)}}) {
        window.resize(size);
        CentreOnFirstMonitor(window);
        EXPECT_EQ(window.pos(), position);
    }
}

TEST(LoginPrompt, HidesThePasswordAndObeysEnterAndEscapeInEveryControl)
{
    TfrmLoginPrompt prompt(nullptr);
    prompt.mskPassword->setText("123");
    prompt.show();
    EXPECT_EQ(prompt.mskPassword->displayText(), "***");

    for (const char* const name : {"txUserName", "mskPassword", "btOK", "btCancel"}) {
        for (const auto& [key, result] :
             {std::pair(Qt::Key_Return, QDialog::Accepted), {Qt::Key_Escape, QDialog::Rejected}}) {
            prompt.show();
            QTest::keyClick(prompt.findChild<QWidget*>(name), key);
            EXPECT_FALSE(prompt.isVisible()) << name;
            EXPECT_EQ(prompt.result(), result) << name;
        }
    }
}

TEST(Choices, FollowTheLinkTheActionAndTheKind)
{
    const QString allKinds = "Посуточный, Почасовой, Событий, Констант, Изменения состава, [Все архивы]";
    const QString byDates = "[За месяц], За период, За сутки";
    const struct {
        Protocol Link;
        QStringList Clicks;
        QString Kinds;
        QString Periods;
    } judge[] = {
        {Protocol::Rtu, {}, "[Посуточный], Почасовой", byDates},
        {Protocol::File, {"rbtReadArchieve", "rbtAllArch"}, allKinds, "[Полный]"},
        {Protocol::Ascii, {}, "Посуточный, Почасовой, Событий, [Все архивы]", "[Полный]"},
        {Protocol::MbTcp, {}, "Посуточный, Почасовой, Событий, [Все архивы]", byDates},
        {Protocol::RtuRegisters,
         {"rbtConstantsArch"},
         "Посуточный, Почасовой, Событий, [Констант], Изменения состава, Все архивы",
         "[Полный]"},
        {Protocol::Rtu,
         {},
         "[Посуточный], Почасовой, Событий, Все архивы",
         "[Полный], За месяц, За период, За сутки"},
        {Protocol::Rtu,
         {"rbtMonthArch", "rbtHoursArch", "rbtDaysArch"},
         "[Посуточный], Почасовой, Событий, Все архивы",
         "Полный, [За месяц], За период, За сутки"},
        {Protocol::Rtu,
         {"rbtEventsArch", "rbtOneDayArch", "rbtBuildReport"},
         "[Посуточный], Почасовой",
         "За месяц, За период, [За сутки]"},
        {Protocol::Rtu, {"rbtReadCurrentData"}, "", ""},
        {Protocol::Printout, {}, "[Посуточный], Почасовой", byDates},
    };
    TestWindow window;
    window.Start();
    for (const auto& step : judge) {
        SCOPED_TRACE(&step - judge);
        window.Choose(step.Link);
        for (const QString& button : step.Clicks)
            window.Click(button);
        EXPECT_EQ(Offered(window, "apKindArchive"), step.Kinds);
        EXPECT_EQ(Offered(window, "apPeriodArchive"), step.Periods);
    }
    EXPECT_EQ(Offered(window, "apActionChoice"), "[Сформировать отчет]");

    window.Choose(Protocol::Flash);
    EXPECT_EQ(Offered(window, "apAddActionChoice"),
              "[Поиск прибора/флэшки], Миниархив, Архив диагностики, Данные прибора");
    window.Choose(Protocol::TcpDirect);
    EXPECT_TRUE(Offered(window, "apAddActionChoice").startsWith("[Изменить состав газа]"));
    EXPECT_EQ(window.Find<QLabel>("lblPhoneNumber").text(), "Серийный № извещателя");
    window.Choose(Protocol::File);
    EXPECT_EQ(Offered(window, "apAddActionChoice"), "Миниархив, [Архив диагностики], Данные прибора");
    EXPECT_EQ(window.State().Choices.TypeArchChoice, ArchiveKind::Days);
}

TEST(Choices, TakeATypedDateWhereverItIsBegun)
{
    TestWindow window;
    window.Start();
    window.Click("rbtOneDayArch");
    auto& picker = window.Find<QDateEdit>("adtpDateChoice");
    const auto& calendar = window.Find<QCalendarWidget>("ascDateChoice");

    picker.selectAll();
    QTest::keyClicks(&picker, "05.03.2024");
    EXPECT_EQ(calendar.selectedDate(), QDate(2024, 3, 5));
    QTest::keyClick(&picker, Qt::Key_Home);
    QTest::keyClicks(&picker, "17012023");
    EXPECT_EQ(calendar.selectedDate(), QDate(2023, 1, 17));
}

TEST(DeviceDataPage, StacksItsListsWhenTheyWouldBeTooNarrowToRead)
{
    TestWindow window;
    window.Start();
    window.Ui().AOPAll->ShowOnly(WorkPage::DeviceData);
    window.Ui().Collapse();
    const auto& lists = window.Find<QSplitter>("AdvSplitterCB");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists.orientation() == Qt::Horizontal; }));
    window.Ui().ArrangeFor(LeftPage::Action);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists.orientation() == Qt::Vertical; }));
}

/// Where a control stands in the window, and what of it the controls around it leave in sight.
QRect InWindow(const QWidget& control)
{
    return {control.mapTo(control.window(), QPoint(0, 0)), control.size()};
}

TEST(SmallWindows, AreBroughtWithinTheAreaThatTheScreenLeavesFreeAndLargeScreensChangeNothing)
{
    const QSize least(756, 534);
    const struct {
        QRect Frame;
        QRect Area;
        QRect Fitted;
    } cases[] = {
        {{0, 0, 1024, 720}, {0, 0, 1024, 768}, {0, 0, 1024, 720}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {{100, 50, 1100, 800}, {0, 0, 1280, 1024}, {100, 50, 1100, 800}},
        {{0, 0, 1024, 720}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {{0, 0, 700, 500}, {0, 40, 800, 530}, {0, 40, 756, 534}}, // under a panel, above a task bar
        {{2900, 900, 1100, 800}, {1920, 0, 1280, 1024}, {2100, 224, 1100, 800}},
        {{300, 300, 760, 400}, {0, 40, 800, 530}, {40, 40, 760, 534}},
        {{-500, 900, 640, 400}, {0, 0, 800, 600}, {0, 66, 756, 534}},
    };
    for (const auto& [frame, area, fitted] : cases)
        EXPECT_EQ(FitWithin(frame, least, area), fitted) << testing::PrintToString(frame);
}

QRect InSight(const QWidget& control)
{
    QRect sight = InWindow(control);
    for (const QWidget* outer = control.parentWidget(); outer; outer = outer->parentWidget())
        sight &= InWindow(*outer);
    return sight;
}

TEST(SmallWindows, NoPanelCoversAnotherAndTheChoicesStayWhole)
{
    TestWindow window;
    window.Start();
    TMainForm& form = window.Form();
    const QSize least = form.minimumSize();

    const char* const choices[] = {"rbtHoursArch", "rbtConstantsArch", "rbtAllArch",
                                   "rbtMonthArch", "rbtOneDayArch",    "btStartAction1"};
    for (const char* const period : {"rbtMonthArch", "rbtPeriodArch", "rbtOneDayArch"}) {
        window.Click(period);
        for (const QSize size : {QSize(800, 600), form.minimumSize()}) {
            form.resize(size); // within the screen
            SCOPED_TRACE(
                QString("%1 at %2 x %3").arg(period).arg(form.width()).arg(form.height()).toStdString());
            QApplication::sendPostedEvents(); // the layouts
            QList<QRect> areas;
            for (const QWidget* const area : window.Ui().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!area->isVisible())
                    continue;
                EXPECT_TRUE(form.rect().contains(InWindow(*area))) << area->objectName().toStdString();
                for (const QRect& other : areas)
                    EXPECT_FALSE(other.intersects(InWindow(*area))) << area->objectName().toStdString();
                areas << InWindow(*area);
            }
            for (const char* const name : choices) {
                const auto& button = window.Find<QPushButton>(name);
                const QWidget* panel = button.parentWidget();
                while (!dynamic_cast<const Panel*>(panel) && panel != window.Ui().AOPLeft)
                    panel = panel->parentWidget();
                EXPECT_TRUE(button.isVisible()) << name;
                EXPECT_TRUE(InSight(*panel).contains(InWindow(button))) << name;
                EXPECT_FALSE(InWindow(*window.Ui().AOPPeriodChoice).intersects(InWindow(button))) << name;
            }
        }
    }

    // A run takes the pagers away and brings them back, and the least size stays put meanwhile.
    window.Ui().Collapse();
    QApplication::sendPostedEvents();
    EXPECT_EQ(form.minimumSize(), least);
    window.Ui().ArrangeFor(LeftPage::Additional);
    QApplication::sendPostedEvents();
    EXPECT_EQ(form.minimumSize(), least);
}

TEST(ServiceMode, NeedsTheMarkerForTheDoubleClickButNotForTheChord)
{
    TestWindow window;
    window.Start();
    const ServicePage& page = *window.Ui().Service;
    const auto doubleClick = [&] {
        QTest::mouseDClick(&window.Find("apConnectLink"), Qt::LeftButton, {}, {9, 9});
    };
    window.Ui().AOPLeft->ShowPage(LeftPage::Connect);
    QApplication::processEvents();
    doubleClick();
    EXPECT_FALSE(page.InServiceMode());

    window.PressServiceChord();
    EXPECT_TRUE(page.apSecretOptions->isVisible());
    page.rgSecretConnectType->Item(1)->click();
    EXPECT_EQ(window.State().Choices.ChosenConnectionCode, ConnectionCode::ServiceFE);
    window.Click("chbIgnoreCorrectEEP");
    window.Click("chbMockUpCommonBlock");
    window.PressServiceChord();
    const RunOptions options = ReadRunOptions(window.Form().Bench());
    EXPECT_FALSE(options.ServiceMode || options.IgnoreCorrectEEP || options.MockUpCommonBlock);
    EXPECT_TRUE(options.ShowEmptyRawEvents);

    window.WriteFile(kServiceMarker, "");
    doubleClick();
    EXPECT_TRUE(page.InServiceMode());
    doubleClick();
    EXPECT_FALSE(page.chbShowEmptyRawEvents->isChecked());
}

TEST(ServiceMode, OffersToSaveAnImageAgainOnlyWhileItLasts)
{
    const QString withoutSave = "[Сформировать отчет], Посмотреть архивы, Посмотреть текущие значения";
    TestWindow window;
    window.Start();
    window.Choose(Protocol::File);
    EXPECT_EQ(Offered(window, "apActionChoice"), withoutSave);

    window.PressServiceChord();
    window.Click("rbtReadBinFile");
    EXPECT_EQ(Offered(window, "apActionChoice"),
              "Сформировать отчет, Посмотреть архивы, Посмотреть текущие значения, [Сохранить в fl2-файл]");

    window.PressServiceChord();
    EXPECT_EQ(Offered(window, "apActionChoice"), withoutSave);
    EXPECT_EQ(window.State().Choices.TypeActionChoice, ActionKind::BuildReport);
    EXPECT_EQ(Offered(window, "apKindArchive"), "[Посуточный], Почасовой");
}

TEST(Settings, ComeBackAndLeaveTheOtherKeysAlone)
{
    TestWindow window;
    window.WriteSettings(
        "; by hand\n[Own]\nKey=1\n[connect]\nspeed=1200\nTimeOut=x\nConnectType=5\nPhoneNumber=123\n"
        "[Pribor]\nMaxBytesOneReq=16\nQDotDigits=4\n[MainOptions]\nAutoSaveArchFilesDir=/gone\n"
        "TypeActionChoice=77\nTypeArchChoice=-3\nPeriodChoice=9\nTypeAddActionChoice=12\n"
        "[PPNum-1200-40]\n[PPNum-x-0]\n[PPNum-300-0]\n[PPNum-300-60]\n");
    window.Start();
    const ConnectPage& page = *window.Ui().Connect;
    EXPECT_EQ(page.cmbCOMPortSpeed->currentText(), "4800");
    EXPECT_EQ(page.txCOMPortTimeout->value(), 3);
    EXPECT_EQ(window.State().Settings.MaxBytesOneReq, 32);
    EXPECT_EQ(window.Ui().Service->Digits().QDotDigits, 4);
    EXPECT_EQ(page.cmbPriborNumber->count(), 2);
    EXPECT_EQ(page.cmbPriborNumber->itemText(0) + ' ' + page.cmbPriborNumber->itemText(1), "300 1200");
    EXPECT_EQ(Offered(window, "apKindArchive"), "[Посуточный], Почасовой") << "a report is on offer";
    EXPECT_EQ(window.State().Choices.TypeActionChoice, ActionKind::BuildReport);

    page.txReqCode->setValue(17);
    page.txPassword->setText("BEEF");
    window.Choose(Protocol::File);
    window.Click("rbtReadArchieve");
    window.Click("rbtGasesArch");
    window.Form().close();
    const TIniFile file = window.Settings();
    EXPECT_EQ(file.Read("Own", "Key"), "1");
    EXPECT_EQ(file.Read("Connect", "PhoneNumber"), "123");
    EXPECT_EQ(file.Read("MainOptions", "AutoSaveArchFilesDir"), "/gone");
    EXPECT_EQ(file.Read("Pribor", "MaxBytesOneReq"), "16");

    window.Start();
    EXPECT_EQ(window.Ui().Connect->txReqCode->value(), 17);
    EXPECT_EQ(window.Ui().Connect->txPassword->text(), "1234");
    EXPECT_TRUE(window.Find<QPushButton>("rbtGasesArch").isChecked());
}

TEST(Settings, KeepALinkForEachMeterInTheFileThatTheCommandLineNames)
{
    TestWindow window;
    window.WriteFile("other.ini",
                     "[Pribor]\nReqCode=9\n[PPNum-7-60]\nSpeed=1200\nPhoneNumber=555\nDialType=1\n"
                     "TCP_Port=4001\nTCP_Gate=hub\nReqCode=5\n");
    window.Start({"-i", window.Path("other.ini")});
    const ConnectPage& page = *window.Ui().Connect;
    EXPECT_EQ(page.txReqCode->value(), 1);

    QTest::keyClicks(page.cmbPriborNumber->lineEdit(), "7");
    EXPECT_EQ(page.txReqCode->value(), 1);
    window.Choose(Protocol::TcpDirect);
    const ConnectionInputs inputs = page.Inputs();
    EXPECT_EQ(std::tie(inputs.Address, inputs.BaudRate, inputs.PortNumber, inputs.Gateway, inputs.PhoneNumber,
                       inputs.ConnectionTimeWait),
              std::tuple(QString("5"), 2400, 4001, QString("hub"), QString("555"), 1));

    page.txPhoneNumber->clear();
    page.txCOMPortNumber->setValue(1);
    WindowView(window.Form().Bench()).SaveDeviceConnectParams(7);
    const TIniFile file(window.Path("other.ini"));
    for (const char* const removed : {"PhoneNumber", "DialType", "TCP_Port"})
        EXPECT_EQ(file.Read("PPNum-7-60", removed), std::nullopt) << removed;
    EXPECT_EQ(file.Read("PPNum-7-60", "TCP_Use"), "1");
}

TEST(Settings, StayWholeOnAFullDiskAndSaySo)
{
    const QByteArray links = "[PPNum-7-0]\r\nReqCode=5\r\n";
    const FullDisk disk({{"links.ini", links}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    TestWindow window;
    window.Start({"-i", disk.Path("links.ini")});
    const QString refused =
        "Ошибка № -104: Не выходит сохранить файл\n" + disk.Path("links.ini") + " (нет места на диске)";

    WindowView(window.Form().Bench()).SaveDeviceConnectParams(8);
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre(refused));
    EXPECT_EQ(window.Ui().Connect->cmbPriborNumber->findText("8"), -1);
    window.Form().close();
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre(refused, refused));
    EXPECT_EQ(disk.Content("links.ini"), links);
}

TEST(Settings, TellOfSettingsThatAreNoFileAndWriteNothingIntoThem)
{
    TestWindow window;
    const QString own = window.Path("Tamiq.INI");
    const QString device = window.Path("device.ini");
    const QString folder = window.Path("folder.ini");
    const QString loop = window.Path("loop.ini");
    ASSERT_EQ(mkfifo(own.toLocal8Bit(), 0600), 0);
    QFile::link("/dev/full", device);
    QDir().mkdir(folder);
    QFile::link(window.Path("round.ini"), loop);
    QFile::link(loop, window.Path("round.ini"));
    const QString refused = "Ошибка № -100: Не выходит открыть файл\n";

    // The program's own settings are a pipe, then a link to itself; "-i" names another such file, or none.
    for (const QString& other : {device, folder, loop, QString()}) {
        SCOPED_TRACE(other.toStdString());
        if (other == folder) {
            QFile::remove(own);
            QFile::link(own, own);
        }
        QStringList told{refused + own};
        if (!other.isEmpty())
            told << refused + other;
        window.Dialogs.Messages.clear();
        window.Start(other.isEmpty() ? QStringList() : QStringList{"-i", other});
        EXPECT_EQ(window.Dialogs.Messages, told);
        EXPECT_EQ(window.Ui().Connect->txConnectPhoneWait->value(), 60);

        window.Form().close();
        EXPECT_EQ(window.Dialogs.Messages,
                  told << "Ошибка № -104: Не выходит сохранить файл\n" + (other.isEmpty() ? own : other));
        EXPECT_FALSE(QFileInfo(own).isFile());
        EXPECT_EQ(QFileInfo(device).symLinkTarget(), "/dev/full");
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(loop).symLinkTarget(), window.Path("round.ini"));
    }
}

QByteArray StoredPlace(const QRect& place)
{
    return QString("[FormPositions]\nMainFormLeft=%1\nMainFormTop=%2\nMainFormWidth=%3\nMainFormHeight=%4\n")
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toLatin1();
}

// The screen of the tests is narrower than the window's first size, and the frames of its windows have
// borders.
TEST(Settings, KeepTheWindowWithinTheScreenAndNoSmallerThanItsLeastSize)
{
    TestWindow window;
    ASSERT_TRUE(window.Start());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize borders = window.Form().frameGeometry().size() - window.Form().size();
    const QSize least = window.Form().minimumSize();
    ASSERT_LT(area.width(), 1024);
    ASSERT_EQ(area.size().expandedTo(least + borders + QSize(30, 50)), area.size());
    const auto framed = [&](QPoint corner, int width, int height) {
        return QRect(corner, QSize(width, height) + borders);
    };
    const int wide = area.width() - borders.width(); // the widest that fits
    const QPoint end = area.bottomRight() + QPoint(1, 1);

    const struct {
        QByteArray Stored;
        QRect Frame;
    } cases[] = {
        {"", framed(area.topLeft(), wide, 720)}, // the first start
        {"[FormPositions]\nMainFormWidth=1024\nMainFormHeight=600\n", framed(area.topLeft(), wide, 600)},
        {StoredPlace({area.topLeft() + QPoint(20, 30), least + QSize(10, 20)}),
         framed(area.topLeft() + QPoint(20, 30), least.width() + 10, least.height() + 20)},
        {StoredPlace({area.topLeft(), QSize(10, 10)}), framed(area.topLeft(), least.width(), least.height())},
        // Over the right and bottom edges, and on a monitor that is gone.
        {StoredPlace({area.topLeft() + QPoint(100, 100), QSize(100000, area.height() - 50)}),
         framed({area.left(), end.y() - area.height() + 50 - borders.height()}, wide, area.height() - 50)},
        {StoredPlace({end - QPoint(100, 100), least}),
         framed(end - QPoint(least.width(), least.height()) - QPoint(borders.width(), borders.height()),
                least.width(), least.height())},
        {StoredPlace({QPoint(-3000, -3000), least}), framed(area.topLeft(), least.width(), least.height())},
        {"[FormPositions]\nMainFormLeft=2147483647\nMainFormTop=2147483600\nMainFormWidth=2147483647\n"
         "MainFormHeight=-2147483648\n",
         framed(area.topLeft(), wide, least.height())},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toStdString());
        window.WriteSettings(stored);
        ASSERT_TRUE(window.Start());
        EXPECT_EQ(window.Form().frameGeometry(), expected);
    }
}

TEST(Settings, KeepTheTemplatePathsAndTakeOnlyAnExistingFile)
{
    TestWindow window;
    window.WriteFile("days.fr3", "");
    window.WriteSettings("[ReportOptions]\nPeriodReport800ExtFile=" + window.Path("days.fr3").toUtf8() +
                         "\nHoursReport400ExtFile=/gone.fr3\n");
    window.Start();
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre("Файл не существует: Выберите существующий файл!"));

    TemplatesPage::Template& second = window.Ui().Templates->Templates.at(1);
    second.Edit->setText("/gone/either.fr3");
    window.Ui().Templates->TemplateChange(second);
    EXPECT_EQ(second.Path, "");
    second.Edit->setText(window.Path("days.fr3"));
    window.Ui().Templates->TemplateChange(second);
    window.Form().close();
    const TIniFile file = window.Settings();
    EXPECT_EQ(file.Read("ReportOptions", "PeriodReport800ExtFile"), window.Path("days.fr3"));
    EXPECT_EQ(file.Read("ReportOptions", "PeriodReport400ExtFile"), window.Path("days.fr3"));
    EXPECT_EQ(file.Read("ReportOptions", "HoursReport400ExtFile"), "/gone.fr3");
}

TEST(Settings, ATypoAmongTheDecimalsResetsThemAll)
{
    TestWindow window;
    window.Start();
    const ServicePage& page = *window.Ui().Service;
    page.asSecretOptions->CatchUp();
    QAbstractItemModel& cells = *page.asSecretOptions->model();
    cells.setData(cells.index(2, 1), "-1");
    EXPECT_EQ(page.Digits().PressureDotDigits, -1);
    cells.setData(cells.index(8, 1), "a");
    EXPECT_EQ(std::pair(page.Digits().PressureDotDigits, page.Digits().QDotDigits), std::pair(1, 3));
}

TEST(TableTools, CopyAndSaveATable)
{
    TestWindow window;
    window.Start();
    Grid& grid = window.State().Grids.asDaysArch;
    grid.Reset({{"V<sub>ст</sub>,<br>м<sup>3</sup>"}, {"Код"}});
    grid.AppendRow({"1,50", "a\tb"});
    grid.AppendRow({"2,50", "1234"});
    grid.SetTraits(1, 1, {.Secret = true});
    GridView& table = window.Find<GridView>("asDaysArch");
    table.CatchUp();
    emit table.customContextMenuRequested({});

    window.Find<QAction>("CopyToClipboard").trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Vст, м3\tКод\n1,50\t\"a\tb\"\n2,50\t******\n");
    table.selectColumn(0);
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1,50\n2,50\n");
    table.setCurrentIndex(table.model()->index(1, 0));
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Vст, м3\tКод\n1,50\t\"a\tb\"\n2,50\t******\n")
        << "one cell";
    table.selectionModel()->select(table.model()->index(1, 1), QItemSelectionModel::Select);
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "2,50\t******\n") << "two cells";

    window.Ui().Connect->cmbPriborNumber->setEditText("../5");
    window.Dialogs.File = {window.Path("TABLE.CSV"), 0};
    window.Find<QAction>("SaveTableToFile").trigger();
    EXPECT_EQ(window.Dialogs.FileQuestions.at(0).ProposedPath, ".._5");
    QFile saved(window.Path("TABLE.CSV.csv"));
    saved.open(QIODevice::ReadOnly);
    EXPECT_EQ(saved.readLine(), "V\xF1\xF2, \xEC"
                                "3\t\xCA\xEE\xE4\r\n");

    window.Dialogs.File = {window.Path("missing/table.xls"), 1};
    window.Find<QAction>("SaveTableToFile").trigger();
    EXPECT_THAT(window.Dialogs.Messages, ElementsAre("Ошибка № -104: Не выходит сохранить файл"));
}

TEST(TableTools, KeepAnEarlierFileWholeOnAFullDisk)
{
    const FullDisk disk({{"table.xls", "old"}, {"table.csv", "old"}, {"log.txt", "old"}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    TestWindow window;
    window.Start();
    window.State().Grids.asDaysArch.Reset({{"Код"}});
    window.State().Grids.asDaysArch.AppendRow({"1234"});
    GridView& table = window.Find<GridView>("asDaysArch");
    table.CatchUp();
    emit table.customContextMenuRequested({});
    for (const auto& [name, filter] : {std::pair("table.xls", 1), {"table.csv", 0}}) {
        window.Dialogs.File = {disk.Path(name), filter};
        window.Find<QAction>("SaveTableToFile").trigger();
    }
    window.State().ExchangeLog.AppendRow({"> 01 46"});
    window.Dialogs.File = {disk.Path("log.txt"), 0};
    window.Click("btSaveComLog");

    EXPECT_EQ(window.Dialogs.Messages, QStringList(3, "Ошибка № -104: Не выходит сохранить файл"));
    for (const char* const name : {"table.xls", "table.csv", "log.txt"})
        EXPECT_EQ(disk.Content(name), "old") << name;
}

TEST(TableTools, TheExchangeLogOffersItsFileButtonOnlyInItsCorner)
{
    TestWindow window;
    window.Start();
    window.Ui().AOPAll->ShowPage(WorkPage::ExchangeLog);
    QWidget& log = *window.Find<GridView>("memCOMPortLog").viewport();
    const QWidget& button = window.Find("btSaveComLog");
    for (const auto& [x, y, shown] :
         {std::tuple(77, 36, true), {0, 1, true}, {78, 36, false}, {77, 0, false}, {10, 37, false}}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), log.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&log, &move);
        EXPECT_EQ(!button.isHidden(), shown) << x << ' ' << y;
    }
}

TEST(Appearance, PanelsAndTabsFollowTheirOwnScheme)
{
    TestWindow window;
    window.Start();
    const OptionsPage& options = *window.Ui().Options;
    options.cmbColorOfTabs->setCurrentText("Office2003Olive");
    options.cmbColorOfPanels->setCurrentText("WindowsXP");
    const QString sheet = window.Form().styleSheet();
    EXPECT_TRUE(sheet.contains("QTabBar::tab:selected { background: #5f7238;")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("QPushButton[role=choice]:checked { background: #245edb;"));
}

} // namespace
} // namespace tamiq::test
