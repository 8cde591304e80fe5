#include "platform/save_file.h"
#include "platform/system_reason.h"
#include "platform/text_file.h"

#include "support/full_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tamiq {
namespace {

using test::FullDisk;
using testing::ElementsAre;

TEST(SaveFile, LeavesTheOldFileWholeWhenTheDiskIsFull)
{
    const FullDisk disk({{"a.txt", "old"}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    QString reason;
    // Less than the write buffer holds, and more than it holds.
    for (const qsizetype size : {100, 100'000}) {
        EXPECT_FALSE(SaveFile(disk.Path("a.txt"), QByteArray(size, 'x'), std::nullopt, &reason)) << size;
        EXPECT_EQ(disk.Content("a.txt"), "old");
        EXPECT_THAT(disk.Files(), ElementsAre("a.txt")) << "no temporary file stays";
        EXPECT_EQ(reason, "нет места на диске");
        reason.clear();
        EXPECT_EQ(SaveNewFile(disk.Path("a.txt"), QByteArray(size, 'x'), &reason), std::nullopt) << size;
        EXPECT_THAT(disk.Files(), ElementsAre("a.txt")) << "no part of a new file stays";
        EXPECT_EQ(reason, "нет места на диске");
    }
}

// The reasons are told in the program's language, whichever way a file is written.
TEST(SaveFile, TellsWhyADiskThatIsFullOrReadOnlyRefusesIt)
{
    const FullDisk full({}, 100);
    const FullDisk readOnly(FullDisk::ReadOnly{});
    if (!full.IsMounted() || !readOnly.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;
    const QByteArray bytes(1000, 'x');
    const std::pair<const FullDisk*, QString> disks[] = {
        {&full, "нет места на диске"},
        {&readOnly, "файловая система только для чтения"},
    };
    for (const auto& [disk, expected] : disks) {
        SCOPED_TRACE(expected.toStdString());
        QString reason;
        EXPECT_FALSE(SaveFile(disk->Path("a.txt"), bytes, std::nullopt, &reason));
        EXPECT_EQ(reason, expected);
        EXPECT_EQ(SaveNewFile(disk->Path("a.txt"), bytes, &reason), std::nullopt);
        EXPECT_EQ(reason, expected);
        for (const bool isNew : {false, true}) {
            TextFile file;
            if (isNew ? file.CreateNew(disk->Path("b.txt")) : file.Create(disk->Path("b.txt")))
                file.WriteLine(bytes);
            EXPECT_FALSE(file.Close());
            EXPECT_EQ(file.Failure(), expected) << isNew;
        }
    }
}

TEST(SystemReason, IsToldInRussianAndByItsNumberWhereItHasNoText)
{
    EXPECT_EQ(ReasonInRussian(qt_error_string(ENOTTY)), "не терминал и не последовательный порт");
    EXPECT_EQ(ReasonInRussian(EACCES), "нет прав доступа");
    EXPECT_EQ(ReasonInRussian(EHWPOISON), QString("системная ошибка № %1").arg(EHWPOISON));
    EXPECT_EQ(ReasonInRussian("Writing canceled by application"), "Writing canceled by application");
}

TEST(SaveFile, WritesIntoADeviceAndNeverPutsAFileInItsPlace)
{
    // Devices of their own, so that nothing of the system's is at stake.
    const QTemporaryDir folder;
    const QString full = folder.filePath("full");
    const QString null = folder.filePath("null");
    if (mknod(QFile::encodeName(full), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
        mknod(QFile::encodeName(null), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making a device takes root";

    EXPECT_FALSE(SaveFile(full, "x"));
    EXPECT_TRUE(SaveFile(null, "x"));
    for (const QString& device : {full, null}) {
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(device), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << device.toStdString();
    }
}

TEST(SaveFile, PutsANewFileInPlaceWithItsPermissions)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.ini");
    ASSERT_TRUE(SaveFile(path, "old"));
    ASSERT_TRUE(SaveFile(path, "new", QFile::ReadOwner | QFile::WriteOwner));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_FALSE(SaveFile(folder.filePath("missing/a.ini"), "new"));
}

TEST(SaveFile, PutsANewFileUnderTheFirstNameThatNothingHas)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("7_(Days_Report)_(2024.03.01_10-00-00).pdf");
    const auto numbered = [&](int number) {
        return folder.filePath(QString("7_(Days_Report)_(2024.03.01_10-00-00)_%1.pdf").arg(number));
    };
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    QDir().mkdir(numbered(2));
    QFile::link(folder.filePath("nowhere/x.pdf"), numbered(3));
    QFile::link(numbered(4), numbered(4));

    EXPECT_EQ(SaveNewFile(path, "new"), numbered(5));
    const auto content = [](const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(content(path), "old");
    EXPECT_EQ(content(numbered(5)), "new");
    EXPECT_TRUE(QFileInfo(numbered(2)).isDir());
    EXPECT_TRUE(QFileInfo(numbered(3)).isSymLink());
    EXPECT_EQ(QFileInfo(numbered(4)).symLinkTarget(), numbered(4));
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .size(),
              5)
        << "no hidden file stays";
    EXPECT_EQ(QFileInfo(numbered(5)).permissions(), QFileInfo(path).permissions());

    EXPECT_EQ(SaveNewFile(folder.filePath("plain"), "1"), folder.filePath("plain"));
    EXPECT_EQ(SaveNewFile(folder.filePath("plain"), "2"), folder.filePath("plain_2"));
    EXPECT_EQ(SaveNewFile(folder.filePath("missing/a.pdf"), "new"), std::nullopt);
}

TEST(SaveFile, ProgramsThatSaveUnderOneNameAtOnceEachKeepTheirFile)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("report.pdf");
    constexpr int kWriters = 8;
    constexpr int kFilesEach = 25;
    std::vector<std::vector<std::optional<QString>>> names(kWriters);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            for (int file = 0; file < kFilesEach; ++file)
                names[writer].push_back(SaveNewFile(path, QByteArray(10'000, char('A' + writer))));
        });
    }
    for (std::thread& writer : writers)
        writer.join();

    std::set<QString> distinct;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (const std::optional<QString>& name : names[writer]) {
            ASSERT_TRUE(name);
            distinct.insert(*name);
            QFile file(*name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll() == QByteArray(10'000, char('A' + writer))) << name->toStdString();
        }
    }
    EXPECT_EQ(distinct.size(), std::size_t{kWriters * kFilesEach});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), kWriters * kFilesEach);
}

} // namespace
} // namespace tamiq
