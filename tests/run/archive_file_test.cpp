#include "run/archive_file.h"

#include "support/file_size_limit.h"
#include "support/full_disk.h"
#include "support/test_run.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ArchiveFileTest : public testing::Test, public TestRun {
protected:
    ArchiveFileTest()
    {
        Options.AutoSaveArchFilesDir = folder_.path();
        Options.PriborNumber = "77";
        Answer.ImageTime = *MakeDateTime({2021, 3, 5, 9, 7, 1});
    }

    void Save(const QString& field, ArchiveFileKind kind = {"_T_", "не начат"})
    {
        ArchiveFile(Context, kind, "№\tQ").WriteRow(GridRow{"1", field, ""});
    }

    /// Hidden ones too.
    QStringList Files() const
    {
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QByteArray Content(const QString& name) const
    {
        QFile file(folder_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
};

TEST_F(ArchiveFileTest, IsNamedAfterMeterTransducerAndTime)
{
    Save("live");
    Request.ConnectionCode = ConnectionCode::Fl2Card;
    Options.PPNumber = 2; // the chosen channel, whichever transducer the request addresses now
    Answer.Firmware = 970;
    Save("image");
    Options.PriborNumber = "8/9";
    Save("plain", {.Tag = "_U_", .NamesTransducer = false, .StampedNow = true});

    EXPECT_THAT(Files(), ElementsAre("77_T_(2024.04.10_12-00-00).txt", "77_ПП2_T_(2021.03.05_09-07-01).txt",
                                     "8_9_U_(2024.04.10_12-00-00).txt"));
    EXPECT_EQ(Content(Files()[0]), "\xB9\tQ\r\n1\tlive\t\r\n");
}

TEST_F(ArchiveFileTest, KeepsANamesakeWithOtherContentAndDoesNotRepeatOne)
{
    for (const char* field : {"a", "b", "a", "b", "c"})
        Save(field);

    const QString stem = "77_T_(2024.04.10_12-00-00)";
    ASSERT_THAT(Files(), ElementsAre(stem + ".txt", stem + "_2.txt", stem + "_3.txt"));
    EXPECT_TRUE(Content(Files()[0]).contains("\ta\t"));
    EXPECT_TRUE(Content(Files()[2]).contains("\tc\t"));

    // Nor does anything else that has the name make way.
    ASSERT_TRUE(QDir().mkdir(folder_.filePath(stem + "_4.txt")));
    Save("d");
    EXPECT_TRUE(Content(stem + "_5.txt").contains("\td\t"));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Ok);
}

TEST_F(ArchiveFileTest, SkipsAMissingFolderSilently)
{
    Options.AutoSaveArchFilesDir = folder_.filePath("missing");
    Save("a");
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Ok);
    EXPECT_THAT(Stages(), IsEmpty());
}

TEST_F(ArchiveFileTest, ReportsAFileThatCannotBeCreatedOrWrittenAndLeavesNoPartOfIt)
{
    // A folder in which nobody makes a file, not even root.
    Options.AutoSaveArchFilesDir = "/proc";
    Options.Unattended = true;
    Save("a");
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::FileSaveFailed);
    const QString refused = "/proc/77_T_(2024.04.10_12-00-00).txt";
    EXPECT_EQ(ActionLog.Cell(0, kLogDetail),
              "Не удалось создать файл " + refused + " (нет такого файла или папки)");

    // The file was cut short. An empty one of that name is another's, and stays.
    Succeed(Answer);
    Options.AutoSaveArchFilesDir = folder_.path();
    const QString path = folder_.filePath("77_T_(2024.04.10_12-00-00).txt");
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    {
        const FileSizeLimit limit(100);
        Save(QString(1000, 'x'));
    }
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::FileSaveFailed);
    EXPECT_THAT(Files(), ElementsAre(QFileInfo(path).fileName()));
    EXPECT_THAT(Stages(), ElementsAre("не начат", "Не выходит сохранить файл"));
    EXPECT_THAT(View.Faults,
                ElementsAre("Ошибка № -104: Не выходит сохранить файл\nНе удалось создать файл " + refused +
                                " (нет такого файла или папки)",
                            "Ошибка № -104: Не выходит сохранить файл\nНе удалось записать файл " + path +
                                " (файл слишком велик)"));

    // At the window the log says it.
    Options.Unattended = false;
    Options.AutoSaveArchFilesDir = "/proc";
    Save("a");
    EXPECT_EQ(View.Faults.size(), 2);
}

TEST_F(ArchiveFileTest, LeavesNoEmptyFileOnAFullDisk)
{
    const FullDisk disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    Options.AutoSaveArchFilesDir = disk.Path();
    Options.Unattended = true;
    Save("a");
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::FileSaveFailed);
    EXPECT_THAT(disk.Files(), IsEmpty());
    EXPECT_THAT(View.Faults,
                ElementsAre("Ошибка № -104: Не выходит сохранить файл\nНе удалось записать файл " +
                            disk.Path("77_T_(2024.04.10_12-00-00).txt") + " (нет места на диске)"));
}

} // namespace
} // namespace tamiq::test
