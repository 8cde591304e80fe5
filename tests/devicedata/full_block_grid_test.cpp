#include "devicedata/block_bytes.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct FullBlockGrid : BlockTest {
    Grid& Shown = Grids.asFullCB;

    void Edit(const QString& title, const QString& text) { Shown.SetCell(RowTitled(Shown, title), 1, text); }
};

TEST_F(FullBlockGrid, ShowsEveryFieldOfThe72ByteBlock)
{
    ShowCommon(450, CountingBytes(72).At(23, "414200 434445 313233343536"));
    EXPECT_EQ(
        ColumnOf(Shown, 1).join('|'),
        "256|2|3|4|5|0,6|0,7|0x08|2569|3083|269422093|336794129|5653|AB|123456|0x2423|25|26|0x27|0x28|0x29|"
        "34.35.2030 32:31:30|0x31|32|51|14134:53:52|56|14905|59|15676|62|16447|0x41|66|0x434445|0x4746");
}

TEST_F(FullBlockGrid, ShowsEveryFieldOfThe133ByteBlock)
{
    ShowCommon(920, CountingBytes(133).At(86, "FFFF").At(122, "0E 00"));
    EXPECT_EQ(
        ColumnOf(Shown, 1).join('|'),
        "256|2|3|4|5|6|7|8|0x0A09|0xC0B|13|0x0E|15|16|336794129|404166165|471538201|538910237|606282273|"
        "673654309|741026345|808398381|2401|892613426|6789:;|0x3C|0x3D|0x3E|0x3F|0x40|0x41|0x42|0x43|0x44|"
        "0x45|0x46|0x47|76.77.2078 74:73:72|55|80|21587:82:81|85|-1|88|23129|91|23900|94|25442|95|25956|96|"
        "26470|97|26984|106|28526|107|29040|108|29554|109|30068|0x76|0x77|120|121|Sum=+Q1-Q2||Sum=-Q2-Q3|"
        "Sum=-Q2-Q3|Sum=+Q1-Q2-Q3|32895|0x81|130|0x8483");
    EXPECT_EQ(Answer.Common800.GasChangeRings[3], (RingPointer{97, 26984}));
    EXPECT_EQ(Answer.Common800.ConstantsRings[1], (RingPointer{107, 29040}));
    EXPECT_EQ(Answer.Common800.DaysRing, (RingPointer{91, 23900}));
    EXPECT_THAT(Answer.Common800.FormulaOf(9).Members(), ElementsAre(1, 2, 3));
}

TEST_F(FullBlockGrid, The500FamilyHasNoFormulasAndNoValues)
{
    ShowCommon(550, CountingBytes(133));
    EXPECT_THAT(Lines(Shown).mid(66), ElementsAre("Тек.число мес.=", "Резерв=", "Сертификат=", "CRC="));
}

TEST_F(FullBlockGrid, MasksThePasswords)
{
    for (const auto& [firmware, passwords] : {std::pair(450, 3), std::pair(850, 2)}) {
        ShowCommon(firmware, CountingBytes(133));
        EXPECT_THAT(Lines(Shown).filter("Пароль"), testing::SizeIs(passwords));
        EXPECT_EQ(Lines(Shown).filter("Пароль"), Lines(Shown).filter("=******"));
    }
}

TEST_F(FullBlockGrid, ApprovingWithoutEditsChangesNothing)
{
    // Neither the reserve byte, shown as a baud rate, nor a password after its first zero would read back.
    const BlockBytes block = CountingBytes(133).At(0, "5203").At(54, "010002030405").At(129, "02");
    Answer.Build = 28;
    ShowCommon(850, block);
    EXPECT_EQ(ValueOf(Shown, "Резерв"), "9600");
    EXPECT_THAT(ApplyEditedCommonBlock(Context), IsEmpty());
    EXPECT_EQ(Answer.Common800.Image, block.Data);
    EXPECT_EQ(Answer.Build, 28);
}

TEST_F(FullBlockGrid, TakesEditsIntoThe133ByteBlock)
{
    Answer.RecorderModel = 7;
    Answer.DeviceType = 23;
    ShowCommon(970, BlockBytes(133).At(54, "313233343536"));
    Edit("Версия", "985");
    Edit("Резерв", "13"); // build 19, from which the losses are hourly
    Edit("Тех. потери 2", "12.346");
    Edit("FLAGset", "0x2040");
    Edit("Флаг ПП подкл. ПП", "f");
    Edit("Период записи тек.", "150");
    Edit("Пароль конст.", "abc");
    Edit("№ записи АПЧ", "-2");
    Edit("Пароль в.у.", "0x1234");
    Edit("Корр. часов", "?");
    EXPECT_THAT(ApplyEditedCommonBlock(Context), IsEmpty());

    BlockBytes expected(133);
    expected.At(0, "D903")
        .At(11, "4020 00 0F")
        .At(37, "D304")
        .At(49, "0C")
        .At(54, "616263")
        .At(89, "FEFF")
        .At(129, "13");
    EXPECT_EQ(Answer.Common800.Image, expected.Data);
    EXPECT_EQ(Answer.Common800.DailyLosses[1], 1235U);
    EXPECT_EQ(Answer.Firmware, 985);
    EXPECT_EQ(Answer.Build, 19);
}

TEST_F(FullBlockGrid, The72ByteBlockKeepsItsVersionWord)
{
    ShowCommon(450, BlockBytes(72).At(0, "C201"));
    Edit("Версия", "470");
    Edit("Отч. час", "23");
    EXPECT_THAT(ApplyEditedCommonBlock(Context), IsEmpty());
    EXPECT_EQ(Answer.Common400.Image, BlockBytes(72).At(0, "C201").At(37, "23").Data);
    EXPECT_EQ(Answer.Firmware, 470);
}

TEST_F(FullBlockGrid, AVersionOfAnotherFamilyChangesOnlyTheFirmware)
{
    const std::tuple<int, std::size_t, int, QString> cases[] = {{850, 133, 455, "Версия ПО регистратора="},
                                                                {850, 133, 550, "Версия ПО регистратора="},
                                                                {450, 72, 850, "Заводской № регистратора="}};
    for (const auto& [firmware, size, typed, firstLine] : cases) {
        SCOPED_TRACE(typed);
        Answer = {};
        const BlockBytes block = CountingBytes(size);
        ShowCommon(firmware, block);
        Edit("Версия", QString::number(typed));
        EXPECT_THAT(ApplyEditedCommonBlock(Context), IsEmpty());
        EXPECT_EQ(Answer.Firmware, typed);
        EXPECT_EQ(size == 72 ? Answer.Common400.Image : Answer.Common800.Image, block.Data);

        // The grids now have the titles of the typed family, and nothing of the block that was read.
        ShowFullCommonBlock(Context);
        ShowCommonBlock(Context);
        EXPECT_EQ(Lines(Grids.asCommonBlock).value(0), firstLine);
        EXPECT_EQ(ValueOf(Shown, "Версия"), "");
    }
}

TEST_F(FullBlockGrid, OneInvalidCellStopsAllEdits)
{
    const std::pair<QString, QString> cases[] = {
        {"Версия", ""},    {"Отч. час", "abc"},  {"Отч. час", "100"},  {"FLAGset", "zz"},
        {"Круг АС", "-1"}, {"FLAGset", "0x100"}, {"T гран.", "65536"}, {"Дог. расход мин.", "1,5"}};
    for (const auto& [title, text] : cases) {
        ShowCommon(450, BlockBytes(72));
        Edit("Нач. месяца", "5");
        Edit(title, text);
        EXPECT_THAT(ApplyEditedCommonBlock(Context), ElementsAre(title)) << text.toStdString();
        EXPECT_EQ(Answer.Common400.Image, Bytes(72));
    }
}

} // namespace
} // namespace tamiq::test
