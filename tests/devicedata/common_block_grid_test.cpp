#include "devicedata/block_bytes.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;

struct CommonBlockGrid : BlockTest {
    Grid& Shown = Grids.asCommonBlock;
};

TEST_F(CommonBlockGrid, ShowsThe400Family)
{
    BlockBytes block(72);
    block.At(0, "2D01 07 09 02").At(8, "4D").At(13, "96000000 FFFFFFFF FA00").At(37, "23 15");
    block.At(42, "09 05 13 04 01 02 24").At(50, "12 85 07 05 D204");
    ShowCommon(301, block);
    EXPECT_THAT(Lines(Shown),
                ElementsAre("Версия ПО регистратора=301", "Адрес в сети=7", "Скорость связи, бит/сек=9600",
                            "Отчетный час=23", "Усл. начало месяца=15", "Учет при плохом сигнале=Учитывать",
                            "T дог., °C=20", "P дог., кПа=101.325", "Дог. расход мин., м<sup>3</sup>/ч=150",
                            "Дог. расход бол., м<sup>3</sup>/ч=-1", "T гран., °C=-23",
                            "Тек. дата/время=01.02.2024 13:05:09", "Тек. время наработки=1234:5:7",
                            "Корр. часов, сек/сут=-5", "Переводить время=Да", "Час зима/лето=12",
                            "Язык принтера=Русский", "Печать шапки=Да", "Запрет смены среды=Нет",
                            "Запрет смены состава=Да"));
}

TEST_F(CommonBlockGrid, ShowsThe800And700Families)
{
    BlockBytes block(133);
    block.At(0, "5203 05").At(7, "08").At(11, "0220 00 0B 09 19 01000000 02000000 03000000 FFFFFFFF");
    block.At(33, "0B000000 0C000000 0D000000 0E000000").At(72, "09 05 0D 04 01 02 18 12 05 07 05 D204");
    block.At(120, "0A").At(127, "D204");
    Answer.Build = 12;
    ShowCommon(850, block);
    EXPECT_THAT(
        Lines(Shown),
        ElementsAre(
            "Заводской № регистратора=1234", "Версия ПО регистратора=850-12", "Адрес в сети=5",
            "Скорость связи, бит/сек=115200", "Отчетный час=10", "Усл. начало месяца=25",
            "Учет при плохом сигнале=", "T дог., °C=", "P дог., кПа=", "Тек. дата/время=01.02.2024 13:05:09",
            "Тек. время наработки=1234:5:7", "Корр. часов, сек/сут=5", "Переводить время=Нет",
            "Час зима/лето=18", "Язык принтера=Латинский", "Печать шапки=Нет", "Подкл. ПП=1 2 4 ",
            "Qдог ПП1, м<sup>3</sup>/ч=1", "Vпр.технол.потерь ПП1, м<sup>3</sup>/сут=11",
            "Qдог ПП2, м<sup>3</sup>/ч=2", "Vпр.технол.потерь ПП2, м<sup>3</sup>/сут=12",
            "Qдог ПП3, м<sup>3</sup>/ч=3", "Vпр.технол.потерь ПП3, м<sup>3</sup>/сут=13",
            "Qдог ПП4, м<sup>3</sup>/ч=4294967295", "Vпр.технол.потерь ПП4, м<sup>3</sup>/сут=14",
            "Запрет смены среды=Да", "Запрет смены состава=Нет"));

    ShowCommon(955, block);
    EXPECT_EQ(Shown.RowCount(), 19);
    EXPECT_THAT(Lines(Shown).mid(8, 2),
                ElementsAre("Дог. расход, м<sup>3</sup>/ч=1", "Произв. тех. потери, м<sup>3</sup>/сут=11"));
}

TEST_F(CommonBlockGrid, The500FamilyHasTitlesOnlyAndUnknownFirmwareNothing)
{
    ShowCommon(550, CountingBytes(133));
    EXPECT_EQ(ColumnOf(Shown, 1), QStringList(19, QString()));
    ShowCommon(920, CountingBytes(133));
    EXPECT_EQ(Shown.RowCount(), 0);
}

TEST_F(CommonBlockGrid, UnknownSpeedCodesFallBackByFamily)
{
    const std::tuple<int, const char*, QString> cases[] = {
        {450, "04", "19200"}, {450, "05", ""}, {750, "05", ""}, {850, "05", "28800"}, {850, "09", "4800"}};
    for (const auto& [firmware, code, rate] : cases) {
        ShowCommon(firmware, BlockBytes(133).At(4, code).At(7, code));
        EXPECT_EQ(ValueOf(Shown, "Скорость связи, бит/сек"), rate) << firmware << ' ' << code;
    }
}

TEST_F(CommonBlockGrid, TheCertificateNamesTheMeter)
{
    const std::tuple<int, int, const char*, QString> cases[] = {
        {985, 7, "00", "Велзо-КМ9-Векта"}, {985, 7, "02", "Велзо-КМ9М-Векта"}, {985, 7, "03", "Велзо-Векта"},
        {985, 7, "04", "Велзо-КМ9-Векта"}, {986, 6, "01", "Велзо-КМ9М-Векта"}, {986, 7, "01", "Велзо-Векта"}};
    for (const auto& [firmware, model, certificate, name] : cases) {
        Answer.RecorderModel = model;
        ShowCommon(firmware, BlockBytes(133).At(130, certificate));
        EXPECT_EQ(Shown.Cell(0, 0), "Зав. № " + name);
    }
}

TEST_F(CommonBlockGrid, NewerRecordersKeepLossesByTheHour)
{
    struct Case {
        int Firmware, Model, Build, DeviceType;
        const char* Flags;
        bool Hourly;
    };
    const Case cases[] = {
        {970, 6, 28, 23, "00", false}, {970, 6, 29, 23, "00", true},  {970, 7, 28, 26, "00", true},
        {985, 6, 19, 23, "00", false}, {985, 6, 20, 23, "00", true},  {985, 7, 19, 23, "00", true},
        {986, 5, 0, 23, "00", true},   {986, 7, 30, 22, "00", false}, {986, 7, 30, 23, "08", false}};
    for (const Case& c : cases) {
        Answer.RecorderModel = c.Model;
        Answer.Build = c.Build;
        Answer.DeviceType = c.DeviceType;
        ShowCommon(c.Firmware, BlockBytes(133).At(33, "D2040000").At(67, c.Flags));
        EXPECT_EQ(Lines(Shown)[18],
                  QString("Vпр.технол.потерь ПП1, м<sup>3</sup>/") + (c.Hourly ? "ч=12,34" : "сут=1234"))
            << c.Firmware << '-' << c.Build;
    }
}

TEST_F(CommonBlockGrid, NamesFromTheDeviceAreNeverMarkup)
{
    ShowCommon(850, BlockBytes(133));
    Answer.PlantName = "<sup>Завод</sup>";
    ShowPlantAndRepresentatives(Context);
    EXPECT_EQ(Lines(Shown)[27], "Предприятие=<sup>Завод</sup>");
    EXPECT_FALSE(Shown.IsMarkup(27, 1));
    EXPECT_TRUE(Shown.IsMarkup(17, 0));
}

} // namespace
} // namespace tamiq::test
