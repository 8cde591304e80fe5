#include "devicedata/open_device.h"

#include "devicedata/block_bytes.h"
#include "devicedata/device_summary.h"
#include "devicedata/read_device_data.h"
#include "link/prepare_connection.h"
#include "sim/image_files.h"
#include "sim/recorder.h"
#include "support/attach.h"

#include <QTemporaryDir>

namespace tamiq::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

const QString kCancelText = "Процесс получения данных прибора прерван!";

// Pages of the 800 family's own memory.
constexpr int kCommonBlockPage = 21;
constexpr int kFirstPPBlockPage = 23;

sim::Meter ShortLived(int firmware, int transducers = 1)
{
    return sim::Meter(firmware, transducers).Lasting(std::chrono::hours(2));
}

struct Opening : testing::Test, TestRun {
    QTemporaryDir Folder;
    std::optional<sim::Recorder> Recorder;

    void OpenFile(ConnectionCode code, const Bytes& contents)
    {
        CloseConnection(Request);
        const QString path = sim::SaveFile(Folder.filePath("image"), contents);
        ASSERT_FALSE(PrepareConnection(Request, code, {.ImageFileName = path, .DumpFileName = path}));
        Options.ChosenConnectionCode = code;
    }

    void OpenLink(const sim::Meter& meter)
    {
        CloseConnection(Request);
        Request.Password = meter.Password;
        Request.MemoryLayoutMode = MemoryLayoutMode::Recorder;
        Attach(*this, Recorder.emplace(meter), ConnectionCode::Rtu);
    }

    void ExpectMeterShown(int firmware)
    {
        SCOPED_TRACE(firmware);
        ASSERT_TRUE(ReadDeviceData(Context)) << View.Messages.join('\n').toStdString();
        const DeviceSummary summary = SummarizeDevice(Answer, Options.Digits);
        EXPECT_EQ(summary.MeterNumber, Firmware(firmware).Is800Family() ? "7001" : "1001");
        EXPECT_EQ(summary.PPSerialNumber, "1001");
        EXPECT_EQ(summary.Diameter, "80");
        EXPECT_EQ(summary.PressureRange, "100 ... 1000");
        EXPECT_EQ(summary.FlowMax, firmware >= 950 ? "1600,0" : "1600");
        EXPECT_EQ(summary.CheckSums.size(), 12);
        EXPECT_EQ(Answer.PPBlock.Co2(), 0.5F);
        EXPECT_EQ(Answer.PPBlock.N2(), 1.25F);
        EXPECT_EQ(ValueOf(Grids.asEEPBlock, "Плотность, кг/м<sup>3</sup>"), "0,680");
        EXPECT_EQ(ValueOf(Grids.asCommonBlock, "Отчетный час"), firmware == 550 ? "" : "10");
        EXPECT_EQ(ValueOf(Grids.asCommonBlock, "Предприятие").trimmed(), "ООО Завод");
        EXPECT_EQ(View.FrontPage, WorkPage::DeviceData);
    }
};

/// A meter for each layout of the transducer's block, and so for each of the common block.
std::vector<sim::Meter> MetersOfEachLayout()
{
    std::vector<sim::Meter> meters;
    for (const int firmware : {350, 450, 550, 850, 960, 987})
        meters.push_back(ShortLived(firmware));
    meters.push_back(ShortLived(987));
    meters.back().PP(1).Type = 26;
    return meters;
}

TEST_F(Opening, ShowsEachLayoutOverALink)
{
    for (const sim::Meter& meter : MetersOfEachLayout()) {
        OpenLink(meter);
        ExpectMeterShown(meter.Firmware);
        EXPECT_EQ(Answer.PPBlock.Layout, PPLayoutOf(meter.Firmware, meter.PP(1).Type));
    }
    const Grid& grid = Grids.asCommonBlock;
    EXPECT_EQ(grid.Traits(RowTitled(grid, "Отчет по настройкам"), 1).Button, CellButton::SettingsReport);
}

TEST_F(Opening, ShowsEachLayoutFromACopy)
{
    for (const sim::Meter& meter : MetersOfEachLayout()) {
        for (const sim::Layout layout : {sim::Layout::Recorder, sim::Layout::Card}) {
            SCOPED_TRACE(layout == sim::Layout::Card ? "card" : "recorder");
            OpenFile(ConnectionCode::ImageFile, sim::Fl2Image(sim::MemoryOf(meter, layout)));
            ExpectMeterShown(meter.Firmware);
            EXPECT_EQ(Answer.PPBlock.Layout, PPLayoutOf(meter.Firmware, meter.PP(1).Type));
        }
    }
}

TEST_F(Opening, LogsItsSteps)
{
    OpenFile(ConnectionCode::CardDump, sim::RawDump(sim::MemoryOf(ShortLived(987), sim::Layout::CardCopy)));
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(Stages(),
                ElementsAre("Устанавливаем соединение", "Соединение установлено",
                            "Определяем тип флэш-памяти",
                            "Определен тип установленной в регистраторе флэш-памяти",
                            "Уточнены тип и версия прошивки регистратора", "Получаем блок общих данных",
                            "Блок общих данных получен", "Определен тип регистратора",
                            "Получаем название предприятия", "Название предприятия получено",
                            "Получаем блок данных ПП", "Блок данных ПП получен"));
    EXPECT_EQ(ActionLog.Cell(3, kLogDetail), "Тип флэш-памяти: 7; Число каналов: 4");
    EXPECT_EQ(ActionLog.Cell(4, kLogDetail),
              "Тип регистратора: ВД-7; Прошивка: 987-30; Тип прибора: 23; Тип данных: 0x10");
    EXPECT_THAT(View.Progress, ElementsAre(2, 4, 6, 8, 10));

    OpenLink(ShortLived(987));
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_EQ(ActionLog.Cell(3, kLogDetail),
              "Тип регистратора: ВД-7; Прошивка: 987/30; Тип флэш-памяти: 7; Число каналов: 4");
}

TEST_F(Opening, StopsAtEveryCancelTest)
{
    for (const int rows : {2, 4, 6, 8, 10}) {
        OpenLink(ShortLived(850));
        View.Cancels = [&] { return ActionLog.RowCount() >= rows; };
        EXPECT_FALSE(ReadDeviceData(Context));
        EXPECT_EQ(Answer.ErrorCode, ErrorCode::Cancelled);
        EXPECT_THAT(Stages().mid(rows), ElementsAre(kCancelText));
        View.Cancels = [] { return false; };
    }
    EXPECT_THAT(View.Messages, IsEmpty());
}

TEST_F(Opening, DamagedBlocksEndTheRunUnlessIgnoredAndAreNeverCalledReceived)
{
    OpenLink(ShortLived(850));
    Recorder->Flash().Poke(kCommonBlockPage, 2, {99});
    Recorder->Flash().Poke(kFirstPPBlockPage, 0, Bytes(512, 0xFF));
    EXPECT_FALSE(ReadDeviceData(Context));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::CommonBlockCrc);

    Options.IgnoreCRCCommonBlock = true;
    EXPECT_FALSE(ReadDeviceData(Context));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::NoPPData);
    EXPECT_EQ(ValueOf(Grids.asCommonBlock, "Адрес в сети"), "99");

    Options.IgnoreCorrectEEP = true;
    EXPECT_TRUE(ReadDeviceData(Context));
    EXPECT_EQ(View.Messages.size(), 2);
    EXPECT_THAT(Stages().filter("получен"), ElementsAre("Название предприятия получено"));
}

TEST_F(Opening, ATransducersTypeIsNotGuessedWithoutAWarning)
{
    sim::Meter meter = ShortLived(987);
    meter.PP(1).Connected = false;
    OpenLink(meter);
    EXPECT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(View.Messages, ElementsAre("Внимание!: ПП не ответил, его тип принят равным 20: "
                                           "данные ПП и потери могут быть неверны!"));

    // An unattended run must not wait for a click on it. It would take No to this recorder's question on the
    // transducer, which one without the question does not ask.
    meter.Firmware = 955;
    OpenLink(meter);
    View.Messages.clear();
    Options.Unattended = true;
    EXPECT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(View.Messages, IsEmpty());
    EXPECT_THAT(View.Faults.filter("его тип принят равным 20"), testing::SizeIs(1));
    EXPECT_THAT(Stages().filter("его тип принят равным 20"), testing::SizeIs(1));
}

TEST_F(Opening, ARunShowsNothingOfTheOneBefore)
{
    OpenFile(ConnectionCode::ImageFile, sim::Fl1OneHourImage(ShortLived(850)));
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(Stages(), Not(Contains("Получаем блок общих данных")));
    EXPECT_EQ(Lines(Grids.asCommonBlock)[1], "Версия ПО регистратора=850");
    EXPECT_EQ(Lines(Grids.asEEPBlock)[1], "ПП №=1001");

    OpenLink(ShortLived(450));
    ExpectMeterShown(450);

    Options.DontReadCommonBlock = true;
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(ColumnOf(Grids.asCommonBlock, 0),
                ElementsAre("Предприятие", "Представитель потребителя", "Представитель поставщика"));
    EXPECT_EQ(Grids.asEEPBlock.RowCount(), 0);
}

TEST_F(Opening, AsksBeforeReadingAnUnconnectedTransducer)
{
    sim::Meter meter = ShortLived(850, 2);
    meter.PP(2).Connected = false;
    OpenLink(meter);
    Request.PPNumber = 2;
    View.Agrees = false;
    EXPECT_FALSE(ReadDeviceData(Context));
    EXPECT_THAT(View.Questions, ElementsAre("ПП не подключена! Все равно читать?"));
    EXPECT_EQ(Stages().last(), "Получаем блок общих данных");

    // Nobody answers an unattended run: it takes No without a box, and tells the question and the failure.
    View.Questions.clear();
    View.Agrees = true;
    Options.Unattended = true;
    EXPECT_FALSE(ReadDeviceData(Context));
    EXPECT_THAT(View.Questions, IsEmpty());
    EXPECT_THAT(View.Messages, IsEmpty());
    EXPECT_THAT(View.Faults, ElementsAre("Внимание!: ПП не подключена! Все равно читать? Нет"));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::NoPPData);
    EXPECT_EQ(Stages().last(), "Неверные исходные данные");
    EXPECT_EQ(ColumnOf(ActionLog, kLogDetail).last(), "Ошибка № -34: Отсутствуют данные ПП!");
}

TEST_F(Opening, AVirtualChannelIsRefusedOrReadMemberByMember)
{
    OpenLink(ShortLived(450));
    Request.PPNumber = 7;
    EXPECT_FALSE(OpenDevice(Context, {}));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::NotMultiChannel);

    sim::Meter meter = ShortLived(850, 3);
    meter.Formulas[2] = 0x38; // Q2 - Q3
    meter.PP(3).Connected = false;
    OpenLink(meter);
    EXPECT_FALSE(OpenDevice(Context, {.VirtualChannelRefusal = "Не бывает"}));
    EXPECT_EQ(View.Messages.last(), "Внимание!: Не бывает");

    ASSERT_TRUE(OpenDevice(Context, {.Gauge = GaugeUse::Logged, .ReadsMembers = true}));
    EXPECT_THAT(
        View.Questions,
        ElementsAre("ПП № 3, участвующая в суммарно-разностном канале, не подключена! Все равно читать?"));
    EXPECT_THAT(Stages().mid(8),
                ElementsAre("Получаем блок данных ПП 2", "Блок данных ПП №2получен. ПП № 1002",
                            "Получаем блок данных ПП 3", "Блок данных ПП №3получен. ПП № 1003"));
    EXPECT_EQ(ColumnOf(ActionLog, kLogProgress).join(' ').remove('%').simplified(),
              "0 2 2 4 4 6 6 8 8 9 9 10");
    EXPECT_EQ(Answer.MemberPPDataBlocks.size(), 2U);
    EXPECT_EQ(ValueOf(Grids.asEEPBlock, "ПП №"), "1002");
    EXPECT_EQ(SummarizeDevice(Answer, {}).PPSerialNumber, "1002");
    EXPECT_EQ(Request.PPNumber, 7);
}

TEST_F(Opening, WaitsForAValidMockUpOnlyInServiceMode)
{
    OpenLink(ShortLived(850));
    QStringList typed{"десять", "7"};
    View.EditsMockUp = [&] {
        if (typed.isEmpty())
            return false;
        Grids.asFullCB.SetCell(RowTitled(Grids.asFullCB, "Нов.контр.час"), 1, typed.takeFirst());
        return true;
    };
    Options.MockUpCommonBlock = true;
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_EQ(ValueOf(Grids.asCommonBlock, "Отчетный час"), "10");

    Options.ServiceMode = true;
    ASSERT_TRUE(ReadDeviceData(Context));
    EXPECT_THAT(View.Messages, ElementsAre("Внимание!: Неверные значения: Нов.контр.час"));
    EXPECT_EQ(ValueOf(Grids.asCommonBlock, "Отчетный час"), "7");

    EXPECT_FALSE(ReadDeviceData(Context));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(Stages().last(), kCancelText);
}

} // namespace
} // namespace tamiq::test
