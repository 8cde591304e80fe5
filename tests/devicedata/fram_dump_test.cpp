#include "devicedata/fram_dump.h"

#include "devicedata/block_bytes.h"
#include "support/full_disk.h"

#include <QFile>
#include <QTemporaryDir>

namespace tamiq::test {
namespace {

struct FramDump : BlockTest {
    QTemporaryDir Folder;

    FramDump() { View.ChosenFile = Folder.filePath("dump.bin"); }

    void Read(Firmware firmware, int deviceType)
    {
        Answer.DeviceType = deviceType;
        ShowCommon(firmware, BlockBytes(133).At(127, "D204"));
        Answer.PPBlock =
            DecodePPBlock(PPLayoutOf(firmware, deviceType), CountingBytes(5356).At(0, "591B0000").Data);
        Answer.PPBlock.PPExtBlockT22 = Bytes(3432, 0xEE);
    }
};

TEST_F(FramDump, WritesAScrambledLineForEachByte)
{
    struct Case {
        int Firmware, DeviceType;
        QString Name;
        int LineCount;
        QString First, Last;
    };
    const Case cases[] = {
        {450, 0, "7001 - FRAM.bin", 512, "0000:49", "01FF:F0"},
        {850, 0, "1234 - FRAM.bin", 512, "0000:49", "01FF:F0"},
        {980, 23, "7001 - FRAM - 23.bin", 5350, "0000:16", "14E5:1E"},
        {960, 22, "7001 - FRAM - 22.bin", 3428, "0000:FE", "0D63:9D"},
        {960, 20, "7001 - FRAM - 20.bin", 2044, "0000:14", "07FB:F4"},
    };
    Options.FramDumpAddend = 0x10;
    for (const Case& c : cases) {
        Read(c.Firmware, c.DeviceType);
        ASSERT_TRUE(SaveFramDump(Context));
        EXPECT_EQ(View.FileQuestions.back().ProposedPath, c.Name);
        QFile file(*View.ChosenFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.LineCount);
        EXPECT_EQ(lines.first(), c.First);
        EXPECT_EQ(lines.last(), c.Last);
    }
}

TEST_F(FramDump, OtherMetersHaveNone)
{
    for (const int firmware : {350, 550, 605, 620, 750, 920}) {
        Read(firmware, 20);
        EXPECT_TRUE(SaveFramDump(Context));
    }
    EXPECT_TRUE(View.FileQuestions.empty());
}

TEST_F(FramDump, ReportsFailuresAndOnlyLogsACancel)
{
    Read(850, 0);
    View.ChosenFile.reset();
    EXPECT_FALSE(SaveFramDump(Context));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Cancelled);

    for (const QString& path : {Folder.filePath("missing/dump.bin"), QString("/dev/full")}) {
        View.ChosenFile = path;
        EXPECT_FALSE(SaveFramDump(Context));
    }
    EXPECT_EQ(View.Messages, QStringList(2, "Ошибка № -104: Не выходит сохранить файл"));
    EXPECT_EQ(Stages(), QStringList(3, "Ошибка при сохранении данных FRAM"));
}

TEST_F(FramDump, KeepsAnEarlierDumpWholeOnAFullDisk)
{
    const FullDisk disk({{"dump.bin", "0000:49\r\n"}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    Read(850, 0);
    View.ChosenFile = disk.Path("dump.bin");
    EXPECT_FALSE(SaveFramDump(Context));
    EXPECT_EQ(View.Messages, QStringList("Ошибка № -104: Не выходит сохранить файл"));
    EXPECT_EQ(disk.Content("dump.bin"), "0000:49\r\n");
}

} // namespace
} // namespace tamiq::test
