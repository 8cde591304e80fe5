#include "service/search.h"
#include "sim/cards/com_adapter.h"
#include "support/attach.h"

namespace tamiq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// Port 2 has an old adapter, port 5 one with a card and port 128 one without.
class AdapterSearchRun : public testing::Test, public TestRun {
protected:
    AdapterSearchRun()
    {
        Request.ConnectionCode = ConnectionCode::ComAdapter;
        Request.ComPortNumber = 9;
        Old.ProbeWord.reset();
        Simulate(*this).Ports = {{2, &Old}, {5, &Loaded}, {128, &Empty}};
    }

    ~AdapterSearchRun() override { EXPECT_FALSE(Request.Port.IsOpen()); }

    bool Search()
    {
        return SearchUsbFlashAdapter(Context, [this](int port) { Found.push_back(port); });
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < ActionLog.RowCount(); ++row)
            rows << RowOf(ActionLog, row).mid(kLogStage).join('|');
        return rows;
    }

    sim::Memory Card{3};
    sim::ComAdapter Old{&Card};
    sim::ComAdapter Loaded{&Card};
    sim::ComAdapter Empty;
    std::vector<int> Found;
};

TEST_F(AdapterSearchRun, TriesEveryPortFromTheFirst)
{
    EXPECT_TRUE(Search());
    EXPECT_THAT(Found, ElementsAre(5, 128));
    EXPECT_THAT(Rows(),
                testing::IsSupersetOf<QString>(
                    {"Закрываем порт 2|100|", "Попытка опроса COM-порта 128|50|",
                     "Адапетр USB-флэш подключен к COM-порту № 5|100|Тип флэш-памяти: 3; Число каналов: 1",
                     "К адаптеру USB флэш-носитель не подключен|100|",
                     "Процесс определения COM-порта завершен|100|Найдено адаптеров USB-флэш: 2"}));
}

TEST_F(AdapterSearchRun, EndsWhenTheUserSaysSo)
{
    View.Agrees = false;
    EXPECT_TRUE(Search());
    EXPECT_THAT(Found, ElementsAre(5));

    View.Cancels = [] { return true; };
    EXPECT_FALSE(Search());
    EXPECT_THAT(Stages(), Contains("Процесс определения адреса прерван!"));
}

} // namespace
} // namespace tamiq::test
