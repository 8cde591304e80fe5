#include "base/date_time.h"
#include "base/error_code.h"
#include "base/file_name.h"
#include "base/number_format.h"

#include <cmath>

namespace tamiq {
namespace {

TEST(NumberFormat, FixedAndGeneral)
{
    const std::pair<QString, const char*> cases[] = {
        {FormatFixed(0, 2), "0,00"},
        {FormatFixed(2.5, 0), "3"},
        {FormatFixed(-0.125, 2), "-0,13"},
        {FormatFixed(-0.04, 1), "0,0"},
        {FormatFixed(0.05, 1), "0,1"},
        {FormatFixed(0.004, 1), "0,0"},
        {FormatFixed(99.96, 1), "100,0"},
        {FormatFixed(0.35F, 1), "0,4"}, // 0.3499999940 is 0.3500000 in seven digits
        {FormatFixed(1234567.89, 2), "1234568,00"},
        {FormatFixed(1234567.89, 2, 10), "1234567,89"},
        {FormatFixed(12345678, 1), "1,234568E+07"},
        {FormatFixed(1.5, -1), "2"},
        {FormatFixed(NAN, 1), "NAN"},
        {FormatGeneral(0), "0"},
        {FormatGeneral(1200), "1200"},
        {FormatGeneral(-2.5), "-2,5"},
        {FormatGeneral(0.68F), "0,68"},
        {FormatGeneral(123456, 5), "1,2346E+05"},
        {FormatGeneral(99999.5, 5), "1E+05"},
        {FormatGeneral(0.00001, 5), "0,00001"},
        {FormatGeneral(0.0000099, 5), "9,9E-06"},
        {FormatGeneral(-INFINITY), "-INF"},
        {FormatCFloat(-1.5), "-1.500000"},
        {FormatHex(0xAB, 4), "00AB"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(NumberFormat, ParsesEitherSeparator)
{
    EXPECT_EQ(StrToFloatAnySep("12,5"), 12.5);
    EXPECT_EQ(StrToFloatAnySep("12.5"), 12.5);
    for (const char* text : {"1,234.5", "", "nan", "1 м"})
        EXPECT_FALSE(StrToFloatAnySep(text)) << text;
}

TEST(DateTime, RefusesUnrealFieldsAndFormatsRealOnes)
{
    EXPECT_FALSE(MakeDate(2023, 2, 29));
    EXPECT_FALSE(MakeDate(2024, 257, 1));
    EXPECT_FALSE(MakeDateTime({2024, 1, 1, 24}));

    const DateTime time = MakeDateTime({2024, 2, 5, 9, 5, 0}).value();
    EXPECT_EQ(FormatDateTime(time), "05.02.2024 9:05:00");
    EXPECT_EQ(FormatFileStamp(time), "2024.02.05_09-05-00");
    EXPECT_EQ(FormatDate(LastOfMonth(DateOf(time))), "29.02.2024");
    EXPECT_EQ(FormatTimeHMS(9, 5, 0), "09:05:00");
}

TEST(ErrorText, ComposesTextsFromCodeAndSubCode)
{
    const std::tuple<int, int, const char*> cases[] = {
        {-4, 102,
         "Ошибка ModBus/TCP № 2 - адрес, указанный в поле данных, является недопустимым для прибора!"},
        {-4, 109, "Неизвестная ошибка ModBus № 109!"},
        {-75, 3, "Ошибка № -75/3 инициализации адаптера флэш!"},
        {-80, 17, "Ошибка № 17 записи во флэш через Адаптер ПК Тип 2"},
        {-125, 0, "Непредвиденная ошибка при дешифрации файла"},
        {-470, 0, "Непредвиденная ошибка при чтении архива событий"},
        {-705, 0, "Не найден файл \"ftd2xx.dll\"!"},
        {-1011, 0, "Отчетный час должен быть в пределах от 0 до 23"},
        {-105, 0, "Неизвестная ошибка!"},
        {0, 0, "Неизвестная ошибка!"},
    };
    for (const auto& [code, subCode, expected] : cases)
        EXPECT_EQ(ErrorText(static_cast<ErrorCode>(code), subCode), expected);
}

TEST(FileName, StaysInItsFolder)
{
    EXPECT_EQ(SafeFileName("../a\\b\n"), ".._a_b_");
    EXPECT_EQ(SafeFileName(".."), "_");
}

} // namespace
} // namespace tamiq
