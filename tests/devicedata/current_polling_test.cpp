#include "devicedata/current_run.h"
#include "sim/hub.h"
#include "support/hex.h"

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using enum ConnectionCode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

const QString kFailed = "Ошибка при чтении текущих значений";

TEST(CurrentPolling, ReadsOnceOverEveryLink)
{
    for (const ConnectionCode code : {Rtu, Ascii, MbTcp, TcpDirect, ServiceFE, RtuRegisters, AsciiRegisters,
                                      MbTcpRegisters, TcpDirectRegisters}) {
        SCOPED_TRACE(static_cast<int>(code));
        CurrentRun run(sim::Meter(850, 2), code, 2);
        run.Options.Digits.TimeOnDotDigits = 2;
        ASSERT_TRUE(run.Read()) << qPrintable(run.Log());

        const bool native = IsNativeLink(code) || code == ServiceFE;
        const QString settings =
            "Отч. час 10; Язык принтера - кириллица; Не печатать рабочие Q и V; Подключенные ПП: 1 2 ";
        EXPECT_THAT(RowsOf(run.Table), ElementsAre("1|04.03.2024 10:00:00|72,0|14400|200,00|200,0|20,0|" +
                                                   (native ? settings : "100,00") + '|'));
        EXPECT_EQ(run.From(7), native ? "Установки|События" : "Q<sub>ру</sub>, м<sup>3</sup>/ч|События");
        EXPECT_THAT(run.View.SavedLinks, ElementsAre(1002));
        EXPECT_THAT(run.Files(), IsEmpty());
        EXPECT_FALSE(run.View.Tabs.contains(WorkPage::DeviceData));
    }
}

TEST(CurrentPolling, LogsEachStep)
{
    CurrentRun run(sim::Meter(860), Rtu);
    run.Options.ReadRAMoverRS = true;
    EXPECT_TRUE(run.Poll(2));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_THAT(run.Stages(), ElementsAre("Устанавливаем соединение", "Соединение установлено",
                                          "Определяем тип флэш-памяти",
                                          "Определен тип установленной в регистраторе флэш-памяти",
                                          "Получаем блок общих данных", "Блок общих данных получен",
                                          "Очищаем таблицы, заполненные в предыдущих действиях",
                                          "Определяем заводской № ПП", "Читаем текущие значения в 1-й раз",
                                          "Текущие значения в 1-й раз считаны успешно",
                                          "Уточняем тип прибора и возможности регистратора",
                                          "Прочитали ОЗУ в 1-й раз", "Ждем установленное время",
                                          "Прочитали текущие значения в 2-й раз", "Прочитали ОЗУ в 2-й раз"));
    EXPECT_EQ(run.View.FrontPage, WorkPage::CurrentData);
}

TEST(CurrentPolling, MakesUpSecondsAndKeepsNewestOnTopButLastInTheFile)
{
    CurrentRun run(sim::Meter(), Rtu);
    const DateTime noon = run.Clock.Start;
    const std::chrono::seconds times[] = {57s, 61s, 65s, 120s};
    QStringList seenOnDisk;
    sim::ScriptedSlave slave([&](const Bytes& request) {
        run.Clock.Start += noon + times[run.Table.RowCount()] - run.Clock.Now();
        seenOnDisk = run.Lines();
        return run.Recorder.Answer(request);
    });
    Attach(run, slave, Rtu);
    ASSERT_TRUE(run.Poll(4));

    EXPECT_THAT(ColumnOf(run.Table, 1), ElementsAre("04.03.2024 10:00:59", "04.03.2024 10:00:04",
                                                    "04.03.2024 10:00:00", "04.03.2024 10:00:57"));
    EXPECT_THAT(ColumnOf(run.Table, 0), ElementsAre("4", "3", "2", "1"));
    EXPECT_THAT(run.Files(), ElementsAre("1001_Current_Save_(2024.04.10_12-00-57).txt"));
    EXPECT_THAT(run.Lines(),
                ElementsAre("№ п/п|Дата и время|Tнар, ч|V, м^3|Qсу, м^3/ч|P, кПа|t, °C|Установки|События",
                            run.From(0, 3), run.From(0, 2), run.From(0, 1), run.From(0, 0)));
    EXPECT_EQ(seenOnDisk, run.Lines().first(4)) << "all earlier readings were saved before the last request";
}

TEST(CurrentPolling, KeepsEarlierReadingsWhenTheLinkIsLost)
{
    CurrentRun run(sim::Meter(), RtuRegisters);
    sim::ScriptedSlave slave([&](const Bytes& request) {
        return run.Table.RowCount() < 4 ? run.Recorder.Answer(request) : std::nullopt;
    });
    Attach(run, slave, RtuRegisters);
    EXPECT_FALSE(run.Poll(10));

    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::NoAnswer);
    EXPECT_EQ(run.Stages().last(), kFailed);
    EXPECT_THAT(run.View.Messages, IsEmpty());
    ASSERT_EQ(run.Lines().size(), 5);
    EXPECT_EQ(run.Lines()[0],
              "№ п/п|Дата и время|Tнар, ч|V, с.м^3|Qсу, м^3/ч|P, кПа|t, °C|Qру, м^3/ч|События");
}

TEST(CurrentPolling, TakesANewPeriodAfterTheWaitAndStopsInTheMiddleOfOne)
{
    CurrentRun changed(sim::Meter(), MbTcp);
    changed.View.Period = 60s;
    changed.View.Cancels = [&] {
        if (changed.Clock.Elapsed() > 30s)
            changed.View.Period = 0s;
        return changed.Table.RowCount() == 5;
    };
    EXPECT_TRUE(changed.Read());
    EXPECT_EQ(changed.Clock.Now(), changed.Clock.Start + 60s);

    CurrentRun stopped(sim::Meter(), MbTcp);
    stopped.View.Period = 3600s;
    stopped.View.Cancels = [&] { return stopped.Clock.Elapsed() > 10s; };
    EXPECT_TRUE(stopped.Read());
    EXPECT_LT(stopped.Clock.Elapsed(), 10'200ms);
    EXPECT_EQ(stopped.Lines().size(), 2);
}

TEST(CurrentPolling, GivesEventRowsToReadingsWithEvents)
{
    CurrentRun run(sim::Meter(), RtuRegisters);
    run.Options.ShowRawEvents = true;
    run.Options.ShowEmptyRawEvents = false;
    sim::ScriptedSlave slave([&](const Bytes& request) {
        auto answer = run.Recorder.Answer(request);
        if (request == Hex("01 03 00 86 00 11") && run.Table.RowCount() == 1)
            std::ranges::copy(Hex("01 01 00 80"), answer->end() - 4);
        return answer;
    });
    Attach(run, slave, RtuRegisters);
    ASSERT_TRUE(run.Poll(3));

    const QString row = "1|04.03.2024 10:00:00|72,0|0x101|0x0080|26|0|0|0|0|0|0|0|0|0|0|0|14|0|0|0";
    EXPECT_THAT(ColumnOf(run.Table, 8), ElementsAre("", "Отключение питания; P вне допуска", ""));
    EXPECT_THAT(RowsOf(run.Grids.asRawEvents), ElementsAre(row));
    const QStringList lines = run.Lines("_CurrentRawE_Save_");
    ASSERT_THAT(lines, ElementsAre(testing::_, row));
    EXPECT_TRUE(lines[0].startsWith("№ п/п|Дата и время|Tнар, ч|FlagA|FlagB|26 Откл. пит.|"));
    EXPECT_TRUE(lines[0].endsWith("|12 Запись конст. 1|11 Запись конст. 2"));
}

TEST(CurrentPolling, WordsTheSettingsByFirmware)
{
    const std::pair<int, QString> cases[] = {
        {850, "Отч. час 10; ПП1; ПП2; Язык принтера - латиница; Печать рабочих Q и V; Подключенные ПП: 1 3 "},
        {970, "Отч. час 10; Язык принтера - латиница; Печать рабочих Q и V;"}};
    for (const auto& [firmware, text] : cases) {
        CurrentRun run(sim::Meter(firmware), Rtu);
        sim::ScriptedSlave slave([&](const Bytes& request) {
            auto answer = run.Recorder.Answer(request);
            if (request[1] == 0x46)
                std::ranges::copy(Hex("33 05"), answer->begin() + 4 + 26);
            return answer;
        });
        Attach(run, slave, Rtu);
        ASSERT_TRUE(run.Read());
        EXPECT_EQ(run.Table.Cell(0, 7), text);
    }
}

TEST(CurrentPolling, TitlesMassByThisMetersMedium)
{
    constexpr int kSteam = 9;
    constexpr int kGas = 2;
    const std::tuple<int, int, bool, const char*> cases[] = {{605, kGas, true, "M, кг"},
                                                             {450, kSteam, true, "V, м^3"},
                                                             {450, kGas, false, "V, м^3"},
                                                             {850, kSteam, false, "V, м^3"}};
    for (const auto& [firmware, medium, mass, fileTitle] : cases) {
        SCOPED_TRACE(firmware);
        sim::Meter meter(firmware);
        meter.PP(1).Gas.Medium = medium;
        CurrentRun run(meter, Rtu);
        run.Options.ReadRAMoverRS = true;
        run.Answer.PPBlock.MediumCode = medium == kSteam ? kGas : kSteam;
        ASSERT_TRUE(run.Poll(1));
        EXPECT_EQ(run.From(3).startsWith("M, кг|Q, кг/час|"), mass);
        EXPECT_EQ(run.Lines().value(0).section('|', 3, 3), fileTitle);
    }
}

TEST(CurrentPolling, RefusesWhatHasNoCurrentValues)
{
    const std::tuple<ConnectionCode, int, ErrorCode, QString> cases[] = {
        {Printout, 1, ErrorCode::NotSupported, kFailed},
        {Rtu10, 1, ErrorCode::NotSupported, kFailed},
        {Rtu20, 1, ErrorCode::NotSupported, kFailed},
        {Rtu, 5, ErrorCode::NotImplemented, "Неверные исходные данные"},
        {RecorderDump, 1, ErrorCode::FlashHoldsArchives, "Ошибка подключения"},
        {Fl2Recorder, 1, ErrorCode::FlashHoldsArchives, "Ошибка подключения"},
        {Fl2Card, 1, ErrorCode::FlashHoldsArchives, "Ошибка подключения"}};
    for (const auto& [code, channel, error, stage] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        CurrentRun run(sim::Meter(450), code, channel);
        EXPECT_FALSE(run.Read());
        EXPECT_EQ(run.Answer.ErrorCode, error);
        EXPECT_EQ(run.Stages().last(), stage);
        EXPECT_EQ(run.View.Messages.size(), stage == kFailed ? 0 : 1);
    }
}

TEST(CurrentPolling, AsksBeforeReadingAnUnconnectedTransducer)
{
    sim::Meter meter(860, 2);
    meter.PP(2).Connected = false;
    CurrentRun run(meter, Rtu, 2);
    run.Options.ReadRAMoverRS = true;
    run.View.Agrees = false;
    EXPECT_FALSE(run.Read());
    EXPECT_THAT(run.View.Questions, ElementsAre("ПП не подключена! Все равно читать?"));
    EXPECT_EQ(run.Stages().last(), "Получаем блок общих данных");
}

struct OfflineNotifier : testing::Test, CurrentRun {
    const QString kCheck = "Проверяем подключение извещателя к серверу";
    sim::Hub Hub{Recorder};

    OfflineNotifier() : CurrentRun(sim::Meter(), TcpDirect)
    {
        Hub.NotifierOnline = false;
        Request.NotifierImei = QString::fromStdString(Hub.Imei);
        Request.NotifierSerial = QString::fromStdString(Hub.Serial);
        Attach(*this, Hub, TcpDirect);
    }
};

TEST_F(OfflineNotifier, IsAskedForEveryTenSecondsUntilItComes)
{
    View.Cancels = [this] {
        Hub.NotifierOnline = Clock.Elapsed() > 25s;
        return false;
    };
    ASSERT_TRUE(Read()) << qPrintable(Log());
    EXPECT_EQ(Stages()[1], "Соединение установлено не полностью");
    EXPECT_EQ(Stages().count(kCheck), 3);
    EXPECT_THAT(View.Messages, ElementsAre("Ошибка № -177: Извещатель не подключен к Велзо-Стыкон!"));
    EXPECT_THAT(View.LinkMarks, ElementsAre(false, true));
    EXPECT_EQ(Table.RowCount(), 1);
}

TEST_F(OfflineNotifier, IsNotAskedForAfterACancel)
{
    View.Cancels = [this] { return Clock.Elapsed() > 5s; };
    EXPECT_FALSE(Read());
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_THAT(Stages(), Not(Contains(kCheck)));
    EXPECT_EQ(Stages().last(), "Процесс получения текущих значений прерван!");
    EXPECT_THAT(View.LinkMarks, ElementsAre(false));
}

} // namespace
} // namespace tamiq::test
