#include "base/version.h"
#include "commands/block_readers.h"
#include "devicedata/open_device.h"
#include "flash/media/fl_file.h"
#include "flash/runs/image_runs.h"
#include "flash/runs/used_pages.h"
#include "flash_run_fixture.h"
#include "platform/ftdi_libraries.h"
#include "sim/cards/com_adapter.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"
#include "sim/recorder.h"

#include <QFileInfo>

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class ImageRuns : public FlashRun {
protected:
    ImageRuns() { View.ChosenFile = Path("out"); }

    void Prepare(ConnectionCode code, const QString& file = {})
    {
        CloseConnection(Request);
        ASSERT_FALSE(PrepareConnection(Request, code,
                                       {.ImageFileName = file, .DumpFileName = file, .AdapterIndex = 0}));
    }

    void Reach(sim::Recorder& recorder, ConnectionCode code)
    {
        Request.Password = recorder.State().Password;
        Attach(*this, recorder, code);
    }

    /// The saved FL2 image has the memory's pages up to `last`, and zeros from there to the service page,
    /// which is returned.
    Bytes ExpectSaved(const sim::Memory& memory, int last)
    {
        FlFile image;
        auto& [context, result] = image;
        context.FileName = *View.ChosenFile;
        EXPECT_EQ(_fl_OpenFile(context, result), ErrorCode::Ok);
        for (int page = 0; page < memory.PageCount(); ++page) {
            const bool read = _fl2_ReadWholeFlashPage(context, result, page) == ErrorCode::Ok;
            if (read && page == memory.PageCount() - 1)
                break;
            if (!read || result.Data != (page <= last ? memory.Page(page) : Bytes(memory.PageSize()))) {
                ADD_FAILURE() << "page " << page;
                break;
            }
        }
        return result.Data;
    }

    QString ProposedName() const { return QFileInfo(View.FileQuestions.back().ProposedPath).fileName(); }
};

TEST_F(ImageRuns, AVektasImageNamesTheTypeOfEveryConnectedTransducer)
{
    sim::Meter meter(975, 4);
    meter.PP(1).Type = 20;
    meter.PP(2).Type = 23;
    meter.PP(3).Connected = false;
    meter.PP(4).Type = 26;
    sim::Recorder recorder(meter);
    Reach(recorder, MbTcpRegisters);
    Request.PPNumber = 1;
    Options.ReadAllFlashToFile = false;
    ASSERT_TRUE(ReadMemoryToFl2File(Context));

    Prepare(ImageFile, Path("out"));
    OpeningSteps steps(Context, {});
    ASSERT_TRUE(steps.Connect() && steps.Identify());
    std::vector<int> types;
    for (Request.PPNumber = 1; Request.PPNumber <= 4; ++Request.PPNumber) {
        ASSERT_TRUE(ReadFlashHeader(Request, Answer));
        types.push_back(Answer.DeviceType);
    }
    EXPECT_THAT(types, ElementsAre(20, 23, 0, 26));
}

TEST_F(ImageRuns, ARecorderIsSavedAsFarAsItsArchivesReachAndExportedWhole)
{
    sim::Recorder recorder(sim::Meter(850, 2));
    Reach(recorder, MbTcpRegisters);
    Request.PPNumber = 2;
    Options.ReadAllFlashToFile = false;
    ASSERT_TRUE(ReadMemoryToFl2File(Context));

    EXPECT_EQ(ProposedName(), "1002 (2024.04.10) (12-00-00 v." + ProgramVersion() + ").fl2");
    EXPECT_EQ(QFileInfo(Path("out")).size(), 8'718'340);
    const Bytes servicePage = ExpectSaved(recorder.Flash(), 1160);
    EXPECT_EQ(ByteReader(servicePage).U16(34), 1002);
    EXPECT_EQ(ByteReader(servicePage).U16(42), 850);
    EXPECT_THAT(Stages().first(10),
                ElementsAre("Устанавливаем соединение", "Соединение установлено",
                            "Определяем тип флэш-памяти",
                            "Определен тип установленной в регистраторе флэш-памяти", "Определяем № прибора",
                            "Определен № прибора", "Уточняем версию прошивки",
                            "Уточнена версия прошивки регистратора", "Читаем страницу 1 из 8192",
                            "Прочитали страницу № 1 из 8192"));
    EXPECT_THAT(Stages().last(3), ElementsAre("Читаем страницу 8192 из 8192",
                                              "Прочитали страницу 8192 из 8192", "Файл записан"));
    EXPECT_EQ(View.Progress.at(41), 1); // 0.5005 %

    QFile::rename(Path("out"), Path("meter.v2.fl2"));
    Prepare(ImageFile, Path("meter.v2.fl2"));
    Options.ShowErrorOnlyInProcess = true;
    ASSERT_TRUE(ExportImageToRawFile(Context));
    EXPECT_EQ(ProposedName(), "meter.v2.reg");
    EXPECT_EQ(View.FileQuestions.back().FilterIndex, 1);
    EXPECT_THAT(Stages(), IsEmpty());

    Bytes expected = sim::RawDump(recorder.Flash());
    expected.resize(1161 * 1056);
    expected.resize(8'650'752);
    CopyBytes(servicePage, expected, 8191 * 1056);
    EXPECT_TRUE(ContentsOf(Path("out")) == expected);
}

class SavingOverALink : public ImageRuns, public testing::WithParamInterface<ConnectionCode> {};

TEST_P(SavingOverALink, ReadsBackPageForPage)
{
    sim::Recorder recorder(sim::Meter(450));
    Reach(recorder, GetParam());
    ASSERT_TRUE(ReadMemoryToFl2File(Context));
    ExpectSaved(recorder.Flash(), 2046);
    const Bytes file = ContentsOf(Path("out"));
    EXPECT_EQ(file.size(), 544'900U);
    EXPECT_EQ(file[0], static_cast<int>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Each, SavingOverALink,
                         testing::Values(RtuRegisters, ServiceFE, MbTcpRegisters, TcpDirectRegisters,
                                         AsciiRegisters),
                         [](const auto& link) { return std::to_string(static_cast<int>(link.param)); });

TEST_F(ImageRuns, ACardIsSavedThroughEachAdapterWithItsOwnLastPageAndDate)
{
    const sim::Memory card = sim::MemoryOf(sim::Meter(450), sim::Layout::Card);
    sim::DataFlash chip(sim::RawDump(card));
    sim::ComAdapter com(&card);
    const sim::Cp2130 cp2130(chip);
    const sim::Ft4222 ft4222(chip, Path(""));
    LoadFtdiLibraries(Path(""));
    Simulate(*this).Ports[1] = &com;

    for (const ConnectionCode code : {ComAdapter, Cp2130, Ft4222}) {
        Prepare(code);
        EXPECT_TRUE(ReadMemoryToFl2File(Context));
        CloseConnection(Request);
        EXPECT_EQ(ExpectSaved(card, 2046), card.Page(2047));
        EXPECT_EQ(ContentsOf(Path("out"))[0], 2);
        EXPECT_TRUE(ProposedName().startsWith("1001 (2024.03.04) ("));
        EXPECT_THAT(Stages(), Contains("Проверяем корректность записи флэш/файла"));
    }
    EXPECT_THAT(View.Messages, IsEmpty());
}

TEST_F(ImageRuns, ABadlyWrittenCardIsSavedAfterAWarningAndPaddedToItsSize)
{
    sim::Memory card = sim::MemoryOf(sim::Meter(850), sim::Layout::Card);
    card.Poke(8191, 4, {0x31, 0x02});
    card.Poke(8191, 32, {9, 0});
    Prepare(CardDump, sim::SaveFile(Path("card.bin"), sim::RawDump(card)));
    Options.ReadAllFlashToFile = false;
    Options.FL2andReportAutoSaveToDir = true;
    Options.FL2FilesAutoSaveDir = Path("new/folder");
    ASSERT_TRUE(ReadMemoryToFl2File(Context));

    EXPECT_THAT(View.Messages, ElementsAre("Внимание!: " + ErrorText(ErrorCode{-308})));
    EXPECT_THAT(View.FileQuestions, IsEmpty());
    View.ChosenFile = Path("new/folder/1001 (2024.2.31) (12-00-00 v." + ProgramVersion() + ").fl2");
    EXPECT_EQ(ExpectSaved(card, 1110), card.Page(8191));
}

TEST_F(ImageRuns, ACardPulledOutTooEarlyKeepsAllItsArchivesInTheRecordersLayout)
{
    for (const auto& [firmware, last] : {std::pair(850, 1160), std::pair(970, 5710)}) {
        sim::Memory card = sim::MemoryOf(sim::Meter(850), sim::Layout::Card);
        card.Poke(last, 0, {1, 2, 3});
        card.Poke(8191, 16, {0x59, 0x59, 0x23}); // the time's second copy
        card.Poke(8191, 32, {16, 0});
        card.Poke(8191, 42, ByteWriter().U16(firmware).Take());
        card.Poke(8191, 51, {'2', '0', 7}); // build and model
        Prepare(CardDump, sim::SaveFile(Path("card.bin"), sim::RawDump(card)));
        Options.ReadAllFlashToFile = false;
        ASSERT_TRUE(ReadMemoryToFl2File(Context));

        EXPECT_THAT(Stages(), Contains("Ошибка записи флэш"));
        EXPECT_EQ(ExpectSaved(card, last), card.Page(8191)) << firmware;
    }
}

TEST(UsedPages, EndWhereTheLastArchiveDoes)
{
    struct Case {
        ConnectionCode Code;
        int Firmware, Build, Model, DataType, Last;
        FlashType Type = FlashType::Type7;
    };
    const Case cases[] = {
        {RtuRegisters, 615, 0, 3, 0, 1160},  {RtuRegisters, 750, 0, 3, 0, 2046, FlashType::Type3},
        {RtuRegisters, 970, 19, 4, 0, 1160}, {RtuRegisters, 970, 20, 6, 0, 5710},
        {RtuRegisters, 970, 20, 5, 0, 8190}, {RtuRegisters, 984, 0, 3, 0, 8190},
        {RtuRegisters, 991, 0, 7, 0, 8190},  {RtuRegisters, 990, 0, 7, 0, 2046, FlashType::Type3},
        {RecorderDump, 850, 0, 5, 0, 1160},  {CardDump, 950, 0, 5, 0, 1110},
        {Cp2130, 300, 0, 5, 1, 8190},        {Cp2130, 300, 0, 5, 16, 1160, FlashType::Nor},
        {Ft4222, 999, 0, 5, 0, 5710},        {ComAdapter, 970, 20, 7, 16, 5710},
        {ComAdapter, 970, 20, 7, 0, 1110},   {ComAdapter, 850, 0, 5, 0, 2046, FlashType::Type3},
    };
    for (const Case& c : cases) {
        const sRequest request{
            .ConnectionCode = c.Code, .FlashType = c.Type, .PageCount = GeometryOf(c.Type).PageCount};
        const sAnswer answer{
            .RecorderModel = c.Model, .Firmware = c.Firmware, .Build = c.Build, .DataType = c.DataType};
        EXPECT_EQ(LastUsedPage(request, answer), c.Last) << "case " << &c - cases;
    }
}

TEST_F(ImageRuns, WhatCannotBecomeAReadableImageIsRefused)
{
    sim::Recorder recorder(sim::Meter(450));
    Reach(recorder, Rtu);
    EXPECT_FALSE(ReadMemoryToFl2File(Context));
    EXPECT_EQ(Code(), -1010);

    Prepare(CardDump, sim::SaveFile(Path("type2.bin"), Bytes(270'336)));
    EXPECT_FALSE(ReadMemoryToFl2File(Context));
    EXPECT_EQ(Code(), -302);
    EXPECT_THAT(View.FileQuestions, IsEmpty());
}

TEST_F(ImageRuns, AStoppedSavingSaysWhyAndLeavesWholeBlocks)
{
    const sim::Memory card = sim::MemoryOf(sim::Meter(450), sim::Layout::Card);
    Prepare(CardDump, sim::SaveFile(Path("card.bin"), sim::RawDump(card)));
    CancelAt("Читаем страницу 70 из 2048");
    EXPECT_FALSE(ReadMemoryToFl2File(Context));
    EXPECT_EQ(QFileInfo(Path("out")).size(), 4 + 2 * 8514);

    View.Cancels = [] { return false; };
    View.ChosenFile.reset();
    EXPECT_FALSE(ReadMemoryToFl2File(Context));
    EXPECT_EQ(Code(), -23);
    EXPECT_EQ(LastStage(), "Процесс чтения данных из регистратора/флэшки в файл прерван!");

    View.ChosenFile = "/dev/full";
    EXPECT_FALSE(ReadMemoryToFl2File(Context));
    EXPECT_EQ(Code(), -104);
    Prepare(ImageFile, sim::SaveFile(Path("card.fl2"), sim::Fl2Image(card)));
    EXPECT_FALSE(ExportImageToRawFile(Context));
    EXPECT_EQ(LastStage(), "Файл не сохранен");
    EXPECT_THAT(View.Messages, SizeIs(2));
}

TEST_F(ImageRuns, ADamagedBlockEndsTheExportOrBecomesZeros)
{
    const sim::Memory card = sim::MemoryOf(sim::Meter(850), sim::Layout::Card);
    Prepare(ImageFile, sim::SaveFile(Path("card.fl2"), DamagedImage(card)));
    Options.ShowErrorOnlyInProcess = true;
    EXPECT_FALSE(ExportImageToRawFile(Context));
    EXPECT_EQ(Code(), -130);
    EXPECT_EQ(ProposedName(), "card.bin");

    Options.IgnoreFlashCorrect = true;
    ASSERT_TRUE(ExportImageToRawFile(Context));
    EXPECT_EQ(Stages(), QStringList(8, "Ошибка при чтении данных из регистратора"));
    Bytes expected = sim::RawDump(card);
    std::fill_n(expected.begin() + 800 * 1056, 8 * 1056, 0);
    EXPECT_TRUE(ContentsOf(Path("out")) == expected);
    EXPECT_EQ(QFileInfo(Path("out.bak")).size(), 800 * 1056);
}

} // namespace
} // namespace tamiq::test
