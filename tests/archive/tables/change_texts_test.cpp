#include "archive/tables/constants_texts.h"
#include "archive/tables/gas_change_texts.h"
#include "support/test_run.h"

namespace tamiq {
namespace {

using testing::ElementsAre;

constexpr RecordStamp kStamp = {5, 9, 5, 3, 24};
constexpr RunTime kTnar = {0, 30, 12};

class ChangeTexts : public testing::Test {
protected:
    void Meter(Firmware firmware, int build = 0, int deviceType = 20)
    {
        run_.Answer.Firmware = firmware;
        run_.Answer.Build = build;
        run_.Answer.DeviceType = deviceType;
    }

    static QString Texts(const GridRow& row) { return row.at(1) + '|' + row.at(4); }

    std::optional<GasChangeRow> Decode(const sGasChangeRec& record, const sGasChangeRec* previous = nullptr)
    {
        return DecodeGasChangeRecord(run_.Context, record, previous, 3);
    }

    QString GasTexts(const sGasChangeRec& record) { return Texts(Decode(record).value().Cells); }

    /// Three components, of which the second is absent, and a density.
    static sGasChangeRec Gas(std::uint8_t medium)
    {
        sGasChangeRec record{kStamp, kTnar, medium, {1, 3, 0}, {0.5F, 0, 1.25F}, {0.25F, 0, 2}};
        record.Values[12] = 0.68F;
        return record;
    }

    test::TestRun run_;
};

TEST_F(ChangeTexts, ShowAllConstantsAndNameTheLastChange)
{
    sConstRec32 record{kStamp, kTnar, 0x0006, 29315, 300, 4'000'000'000, 12345, 10, 1, 0x05};
    Meter(985, 20);
    run_.Answer.RecorderModel = 6;
    EXPECT_THAT(DecodeConstantsRecord32(run_.Context, record, 2),
                ElementsAre("2", "Изменение договорного давления", "05.03.2024 09:05", "12,5",
                            "Tдог = 20 °C;\n\rPдог = 300 кПа;\n\rQдог = 4000000000 м<sup>3</sup>/ч;\n\r"
                            "Суточные производственно-технологические потери = 12345 м<sup>3</sup>/сут;\n\r"
                            "Контрактный час = 10;\n\rДата начала контрактного месяца = 1;\n\r"
                            "Учет газа при плохом Q - учитывать;\n\rЗапрет изменения состава газа - нет;\n\r"
                            "Запрет изменения типа среды - да"));

    Meter(985, 20, 23);
    record.ChangeMask = 0xC001;
    const GridRow row = DecodeConstantsRecord32(run_.Context, record, 2);
    EXPECT_EQ(row[1], "");
    EXPECT_TRUE(row[4].contains("потери = 123,45 м<sup>3</sup>/ч;"));
}

TEST_F(ChangeTexts, ShowTheOneValueOfA400FamilyRecord)
{
    const struct {
        int Type, Medium;
        const char* Texts;
    } cases[] = {
        {0, 0, "Сброс архива|"},
        {1, 2,
         "Измение свойств среды|Природный газ (NX-19). Плотность: 0,680 кг/м<sup>3</sup>; N2: 1,25%; CO2: 0,00%;"},
        {1, 3,
         "Измение свойств среды|Попутный газ (ВНИЦ СМВ). Плотность: 0,680 кг/м<sup>3</sup>; N2: 1,25%; CO2: 0,00%; "
         "Метан: 90,00%;"},
        {1, 19, "Измение свойств среды|Природный газ (ГОСТ 30319.3-2015)."},
        {1, 20, "Измение свойств среды|"},
        {2, 0, "Измение граничной температуры|-23 °C"},
        {3, 0, "Измение договорного расхода при t меньше граничной|150 м<sup>3</sup>/ч"},
        {4, 0, "Измение договорного расхода при t больше граничной|120 м<sup>3</sup>/ч"},
        {5, 0, "Измение учета газа при плохом сигнале|не учитывать"},
        {6, 0, "Измение договорной температуры|20 °C"},
        {7, 0, "Измение договорного давления|300,0 кПа"},
        {8, 0, "Некорректная запись|"},
    };
    sConst400Rec record{.Codes = {2, 1, 3, 11, 14},
                        .Values = {1.25F, 0, 90, 4, 5, 0, 0, 0, 0.68F},
                        .Tgran = 250,
                        .QdogBelow = 150,
                        .QdogAbove = 120,
                        .Tdog = 293,
                        .Pdog = 300};
    for (const auto& c : cases) {
        record.Type = static_cast<Const400Change>(c.Type);
        record.Medium = c.Medium;
        EXPECT_EQ(Texts(DecodeConstantsRecord64(run_.Context, record, 1)), c.Texts);
    }
}

TEST_F(ChangeTexts, NameAGasAsItsFirmwareDoes)
{
    const struct {
        int Firmware, DeviceType, Medium;
        const char* Texts; ///< "D" stands for the density
    } cases[] = {
        {850, 0, 2, "Природный газ (NX-19)|D; CO2 = 0,50%; N2 = 0,00%"},
        {850, 0, 3, "Попутный газ (ВНИЦ СМВ)|D; CO2=0,50%; Прочие=1,25%;"},
        {850, 0, 9, "Водяной пар|"},
        {850, 0, 255, "|"},
        {629, 0, 2, "|"},
        {990, 20, 1, "Газ природный (NX-19)|D; CO2 = 0,00%; N2 = 0,50%;"},
        {950, 20, 3, "Газ попутный (ВНИЦ СМВ)|D; N2=0,50%; H2S=1,25%;"},
        {960, 20, 3, "Газ попутный (ВНИЦ СМВ)|D; N2=0,50%; H2S=1,25%; Водяной пар = 0,25%;"},
        {990, 20, 22, "Газовая смесь по ГСССД МР 118|"},
        {990, 23, 22,
         "Газовая смесь по ГСССД МР 118 (ГСССД МР118)| N2=0,50%; H2S=1,25%; Водяной пар = 0,25%; Водород = 2,00%;"},
    };
    for (const auto& c : cases) {
        Meter(c.Firmware, 0, c.DeviceType);
        EXPECT_EQ(GasTexts(Gas(c.Medium)),
                  QString(c.Texts).replace('D', "Плотность = 0,680 кг/м<sup>3</sup>"));
    }

    sGasChangeRec record = Gas(3);
    record.Codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_TRUE(GasTexts(record).endsWith("H2S=1,25%;")) << "codes are not read as percentages";

    record.Medium = 19;
    record.UserName.fill(' ');
    std::ranges::copy(Bytes{'A', ' ', 0xDF}, record.UserName.begin());
    EXPECT_EQ(GasTexts(record), "Состав пользователя  (A Я)|Плотность = 0,680 кг/м<sup>3</sup>");
}

TEST_F(ChangeTexts, JoinASplitComposition)
{
    const sGasChangeRec first = Gas(4);
    const sGasChangeRec other = Gas(3);
    sGasChangeRec second = Gas(132);
    second.Values[8] = 3;
    second.Values[9] = 4;

    Meter(985, 28);
    EXPECT_FALSE(Decode(first));
    EXPECT_EQ(Texts(Decode(second, &first)->Cells),
              "Газ попутный (ГСССД МР113-2003)| N2=0,50%; H2S=1,25%; н-Октан=0,50%; Кислород=1,25%; "
              "Оксид углерода=3,00%;");
    EXPECT_EQ(Decode(second, &other)->Error, ErrorCode::GasPairMismatch);
    EXPECT_EQ(Decode(second)->Error, ErrorCode::GasPairAtStart);
    EXPECT_THAT(Decode(second)->Cells, ElementsAre("3", "", "05.03.2024 09:05", "12,5", ""));

    Meter(985, 27);
    EXPECT_TRUE(Decode(first));
    EXPECT_EQ(Decode(second)->Error, ErrorCode::Ok);

    Meter(990);
    EXPECT_TRUE(Decode(first));
    EXPECT_EQ(Decode(second)->Error, ErrorCode::GasPairAtStart);
}

} // namespace
} // namespace tamiq
