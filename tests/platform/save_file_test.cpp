#include "platform/save_file.h"

#include "support/full_disk.h"

#include <QFileInfo>
#include <QTemporaryDir>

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
        EXPECT_FALSE(reason.isEmpty());
    }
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

} // namespace
} // namespace tamiq
