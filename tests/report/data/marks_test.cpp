#include "report/data/builders/check_codes.h"
#include "report/data/builders/pin.h"
#include "report/data/builders/titles.h"
#include "support/fake_clock.h"

#include <cmath>
#include <numeric>

namespace tamiq {
namespace {

constexpr PasswordText kPassword{'1', '2', '3', '4', '5', '6'};

// The two codes were worked out from docs/check-codes.md with Nettle's Twofish.
TEST(CheckCodes, NeverChange)
{
    sDay800ReportCD row{.RowNumber = 300,
                        .StampYear = 24,
                        .StampMonth = 3,
                        .StampDay = 2,
                        .StampHour = 10,
                        .HC = "0  34",
                        .Qnorm = 2400,
                        .Vnorm = 9'999'990,
                        .TimeRuntime = 70'000.2,
                        .TimeOn = 300.7,
                        .Vitog = 2450,
                        .Vns2 = -1};
    EXPECT_EQ(ComputeRowCheckCode(row), "3DF630C3");
    row.TimeOn = NAN;
    EXPECT_EQ(ComputeRowCheckCode(row).size(), 8);

    s800ReportItog totals{{.VitogItog = 74'500, .VnuItog = 74'400, .Vns2Itog = 7}};
    totals.StartDateTime = *MakeDateTime({2024, 3, 1, 9});
    totals.EndDateTime = *MakeDateTime({2024, 4, 2, 10});
    totals.TimeOnItog = 30.9;
    EXPECT_EQ(ComputeTotalsCheckCode(totals), "E07FE89B");
}

TEST(Pin, DigitsAndLetters)
{
    EXPECT_EQ(PinDigitsOf(ComputePinNumber(kPassword, 1000, 2000, 300, 50'000)), "1972");
    EXPECT_EQ(ComputePinNumberExt400(1000, 2000, 3000, 300, 23, 1200, kPassword), 3915255);
    EXPECT_EQ(PinDigitsOf(120'034), "0034");

    EXPECT_EQ(DrawPinLetters(1), "WW");
    for (int draw = 0; draw < 200; ++draw) {
        const QString letters = DrawPinLetters(0);
        ASSERT_THAT(letters.toStdString(), testing::MatchesRegex("[A-Z][A-Z]"));
        ASSERT_NE(letters[0], letters[1]);
    }
}

TEST(Pin, LongTextOfEachLayout)
{
    Bytes image(512);
    std::iota(image.begin(), image.end(), 0);
    CopyBytes(Bytes{0x00, 0x1C, 0x8A}, image, 42); // 2496
    image[256] = 0x17;

    EXPECT_EQ(BuildDevicePinText(DecodePPBlock(PPLayout::Block400, image), 450), "0203040506079108");
    EXPECT_EQ(BuildDevicePinText(DecodePPBlock(PPLayout::Block300, image), 325), "0229472085624963");
    EXPECT_EQ(BuildDevicePinText(DecodePPBlock(PPLayout::Block300, image), 324), "0229400085624961");
    EXPECT_EQ(BuildDevicePinText(DecodePPBlock(PPLayout::Block950, image), 970), "");
}

TEST(TitleText, NameThePeriodAndTheSource)
{
    struct Case {
        TitleKind kind;
        ConnectionCode code;
        const char* title;
        const char* periodName;
        const char* provenance;
    };
    const QString span = " (07.02.24 10:00 - 08.02.24 09:00)";
    const Case cases[] = {
        {TitleKind::Month, ConnectionCode::Rtu, "Отчет за февраль 2024 г.", "февраль 2024 г.",
         "Сохранен 10.04.2024 в 12:00:00 (ПК-RS-0(M)"},
        {TitleKind::OneDay, ConnectionCode::Cp2130, "Отчет за 7 февраль 2024 г.", "7 февраль 2024 г.",
         "Сформирован 01.04.2024 в 09:05:07 (ПК-Флэш"},
        {TitleKind::HourlyDay, ConnectionCode::Fl1, "Суточный отчет", "сутки",
         "Сформирован 01.04.2024 в 09:05:07 (ПК-RS-71(M)"},
        {TitleKind::Whole, ConnectionCode::Printout, "Полный отчет", "полный период",
         "Сохранен 10.04.2024 в 12:00:00"},
        {TitleKind::Period, ConnectionCode::CardDump, "Отчет за период", "период",
         "Сформирован 01.04.2024 в 09:05:07 (ПК-Флэш"},
        {TitleKind::Graduation, ConnectionCode::MbTcp, "Отчет по градуировкам", "—",
         "Сохранен 10.04.2024 в 12:00:00 (ПК-RS-40(M)"},
    };
    test::FakeClock clock;
    const sAnswer answer{.ImageTime = *MakeDateTime({2024, 4, 1, 9, 5, 7}), .PlantName = "Завод"};
    for (const Case& expected : cases) {
        ReportSet set;
        set.Totals.StartDateTime = *MakeDateTime({2024, 2, 7, 10});
        set.Totals.EndDateTime = *MakeDateTime({2024, 2, 8, 9});
        BuildReportTitleLines(expected.kind, set,
                              {.ConnectionCode = expected.code, .PhoneNumber = "1", .Clock = &clock}, answer);
        const bool dated = expected.kind != TitleKind::Graduation;
        EXPECT_THAT(set.TitleText,
                    testing::ElementsAre(expected.title + (dated ? span : QString()),
                                         expected.provenance + QString(" | Версия ПО Tamiq - 0.5.3.15)"),
                                         "Предприятие-владелец: Завод"));
        EXPECT_EQ(set.Totals.PeriodName, expected.periodName);
    }
}

} // namespace
} // namespace tamiq
