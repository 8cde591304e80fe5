#include "devicedata/pp_block_grid.h"

#include "devicedata/block_bytes.h"

#include <random>

namespace tamiq::test {
namespace {

using testing::ElementsAre;

struct PPBlockGrid : BlockTest {
    Grid& Shown = Grids.asEEPBlock;
    BlockBytes Common = BlockBytes(133).At(127, "591B");

    void Show(Firmware firmware, int deviceType, const BlockBytes& block)
    {
        Answer.DeviceType = deviceType;
        ShowCommon(firmware, Common);
        Answer.PPBlock = DecodePPBlock(PPLayoutOf(firmware, deviceType), block.Data);
        ShowPPDataBlock(Context);
    }

    QStringList ContractValues() const
    {
        return ColumnOf(Grids.asCommonBlock, 1)
            .mid(RowTitled(Grids.asCommonBlock, "Учет при плохом сигнале"), 3);
    }
};

TEST_F(PPBlockGrid, ShowsTheOlderMeter)
{
    BlockBytes block(512);
    block.At(0, "3930").At(30, "00007A").At(39, "00A080 004889 006986 802687 004885 007A88");
    block.At(256, "10")
        .At(276, "721F")
        .At(451, "00407E")
        .At(463, "02 01 00007E 02 00207F 00 00007F 03 00007F");
    Options.PriborNumber = "777";
    Show(550, 0, block);
    EXPECT_THAT(Lines(Shown).mid(0, 7),
                ElementsAre("Зав. № ДОРК-1=12345", "Диаметр ПП, мм=80,5", "Диаметр ТО, мм=31,25",
                            "Qнаим.ст.усл., м<sup>3</sup>/ч=-2,5", "Qнаиб.раб.усл., м<sup>3</sup>/ч=1600",
                            "Диапазон град. P, кПа=100 ... 1000", "Диапазон град. t, °С=-40 ... +60"));
    EXPECT_THAT(Lines(Shown).mid(10),
                ElementsAre("Плотность, кг/м<sup>3</sup>=0,750", "CO2,%=0,50", "N2,%=1,25"));
    EXPECT_THAT(ContractValues(), ElementsAre("Да", "", ""));
    EXPECT_EQ(View.MeterCaption, " ДОРК-1. № 12345");
    EXPECT_THAT(View.SavedLinks, ElementsAre(12345));
    EXPECT_EQ(Options.PriborNumber, "12345");

    Options.SaveConnectParamForPribor = false;
    Show(350, 0, block);
    EXPECT_THAT(ContractValues(), ElementsAre("Не учитывать", "20", "101.325"));
    EXPECT_THAT(View.SavedLinks, ElementsAre(12345));
}

TEST_F(PPBlockGrid, ShowsTheKm9Meter)
{
    BlockBytes block(512);
    block.At(0, "E903").Floats(16, {80}).Floats(32, {24.5}).At(112, "8F70").Floats(114, {300});
    block.Floats(120, {10, 123456, 273, 333, 100, 1600}).At(145, "01").Floats(252, {0.68F});
    block.At(448, "02 00 02 01 28 00 03").Floats(462, {1.25, 0.5, 7, 8, 9});
    Show(850, 0, block);
    EXPECT_THAT(Lines(Shown).mid(0, 8),
                ElementsAre("Зав. № Велзо-КМ9=7001", "ПП №=1001", "Диаметр ПП, мм=80", "Диаметр ТО, мм=24,5",
                            "Qнаим.ст.усл., м<sup>3</sup>/ч=10", "Qнаиб.раб.усл., м<sup>3</sup>/ч=1,2346E+05",
                            "Диапазон град. P, кПа=100 ... 1600", "Диапазон град. t, °С=0 ... +60"));
    EXPECT_THAT(Lines(Shown).mid(9),
                ElementsAre("Измеряемая среда=Природный газ", "Метод расчета=NX-19",
                            "Плотность, кг/м<sup>3</sup>=0,680", "N2, %=1,25", "CO2, %=0,50", ", %=7,00"));
    EXPECT_THAT(ContractValues(), ElementsAre("Да", "15,0", "300,0"));
    EXPECT_EQ(View.MeterCaption, " Велзо-КМ9. № 1001");
    EXPECT_EQ(Answer.PPBlock.Co2(), 0.5F);
    EXPECT_EQ(Answer.PPBlock.N2(), 1.25F);

    Common.At(11, "40");
    Show(750, 0, block);
    EXPECT_EQ(Lines(Shown)[5], "Диапазон град. P, МПа=0,1 ... 1,6");
    Show(450, 0, block);
    EXPECT_EQ(Lines(Shown)[5], "Диапазон град. P, кПа=100 ... 1600");
}

TEST_F(PPBlockGrid, ShowsTheVektaMeter)
{
    BlockBytes block(2048);
    block.At(0, "E903")
        .At(16, "02 02 FF 01")
        .Floats(80, {1600, 9, 233, 333})
        .At(280, "00 01")
        .Floats(344, {288.15F});
    block.At(388, "0200").Floats(392, {0.68F}).Floats(412, {1.25, 0, 0, 98.75}).At(976, "0201");
    block.Floats(1052, {0.1F, 0, 0.1414F});
    Common.At(12, "40");
    Show(955, 20, block);
    EXPECT_THAT(Lines(Shown).mid(0, 7),
                ElementsAre("Зав. № Велзо-КМ9-Векта=1001", "Типоразмер ПП, мм=100", "Путь луча, мм=141,4",
                            "Qнаим.раб.усл., м<sup>3</sup>/ч=0,0", "Qнаиб.раб.усл., м<sup>3</sup>/ч=0,0",
                            "Диапазон град. P, кПа=N/A ... 1600", "Диапазон град. t, °С=-40 ... 60"));
    EXPECT_EQ(Answer.PPBlock.MediumCode, 20);
    EXPECT_THAT(Lines(Shown).mid(10),
                ElementsAre("Плотность, кг/м<sup>3</sup>=0,680", "N2, %=1,25", "Метан, %=98,75",
                            "Режим поверки=Установлен режим поверки (258)!"));
    EXPECT_TRUE(Shown.Traits(13, 1).Warning);
    EXPECT_THAT(ContractValues(), ElementsAre("Нет", "15,0", "N/A"));

    Show(955, 20, block.At(388, "1600"));
    EXPECT_EQ(Lines(Shown)[10], "Плотность, кг/м<sup>3</sup>=---");
}

TEST_F(PPBlockGrid, Types23And26ReadTheSameBytesDifferently)
{
    BlockBytes block(5356);
    block.At(0, "FFFFFFFF").At(39, "FE").Floats(156, {80}).At(607, "02").Floats(668, {300}).At(672, "0201");
    block.Floats(788, {3})
        .At(1268, "03 04")
        .Floats(1300, {0.15F})
        .Floats(1484, {1, 0.2F})
        .At(4332 + 32 * 7, "01");
    Show(987, 26, block);
    EXPECT_THAT(Lines(Shown).mid(1, 3),
                ElementsAre("ПП №=4294967295", "Типоразмер ПП, мм=150", "Путь луча, мм=200"));
    EXPECT_EQ(ValueOf(Shown, "Диапазон град. P, кПа"), "80 ... N/A");
    EXPECT_EQ(ValueOf(Shown, "Измеряемая среда"), "Газ природный");
    EXPECT_THAT(Lines(Shown).mid(12),
                ElementsAre("Резерв, %=3,00", "Режим юстировки/термопрогона=Включен режим юстировки (3)!"));
    EXPECT_THAT(ContractValues(), ElementsAre("Нет", "N/A", "300,0"));
    EXPECT_EQ(Shown.Traits(0, 1).Button, CellButton::FramDump);
    EXPECT_EQ(Shown.Traits(8, 1).Button, CellButton::GraduationReport);
    EXPECT_EQ(Answer.PPBlock.RayFlags, 0x80);

    Show(987, 23, block);
    EXPECT_EQ(ValueOf(Shown, "Измеряемая среда"), "");
    EXPECT_EQ(Lines(Shown).last(), "Режим юстировки=Включен режим юстировки (4)!");

    Show(920, 23, block);
    EXPECT_EQ(Shown.RowCount(), 0);
}

TEST_F(PPBlockGrid, ShowsBlocksOfRandomBytes)
{
    std::mt19937 random(1);
    for (int round = 0; round < 20; ++round) {
        BlockBytes block(5356);
        // The first round is all 0xFF: every float is a NaN.
        std::ranges::generate(block.Data,
                              [&] { return static_cast<std::uint8_t>(round == 0 ? 0xFF : random()); });
        Common.Data = block.Data;
        for (const auto& [firmware, type] :
             {std::pair(350, 0), {450, 0}, {850, 0}, {960, 22}, {987, 23}, {987, 26}}) {
            Show(firmware, type, block);
            EXPECT_GE(Shown.RowCount(), 11);
            EXPECT_THAT(ApplyEditedCommonBlock(Context), testing::IsEmpty());
        }
    }
}

} // namespace
} // namespace tamiq::test
