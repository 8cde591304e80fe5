#include "archive/runs/read_runs.h"

#include "base/code_page.h"
#include "support/meter_run.h"

#include <QDir>

namespace tamiq {
namespace {

using enum ConnectionCode;
using test::MeterRun;
using testing::ElementsAre;

sim::Meter Vekta(int firmware, int type, int software = 7)
{
    sim::Meter meter(firmware);
    meter.PP(1).Type = type;
    meter.PP(1).Software = software;
    return meter;
}

QStringList SavedLines(const MeterRun& run)
{
    const QStringList names = QDir(run.Folder.path()).entryList({"1001_MiniArch_Save_(*).txt"});
    QFile file(run.Folder.filePath(names.value(0)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return FromCp1251(Bytes(bytes.begin(), bytes.end())).split("\r\n", Qt::SkipEmptyParts);
}

TEST(MiniArchive, IsReadWholeFromEverySource)
{
    const struct {
        int Firmware, Type;
        ConnectionCode Code;
        int Records;
        const char* LastRow;
    } cases[] = {
        {960, 20, Rtu, 225, "225|810000|22500|225|832725"},
        {987, 22, MbTcpRegisters, 80, "80|288000|8000|80|296080"},
        {971, 21, ServiceFE, 225, "225|810000|22500|225|832725"},
        {987, 23, Fl2Recorder, 60, "60|216000|6000|60|222060"},
    };
    for (const auto& c : cases) {
        MeterRun run(Vekta(c.Firmware, c.Type), c.Code);
        run.Options.AutoSaveArchFilesDir = run.Folder.path();
        ASSERT_TRUE(ReadMiniArchive(run.Context)) << run.Log().toStdString();

        EXPECT_EQ(run.View.FrontPage, WorkPage::MiniArchive);
        EXPECT_EQ(test::RowsOf(run.Grids.asMiniArch).back(), c.LastRow);
        const QStringList lines = SavedLines(run);
        EXPECT_EQ(lines.size(), 5 + c.Records);
        EXPECT_THAT(lines.mid(0, 6),
                    ElementsAre("№ прибора: 1001", QString("Тип прибора: %1").arg(c.Type), "Версия ПО: 7",
                                QString("Версия регистратора: %1").arg(c.Firmware),
                                "№ п/п\tВремя\tV1\tV2\tCRC", "1\t3600\t100\t1\t3701"));
    }
}

TEST(MiniArchive, KeepsTheRecordsReadBeforeACancel)
{
    MeterRun run(Vekta(960, 20), Rtu);
    run.Options.AutoSaveArchFilesDir = run.Folder.path();
    run.CancelAt("Запрос миниарихва, блок 10 из 75");

    EXPECT_FALSE(ReadMiniArchive(run.Context));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::Cancelled);
    EXPECT_EQ(run.Grids.asMiniArch.RowCount(), 27);
    EXPECT_EQ(SavedLines(run).size(), 5 + 27);
}

TEST(MiniArchive, TakesNothingFromAShortPortion)
{
    MeterRun run(Vekta(960, 20), Rtu);
    sim::ScriptedSlave shortening([&](const Bytes& request) {
        std::optional<Bytes> answer = run.Recorder.Answer(request);
        if (run.Stages().contains("Запрос миниарихва, блок 2 из 75"))
            answer->resize(answer->size() - sMiniArchRec::kSize);
        return answer;
    });
    test::Attach(run, shortening, Rtu);

    EXPECT_FALSE(ReadMiniArchive(run.Context));
    EXPECT_EQ(run.Answer.MiniArchRecords.size(), 3);
    EXPECT_EQ(run.Stages().back(), "Ошибка при чтении миниархива");
    HangUp(run.Request);
}

TEST(MiniArchive, IsRefusedWhereThereIsNone)
{
    const struct {
        sim::Meter Meter;
        ConnectionCode Code;
        int Channel;
        ErrorCode Error;
    } cases[] = {
        {sim::Meter(850), Rtu, 1, ErrorCode::NotImplemented},
        {Vekta(987, 23), Rtu, 5, ErrorCode::NotImplemented},
        {Vekta(971, 20), Rtu, 1, ErrorCode::RecorderLacksFunction},
        {Vekta(960, 20, 6), Rtu, 1, ErrorCode::NotSupported},
        {Vekta(960, 24), Rtu, 1, ErrorCode::NotSupported},
        {Vekta(960, 20), RecorderDump, 1, ErrorCode::NotSupported},
        {Vekta(960, 20), Fl2Recorder, 1, ErrorCode::NoSuchArchiveOnFlash},
        {sim::Meter(850), Fl2Card, 1, ErrorCode::NoSuchArchiveOnFlash},
    };
    for (const auto& c : cases) {
        MeterRun run(c.Meter, c.Code, c.Channel);
        EXPECT_FALSE(ReadMiniArchive(run.Context));
        EXPECT_EQ(run.Answer.ErrorCode, c.Error) << run.Log().toStdString();
    }
}

} // namespace
} // namespace tamiq
