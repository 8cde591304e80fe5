#include "service/search.h"
#include "support/attach.h"
#include "support/hex.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Recorders at addresses 3 and 200, and at 2 one that refuses the password.
std::optional<Bytes> Bus(const Bytes& request)
{
    if (request[0] == 2)
        return Hex("02 C6 03");
    if (request[0] != 3 && request[0] != 200)
        return std::nullopt;
    return Bytes{request[0], 0x46, 4, 0, 0, 0, '8', '1', '2'};
}

class AddressSearchRun : public testing::Test, public TestRun {
protected:
    AddressSearchRun()
    {
        Request.ConnectionCode = ConnectionCode::Ascii;
        Request.ComPortNumber = 3;
        Simulate(*this).Ports = {{1, &Wire}, {3, &Wire}, {7, &Wire}};
    }

    bool Search(bool portsToo)
    {
        return SearchDeviceAddress(
            Context, {portsToo, [this](int address) { Found.emplace_back(Request.ComPortNumber, address); }});
    }

    QString Row(int row) const
    {
        return RowOf(ActionLog, row < 0 ? ActionLog.RowCount() + row : row).mid(kLogStage).join('|');
    }

    sim::ScriptedSlave Slave{Bus};
    sim::Wire Wire{Slave, sim::Protocol::Ascii};
    std::vector<std::pair<int, int>> Found;
};

TEST_F(AddressSearchRun, AsksEveryAddressOnce)
{
    ASSERT_TRUE(Search(false));
    EXPECT_THAT(Found, ElementsAre(Pair(3, 3), Pair(3, 200)));
    EXPECT_EQ(Wire.Frames.size(), 254);
    EXPECT_EQ(Row(3), "Ошибка № -3|100|Нет ответа от прибора!");
    EXPECT_EQ(Row(4), "Попытка опроса прибора с адресом 2|1|");
    EXPECT_EQ(Row(5),
              "Возможно определен адрес прибора|50|Возможно, адрес прибора = 2, но неверно указан пароль");
    EXPECT_EQ(Row(7), "Определен адрес прибора|100|Адрес прибора: 3; COM-порт № 3");
    EXPECT_EQ(ActionLog.Cell(8, kLogDetail),
              "Тип регистратора: ВД-5; Прошивка: 812; Тип флэш-памяти: 7; Число каналов: 4");
    EXPECT_EQ(Row(-1), "Процесс определения адреса прибора завершен|100|Найдено приборов: 2");
    EXPECT_FALSE(Request.Port.IsOpen());
}

TEST_F(AddressSearchRun, GoesOnToLaterPortsAfterANo)
{
    View.Agrees = false;
    ASSERT_TRUE(Search(true));
    EXPECT_THAT(Found, ElementsAre(Pair(3, 3), Pair(7, 3)));
    EXPECT_TRUE(View.Messages.isEmpty());
}

TEST_F(AddressSearchRun, EndsOnCancelOrAMissingPort)
{
    View.Cancels = [this] { return Wire.Frames.size() == 2; };
    EXPECT_FALSE(Search(true));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(Row(-2), "Закрываем порт 3|100|");
    EXPECT_EQ(Row(-1), "Процесс определения адреса прерван!||");

    Request.ComPortNumber = 4;
    EXPECT_FALSE(Search(false));
    EXPECT_THAT(View.Messages, ElementsAre("Ошибка № -200: Не получилось открыть COM-порт"));
}

} // namespace
} // namespace tamiq::test
