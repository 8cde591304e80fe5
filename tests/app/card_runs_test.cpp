#include "app/test_window.h"
#include "sim/cards/com_adapter.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"
#include "sim/image_files.h"
#include "support/test_run.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WindowCards : public testing::Test {
protected:
    QString LastStage(WorkPage log)
    {
        return ColumnOf(window.State().Log(log), kLogStage).value(window.State().Log(log).RowCount() - 1);
    }

    void Save(const QString& name)
    {
        window.Dialogs.File = {window.Path(name)};
        window.Click("rbtReadBinFile");
        window.Click("btStartAction1");
        EXPECT_EQ(window.FrontPage(), WorkPage::FileLog);
        EXPECT_EQ(LastStage(WorkPage::FileLog), "Файл записан");
    }

    void EnterServiceMode()
    {
        window.PressServiceChord();
        ASSERT_TRUE(window.Ui().InServiceMode());
    }

    sim::Memory card = sim::MemoryOf(sim::Meter(450), sim::Layout::Card);
    sim::DataFlash chip{sim::RawDump(card)};
    sim::ComAdapter comAdapter{&card};
    TestWindow window;
};

TEST_F(WindowCards, TheChosenAdaptersCardIsSavedAndExportedWithoutShowingItsPassword)
{
    sim::NorFlash other;
    const sim::Cp2130 first(other, "FIRST");
    const sim::Cp2130 second(chip, "SECOND");
    window.Start();
    window.Choose(Protocol::Flash);
    window.Ui().Connect->cmbUSBList->setCurrentText("SECOND");
    Save("card.fl2");
    EXPECT_FALSE(second.IsOpen);
    EXPECT_EQ(ColumnOf(window.State().ExchangeLog, 0).filter("** **").size(),
              2); // as a block, then as a page

    EnterServiceMode();
    window.ChooseImage(window.Path("card.fl2"));
    Save("card.bin");
    QFile raw(window.Path("card.bin"));
    raw.open(QIODevice::ReadOnly);
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(Bytes(bytes.begin(), bytes.end()) == chip.Cells);
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
}

TEST_F(WindowCards, AnFt4222BesideTheProgramGivesArchivesUnderItsSettings)
{
    sim::Ft4222 adapter(chip, window.Path());
    adapter.Devices.insert(adapter.Devices.begin(), "A serial cable");
    window.WriteSettings("[Connect]\nFT4222H_ClockMHz=3\nFT4222H_SPI_Clock_Polarity=1\n");
    window.Start();
    window.Choose(Protocol::Flash);
    for (const char* const button : {"rbtReadArchieve", "rbtHoursArch", "rbtFullArch", "btStartAction1"})
        window.Click(button);

    EXPECT_EQ(window.FrontPage(), WorkPage::HoursArchive);
    EXPECT_EQ(window.State().Answer.pHour400Arch.size(), 72U);
    EXPECT_THAT(std::span(adapter.Calls).first(3), ElementsAre("Open 1", "SetClock 3", "Init 1 0 1 0 1"));
    EXPECT_EQ(adapter.Calls.back(), "Close");
}

TEST_F(WindowCards, TheSearchPutsTheComAdaptersPortIntoItsField)
{
    window.Wiring->Ports[6] = &comAdapter;
    window.Start();
    window.Choose(Protocol::Flash);
    window.Click("btSearchAddressAndComPort");
    window.Click("btStartAction3");
    EXPECT_EQ(window.Ui().Connect->txCOMPortNumber->value(), 6);
}

TEST_F(WindowCards, TheServiceButtonsWorkOnTheCard)
{
    sim::NorFlash nor;
    const sim::Cp2130 adapter(nor);
    window.Start();
    EnterServiceMode();

    window.Click("btEraseFlash");
    EXPECT_EQ(LastStage(WorkPage::FileLog), "Флэшка стерта");
    window.Click("btReadOpt");
    EXPECT_EQ(nor.Heard(0x03).size(), 159U);
    EXPECT_TRUE(window.Ui().AOPPeriodChoice->isVisible()); // with the service buttons on it

    window.Choose(Protocol::File);
    const sim::Memory copy = sim::MemoryOf(sim::Meter(987), sim::Layout::CardCopy);
    window.Ui().Service->txBinFile->setText(sim::SaveFile(window.Path("copy.bin"), sim::RawDump(copy)));
    window.Clock.OnPause = [&] { window.Click("btCancelArchieveAction"); };
    window.Click("btWriteFl2toFlash");
    EXPECT_EQ(LastStage(WorkPage::FileLog), "Процесс записи файла во внешний флэш-носитель прерван!");
    EXPECT_FALSE(adapter.IsOpen);
    EXPECT_THAT(window.Dialogs.Messages, IsEmpty());
}

} // namespace
} // namespace tamiq::test
