#include "service/modem_setup.h"
#include "sim/modem.h"
#include "support/attach.h"

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

const QStringList kScript{"ATS0=1", "AT&D0", "AT\\Q0", "AT+IPR=9600", "AT&W"};

struct ModemRun : TestRun {
    explicit ModemRun(bool echoes)
    {
        Modem.Echoes = echoes;
        Request.ConnectionCode = ConnectionCode::Rtu;
        Request.PhoneNumber = "123";
        Request.GreetingWait = 60s;
        Simulate(*this).Ports[1] = &Modem;
    }

    sim::Modem Modem;
};

TEST(ModemSetup, EachModemHasItsScript)
{
    EXPECT_THAT(ModemScript({ModemType::SonyEricssonGr47, 3, 115200}),
                ElementsAre("ATS0=3", "AT&D0", "AT+IFC=0,0", "AT+IPR=115200", "AT+CBST=7,0,1", "AT&W"));
    EXPECT_THAT(ModemScript({ModemType::SiemensTc35, 0, 9600}),
                ElementsAre("ATS0=0", "AT&D0", "AT\\Q0", "AT+IPR=9600", "AT+CBST=7,0,1", "AT&W", "AT+CSNS=4",
                            "AT^SMSO"));
    EXPECT_EQ(ModemScript({.Type = ModemType::IrzMc52}).size(), 6);
    EXPECT_TRUE(ModemScript({}).isEmpty());
    EXPECT_EQ(ModemWarnings({ModemType::SiemensTc35, 0, 9600}).size(), 2);
    EXPECT_TRUE(ModemWarnings({ModemType::SiemensTc35, 1, 19200}).isEmpty());
}

TEST(ModemSetup, SendsEveryLineWithoutDialling)
{
    for (const bool echoes : {false, true}) {
        ModemRun run(echoes);
        std::vector<int> shown;
        ASSERT_TRUE(TuneModem(run.Context, kScript, [&](int line) { shown.push_back(line); }));
        EXPECT_THAT(shown, ElementsAre(0, 1, 2, 3, 4));
        EXPECT_THAT(run.Modem.Commands,
                    ElementsAre("AT", "ATS0=1", "AT&D0", "AT\\Q0", "AT+IPR=9600", "AT&W"));
        EXPECT_EQ(ColumnOf(run.ActionLog, kLogProgress).join(' '),
                  echoes ? "0 10 20 25 30 44 58 72 86 100" : "0 10 20 30 44 58 72 86 100");
        EXPECT_EQ(run.Clock.Elapsed(), 6 * 500ms);
    }
}

TEST(ModemSetup, StopsAtARefusedOrUnansweredLine)
{
    for (const bool echoes : {false, true}) {
        for (const auto& [result, code, time] : {std::tuple("ERROR", -12, 1500ms), {"", -3, 4500ms}}) {
            ModemRun run(echoes);
            run.Modem.Results["AT&D0"] = result;
            EXPECT_FALSE(TuneModem(run.Context, kScript));
            EXPECT_EQ(static_cast<int>(run.Answer.ErrorCode), code);
            EXPECT_EQ(run.Stages().back(), "В процессе настройки модема произошла ошибка!");
            EXPECT_EQ(run.Modem.Commands.back(), "AT&D0");
            EXPECT_EQ(run.Clock.Elapsed(), time);

            run.Request.Port.PurgeRx();
            run.Request.Port.Read(1);
            EXPECT_EQ(run.Clock.Elapsed(), time + 1001ms) << "the port's own time-outs are back";
        }
    }
}

TEST(ModemSetup, StopsWithoutAScriptOrAModemAndOnCancel)
{
    ModemRun run(false);
    EXPECT_FALSE(TuneModem(run.Context, {}));
    EXPECT_THAT(run.Stages(), ElementsAre("Список команд для настройки пустой!"));

    run.View.Cancels = [] { return true; };
    EXPECT_FALSE(TuneModem(run.Context, kScript));
    EXPECT_EQ(run.Stages().back(), "Процесс настройки модема прерван!");

    run.Modem.Results["AT"] = "";
    EXPECT_FALSE(TuneModem(run.Context, kScript));
    EXPECT_EQ(run.Stages().back(), "Не удалось определить/отсутствие \"эха\" у модема!");
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoAnswer);
}

} // namespace
} // namespace tamiq::test
