#include "app/test_window.h"
#include "sim/image_files.h"
#include "sim/recorder.h"
#include "support/full_disk.h"
#include "support/pdf_text.h"

#include <QScrollBar>
#include <QTest>

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class WindowReports : public testing::Test {
protected:
    WindowReports()
    {
        window.Wiring->Ports[1] = &wire;
        window.Start();
        window.Choose(Protocol::RtuRegisters);
        window.Click("btReadCommonBlockEEP");
        window.Click("btStartAction3");
    }

    /// With the mouse, on the device data page.
    void Press(const QString& tableName, CellButton button)
    {
        window.Ui().AOPAll->ShowPage(WorkPage::DeviceData);
        auto& table = window.Find<GridView>(tableName);
        table.CatchUp();
        for (int row = 0; row < table.Source().RowCount(); ++row) {
            if (table.Source().Traits(row, 1).Button != button)
                continue;
            const QModelIndex cell = table.model()->index(row, 1);
            table.scrollTo(cell);
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                              table.visualRect(cell).topRight() + QPoint(-10, 10));
            QApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no such button in " << tableName.toStdString();
    }

    /// What the button "PDF" of a preview saves.
    std::string ExportedText(const QWidget& preview)
    {
        const QString path = window.Path("report.pdf");
        window.Dialogs.File = ChosenFile{path};
        preview.findChild<QPushButton*>("btExportReportPDF")->click();
        return PdfPages(path).join('\n').toStdString();
    }

    sim::Recorder recorder{sim::Meter(987)};
    sim::Wire wire{recorder, sim::Protocol::Rtu};
    TestWindow window;
};

TEST_F(WindowReports, TheButtonsOfTheDeviceDataMakeTheirReportsAndTheDump)
{
    Press("asCommonBlock", CellButton::SettingsReport);
    ASSERT_EQ(window.FrontPage(), WorkPage::Report);
    EXPECT_THAT(ExportedText(*window.Ui().AOPAll), HasSubstr("Регистратор"));

    Press("asEEPBlock", CellButton::GraduationReport);
    ASSERT_EQ(window.FrontPage(), WorkPage::Report);
    EXPECT_THAT(ExportedText(*window.Ui().AOPAll), HasSubstr("Путь луча, мм"));

    window.Dialogs.File = ChosenFile{window.Path("fram.bin")};
    Press("asEEPBlock", CellButton::FramDump);
    EXPECT_GT(QFileInfo(window.Path("fram.bin")).size(), 0);
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
}

TEST_F(WindowReports, TheExternalPreviewLeavesThePagesAloneAndComesBackWithTheNextReport)
{
    window.Click("chbReportPreviewExtern");
    Press("asCommonBlock", CellButton::SettingsReport);
    QWidget& preview = window.Find("frmReportPreview");
    EXPECT_TRUE(preview.isWindow() && preview.isVisible());
    EXPECT_EQ(window.FrontPage(), WorkPage::DeviceData);
    EXPECT_FALSE(window.Ui().AOPAll->IsTabShown(WorkPage::Report));

    preview.close();
    Press("asEEPBlock", CellButton::GraduationReport);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_THAT(ExportedText(preview), HasSubstr("Путь луча, мм"));
}

TEST_F(WindowReports, AWheelTurnThatReachesTheWindowScrollsTheReport)
{
    const auto turn = [&](int delta) {
        QWheelEvent event({}, {}, {}, {0, delta}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&window.Form(), &event);
    };
    turn(-120); // there is no report yet
    Press("asCommonBlock", CellButton::SettingsReport);
    for (int step = 0; step < 2; ++step)
        window.Click("btZoomIn"); // on a small screen the whole page is in sight
    const QScrollBar& bar = *window.Find<QAbstractScrollArea>("frxPreview1").verticalScrollBar();
    const int length = bar.maximum();
    ASSERT_GT(length, 0);

    turn(-120);
    EXPECT_GT(bar.value(), 0);
    EXPECT_EQ(bar.maximum(), length) << "Ctrl does not zoom from here";
    turn(120);
    EXPECT_EQ(bar.value(), 0);
}

/// The names of what an unattended report on March 2024 leaves in the window's folder.
QStringList ReportOnMarch(
    TestWindow& window, const std::function<void()>& beforeStart = [] {})
{
    sim::Meter meter;
    meter.End = sim::At(2024, 4, 2, 10);
    const QString image = sim::SaveFile(window.Path("m.fl2"), sim::Fl2Image(sim::MemoryOf(meter)));
    beforeStart();
    window.Start(
        {"-fl2file", image, "-fl2repday", "month", "-dt1", "01.03.2024", "-pdfautosave", "-autoexit"});
    return QDir(window.Path()).entryList({"*.pdf*"});
}

TEST(UnattendedReports, APdfReplacesNoFileAndTakesTheNextFreeName)
{
    QString name;
    {
        TestWindow window;
        testing::internal::CaptureStdout();
        const QStringList written = ReportOnMarch(window);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(written.size(), 1);
        EXPECT_TRUE(window.Terminated);
        name = written.front();
        EXPECT_EQ(printed, window.Path(name).toStdString() + '\n');
    }
    const QString second = QString(name).replace(".pdf", "_2.pdf");
    const QString third = QString(name).replace(".pdf", "_3.pdf");

    // The same run at the same time, with that name taken by an earlier report and the next by a folder.
    TestWindow window;
    testing::internal::CaptureStdout();
    EXPECT_THAT(ReportOnMarch(window,
                              [&] {
                                  window.WriteFile(name, "earlier");
                                  QDir(window.Path()).mkdir(second);
                              }),
                ElementsAre(name, second, third));
    // The one line that tells a job which name the report took.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), window.Path(third).toStdString() + '\n');
    QFile earlier(window.Path(name));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    EXPECT_THAT(PdfPages(window.Path(third)).value(0), Says("Итого за март 2024 г."));
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    EXPECT_TRUE(window.Terminated);
}

TEST(UnattendedReports, APdfThatCannotBeWrittenIsAFailureAndLeavesNoHalfFile)
{
    const FullDisk disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    TestWindow window;
    window.WriteSettings("[MainOptions]\nAutoSaveReportFilesDir=" + disk.Path().toUtf8() + '\n');
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_THAT(ReportOnMarch(window), IsEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(disk.Files(), IsEmpty());
    // Nobody is there to close a box.
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
    EXPECT_THAT(QString::fromStdString(testing::internal::GetCapturedStderr()),
                Says("Ошибка № -104: Не выходит сохранить файл"));
    EXPECT_FALSE(window.Terminated);
}

} // namespace
} // namespace tamiq::test
