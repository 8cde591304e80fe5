#include "commands/pages.h"
#include "flash/media/usb_adapter.h"
#include "flash/runs/card_runs.h"
#include "flash_run_fixture.h"
#include "link/connect_device.h"
#include "link/identify_device.h"
#include "platform/ftdi_libraries.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"

#include <cstring>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

class CardRuns : public FlashRun {
protected:
    CardRuns() { std::memset(nor.Cells.data(), 0x55, nor.Cells.size()); }

    bool Run(bool (*run)(RunContext&, const CardLinks&))
    {
        const auto prepare = [this](ConnectionCode code) {
            return !PrepareConnection(
                Request, code,
                {.ImageFileName = Options.NewBinFile, .DumpFileName = Options.BinFile, .AdapterIndex = 0});
        };
        const bool succeeded = run(Context, {[] { return ListCardAdapters().Code; }, prepare});
        CloseConnection(Request);
        return succeeded;
    }

    void ExpectStop(bool (*run)(RunContext&, const CardLinks&), int code, const QString& stage)
    {
        EXPECT_FALSE(Run(run));
        EXPECT_EQ(Code(), code);
        EXPECT_EQ(LastStage(), stage);
    }

    sim::Memory memory = sim::MemoryOf(sim::Meter(987), sim::Layout::CardCopy);
    sim::NorFlash nor;
    std::optional<sim::Cp2130> cp2130{nor};
};

TEST_F(CardRuns, AWrittenCardHoldsTheImage)
{
    // The pages that a write beyond page 7943's room would spoil, and that page itself.
    memory.Poke(0, 0, Bytes(1056, 0xA7));
    memory.Poke(7943, 0, Bytes(1056, 0x18));
    Options.NewBinFile = sim::SaveFile(Path("copy.fl2"), sim::Fl2Image(memory));
    ASSERT_TRUE(Run(WriteImageToCard));

    EXPECT_TRUE(nor.Cells == sim::NorFlash(sim::RawDump(memory)).Cells);
    EXPECT_EQ(nor.Heard(0x02).front().Address, 0x7FFF00);
    EXPECT_THAT(ColumnOf(ActionLog, kLogDetail),
                Contains("Производитель: 0x5E; Интерфейс: 0x40; Емкость: 0x17"));
    const auto first = static_cast<int>(Stages().indexOf("Записываем страницу 0 из 8192"));
    EXPECT_EQ(ActionLog.Cell(first, kLogProgress), "50");
    EXPECT_THAT(Stages().last(2), ElementsAre("Записали страницу № 8191 из 8192", "Флэш записана"));
    EXPECT_TRUE(std::ranges::is_sorted(View.Progress));
    EXPECT_EQ(View.Progress.back(), 100);
    EXPECT_FALSE(cp2130->IsOpen);

    // Read back as a saving run does: the card keeps 256 bytes of its last page.
    ASSERT_FALSE(PrepareConnection(Request, ConnectionCode::Cp2130, {.AdapterIndex = 0}));
    ASSERT_TRUE(ConnectDevice(Request, Answer) && IdentifyDevice(Request, Answer));
    Bytes servicePage = memory.Page(8191);
    std::fill(servicePage.begin() + 256, servicePage.end(), 0);
    for (const auto& [page, expected] : {std::pair(0, memory.Page(0)), std::pair(8191, servicePage)}) {
        ASSERT_TRUE(ReadPage(Request, Answer, page));
        EXPECT_EQ(Answer.Payload, expected) << page;
    }
}

TEST_F(CardRuns, AnUnfitImageLeavesTheCardAlone)
{
    EXPECT_FALSE(Run(WriteImageToCard));
    EXPECT_THAT(View.Messages, ElementsAre("Внимание!: Выберите fl2- или bin-файл"));

    Options.BinFile = sim::SaveFile(Path("small.bin"), sim::RawDump(sim::MemoryOf(sim::Meter(450))));
    ExpectStop(WriteImageToCard, -302, "Неподходящий тип флэш памяти");
    Options.BinFile =
        sim::SaveFile(Path("card.bin"), sim::RawDump(sim::MemoryOf(sim::Meter(850), sim::Layout::Card)));
    ExpectStop(WriteImageToCard, -302, "Неподходящий тип записи архивов");
    Options.NewBinFile = sim::SaveFile(Path("damaged.fl2"), DamagedImage(memory));
    ExpectStop(WriteImageToCard, -130, "Ошибка при чтении данных из файла");
    CancelAt("Читаем страницу 9 из 8192");
    ExpectStop(WriteImageToCard, -23, "Процесс чтения данных из файла прерван!");
    EXPECT_THAT(nor.Heard(0xC7), IsEmpty());

    Options.IgnoreFlashCorrect = true;
    CancelAt("Записываем страницу 3 из 8192");
    ExpectStop(WriteImageToCard, -23, "Процесс записи данных во флэш прерван!");
    EXPECT_THAT(nor.Heard(0x02), SizeIs(1 + 2 * 5));
}

TEST_F(CardRuns, ErasingWaitsForTheChip)
{
    ASSERT_TRUE(Run(EraseCard));
    EXPECT_EQ(LastStage(), "Флэшка стерта");
    EXPECT_TRUE(nor.Cells == sim::NorFlash().Cells);
    EXPECT_EQ(Clock.Elapsed(), 900ms);

    CancelAt("Ожидаем готовности флэш-памяти");
    ExpectStop(EraseCard, -23, "Процесс записи файла во внешний флэш-носитель прерван!");

    nor.BusyPolls = 0;
    View.Cancels = [this] { return nor.PulledOut = true, false; };
    ExpectStop(EraseCard, 255, "Проверьте флэш-память");
    ExpectStop(EraseCard, -78, "Производитель и пип флэш-памяти не определен");
}

TEST_F(CardRuns, OnlyANorCardInACp2130IsErased)
{
    sim::DataFlash dataFlash(Bytes(540'672));
    cp2130.emplace(dataFlash);
    ExpectStop(EraseCard, -302, "Неподходящий тип флэш памяти");

    cp2130.reset();
    EXPECT_FALSE(Run(EraseCard));
    EXPECT_EQ(View.Messages.back(), "Внимание!: Подключите Адаптер ПК тип 2/3");

    const sim::Ft4222 ft4222(nor, Path(""));
    LoadFtdiLibraries(Path(""));
    ExpectStop(EraseCard, -1, "Ошибка стирания флэш-памяти");
}

TEST_F(CardRuns, TheReadTestUsesTheAdapterThatIsPluggedIn)
{
    using Transaction = sim::SpiChip::Transaction;
    sim::DataFlash large(Bytes(8'650'752));
    cp2130.emplace(large);
    EXPECT_TRUE(Run(TestCardReading));
    EXPECT_THAT(large.Heard(0x0B), AllOf(SizeIs(81), Each(Field(&Transaction::Size, 105'605))));
    EXPECT_EQ(LastStage(), "Определен тип установленной в регистраторе флэш-памяти");

    cp2130.reset();
    sim::DataFlash small(Bytes(540'672));
    const sim::Ft4222 ft4222(small, Path(""));
    LoadFtdiLibraries(Path(""));
    EXPECT_TRUE(Run(TestCardReading));
    EXPECT_THAT(small.Heard(0x0B), SizeIs(8));
}

} // namespace
} // namespace tamiq::test
