#include "commands/sources.h"
#include "devicedata/read_device_data.h"
#include "service/change_medium.h"
#include "service/recorder_settings.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::IsEmpty;

constexpr ConnectionCode kLinks[] = {Rtu,          Ascii,          MbTcp,          TcpDirect,
                                     RtuRegisters, AsciiRegisters, MbTcpRegisters, TcpDirectRegisters};
const QString kChanged =
    "Измеряемая среда в приборе изменена! | Подождите 30 секунд до следующего изменения/проверки";

QString LastRow(const TestRun& run)
{
    const int row = run.ActionLog.RowCount() - 1;
    return run.ActionLog.Cell(row, kLogStage) + " | " + run.ActionLog.Cell(row, kLogDetail);
}

/// Notes what it is shown, and gives what the test has put in.
struct ScriptedEditor : MediumEditor {
    std::optional<MediumType> Medium;
    std::optional<GasRecord> Gas;
    MediumType ShownMedium;
    GasRecord ShownGas;
    std::function<void()> WhileOpen = [] {};

    std::optional<MediumType> EditMedium(const MediumType& present) override
    {
        ShownMedium = present;
        WhileOpen();
        return Medium;
    }

    std::optional<GasRecord> EditComposition(const GasRecord& present) override
    {
        ShownGas = present;
        WhileOpen();
        return Gas;
    }
};

/// The recorder's `Requests` are those sent since the editor was last open.
struct EditingRun : LiveRun {
    EditingRun(int firmware, ConnectionCode code, int transducers = 1)
        : LiveRun(sim::Meter(firmware, transducers), code)
    {
        Request.PPNumber = transducers;
        Editor.WhileOpen = [this] { Forget(); };
    }

    bool Change() { return ChangeMediumStart(Context, Editor); }

    ScriptedEditor Editor;
};

TEST(RecorderSettings, ShowOnTheNextReadOverEveryLink)
{
    const DateTime moment = *MakeDateTime({2024, 3, 5, 4, 7, 9});
    for (const ConnectionCode code : kLinks) {
        SCOPED_TRACE(static_cast<int>(code));
        LiveRun run(sim::Meter(850, 3), code);
        EXPECT_TRUE(SetDeviceDateTime(run.Context, moment));
        EXPECT_EQ(LastRow(run), "Дата/время в регистраторе изменены! | 05.03.2024 04:07:09");
        EXPECT_EQ(run.Recorder.Requests.size(), 1U);
        EXPECT_TRUE(SetReportHour(run.Context, 7));
        EXPECT_EQ(LastRow(run), "Новый отчетный час = 7 установлен. | ");
        EXPECT_TRUE(ConnectPP(run.Context, {.Number = 4, .Address = 17}));
        EXPECT_EQ(LastRow(run), "ПП 4 с адресом 17 подключена! | Зав. № 1004");
        EXPECT_TRUE(DisconnectPP(run.Context, 2));
        EXPECT_EQ(LastRow(run), "ПП 2 отключена! | ");
        EXPECT_TRUE(WritePlantNames(run.Context, {"Котельная №7 \"Ёлка\"", "Сидоров", "Юрьева"}));

        ASSERT_TRUE(ReadDeviceData(run.Context));
        const CommonBlock800& block = run.Answer.Common800;
        EXPECT_EQ(block.Clock, ToCivil(moment));
        EXPECT_EQ(block.NewReportHour, 7);
        EXPECT_EQ(block.ConnectedMask, 0b1101);
        EXPECT_EQ(block.PPAddresses[3], 17);
        EXPECT_EQ(run.Answer.PlantName.trimmed(), "Котельная №7 \"Ёлка\"");
        EXPECT_EQ(run.Answer.SupplierName.trimmed(), "Сидоров");
        EXPECT_EQ(run.Answer.ConsumerName.trimmed(), "Юрьева");
    }
}

TEST(RecorderSettings, TheComputersTimeIsTakenOnceTheLinkIsUp)
{
    LiveRun run(sim::Meter(850), Rtu);
    run.View.Cancels = [&] { // asked just after connecting
        run.Clock.Start = *MakeDateTime({2024, 4, 10, 12, 1, 0});
        return false;
    };
    EXPECT_TRUE(SetDeviceDateTime(run.Context, std::nullopt));
    EXPECT_EQ(run.Recorder.State().Clock, sim::At(2024, 4, 10, 12, 1));
}

TEST(RecorderSettings, BadInputOrACancelSendsNothing)
{
    LiveRun run(sim::Meter(850), Rtu);
    EXPECT_FALSE(SetReportHour(run.Context, 25));
    EXPECT_FALSE(SetDeviceDateTime(run.Context, MakeDateTime({1999, 12, 31})));
    EXPECT_FALSE(ConnectPP(run.Context, {.Number = 1, .Address = 255}));
    EXPECT_FALSE(DisconnectPP(run.Context, 5));
    EXPECT_FALSE(WritePlantNames(run.Context, {"ООО «Завод»", "a_b"}));
    EXPECT_EQ(run.View.Messages.size(), 5);
    EXPECT_EQ(LastRow(run), "Неверные исходные данные | Регистратор не может хранить знаки: «");

    run.View.Cancels = [] { return true; };
    EXPECT_FALSE(SetReportHour(run.Context, 24));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_THAT(run.Recorder.Requests, IsEmpty());
}

TEST(RecorderSettings, AWrongPasswordIsReported)
{
    LiveRun run(sim::Meter(850), Rtu);
    run.Request.Password = 1;
    EXPECT_FALSE(ConnectPP(run.Context, {}));
    EXPECT_TRUE(LastRow(run).startsWith("Ошибка при подключении ПП | Ошибка № -4: "));
    EXPECT_EQ(run.View.Messages.size(), 1);
}

TEST(MediumChange, OlderRecordersShowTheirMediumAndTakeANewOne)
{
    const MediumType wanted{17, 1.5F, 2.5F, 0.75F};
    for (const auto& [firmware, transducers] : {std::pair{450, 1}, {850, 2}}) {
        for (const ConnectionCode code : kLinks) {
            EditingRun run(firmware, code, transducers);
            run.Editor.Medium = wanted;
            ASSERT_TRUE(run.Change()) << firmware << " over " << static_cast<int>(code);
            EXPECT_EQ(run.Editor.ShownMedium, (MediumType{2, 0.5F, 1.25F, 0.68F}));
            EXPECT_EQ(LastRow(run), kChanged);
            run.Change();
            EXPECT_EQ(run.Editor.ShownMedium, wanted);
        }
    }
}

TEST(MediumChange, ACompositionGoesByFunction70OrByRegistersWithACheck)
{
    for (const ConnectionCode code : kLinks) {
        for (const int gasType : {20, 21}) {
            SCOPED_TRACE(std::to_string(gasType) + " over " + std::to_string(static_cast<int>(code)));
            EditingRun run(987, code, 2);
            run.Editor.Gas = {.GasType = gasType, .Density = 0.75F, .Shares = {2.5F, 1.5F, 0, 96}};
            ASSERT_TRUE(run.Change());
            EXPECT_EQ(run.Editor.ShownGas,
                      (GasRecord{.GasType = 2, .Density = 0.68F, .Shares = {1.25F, 0.5F}}));
            EXPECT_EQ(LastRow(run), kChanged);

            // A select and 35 writes, then a select and the status.
            const bool byRegisters = !IsAsciiLink(code) && (gasType == 21 || IsRegisterLink(code));
            EXPECT_EQ(run.Recorder.Requests.size(), byRegisters ? 38U : 1U);
            EXPECT_EQ(run.Stages().contains("Ожидание применения изменений"), byRegisters);
            EXPECT_THAT(run.Recorder.State().PP(1).GasChanges, IsEmpty());
            run.Change();
            EXPECT_EQ(run.Editor.ShownGas, run.Editor.Gas);
        }
    }
}

TEST(MediumChange, ARecorderThatRefusesIsNoSuccess)
{
    for (const auto& [firmware, code, error] :
         {std::tuple{850, Rtu, "-32"}, {987, Rtu, "-40"}, {987, RtuRegisters, "-38"}}) {
        EditingRun run(firmware, code);
        run.Editor.Medium = {.Medium = 2};
        run.Editor.Gas = {.GasType = 2};
        run.Recorder.GasStatus = 2;
        EXPECT_FALSE(run.Change());
        EXPECT_TRUE(
            LastRow(run).startsWith(QString("Ошибка при изменении состава газа | Ошибка № ") + error));
    }
}

TEST(MediumChange, NothingIsSentAfterACancelOrForWhatCannotBeWritten)
{
    const struct {
        int Firmware;
        std::optional<int> Medium;
        ErrorCode Code;
        QStringList Messages;
    } cases[] = {
        {850, std::nullopt, ErrorCode::Cancelled, {}},
        {987, std::nullopt, ErrorCode::Cancelled, {}},
        {850, 3, ErrorCode::NotImplemented, {"Ошибка № -99: Не реализовано!"}},
        {987,
         10,
         ErrorCode::NotSupported,
         {"Ошибка № -13: Данный тип среды нельзя изменить по стандартному протоколу"}},
    };
    for (const auto& [firmware, medium, code, messages] : cases) {
        EditingRun run(firmware, RtuRegisters);
        if (medium) {
            run.Editor.Medium = {.Medium = *medium};
            run.Editor.Gas = {.GasType = *medium};
        }
        EXPECT_FALSE(run.Change());
        EXPECT_EQ(run.Answer.ErrorCode, code);
        EXPECT_EQ(run.View.Messages, messages);
        EXPECT_THAT(run.Recorder.Requests, IsEmpty());
    }

    EditingRun run(987, Rtu);
    run.Request.PPNumber = 5;
    EXPECT_FALSE(run.Change());
    EXPECT_THAT(run.Recorder.Requests, IsEmpty());
}

} // namespace
} // namespace tamiq::test
