#include "platform/ini_file.h"

#include "support/full_disk.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tamiq {
namespace {

TEST(IniFile, ChangesItsKeysAndKeepsEveryOtherByte)
{
    const QTemporaryDir folder;
    QFile file(folder.filePath("a.ini"));
    file.open(QIODevice::WriteOnly);
    file.write("\xEF\xBB\xBF[One]\n; Key=0\n key = \xC4\xE0 \ngarbage \x98\nOld=1\n\n[Two\nKey=2");
    file.close();

    TIniFile ini(file.fileName());
    EXPECT_EQ(ini.Read("ONE", "Key"), "Да");
    EXPECT_EQ(ini.Read("Two", "Old"), std::nullopt);
    ini.Write("one", "Key", "Нет");
    ini.Write("One", "New", "a\n[Evil]");
    ini.DeleteKey("One", "old");
    ini.Write("Three", "Key", "");
    ASSERT_TRUE(ini.Save());

    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(),
              "\xEF\xBB\xBF[One]\r\n; Key=0\r\nKey=\xCD\xE5\xF2\r\ngarbage \x98\r\nNew=a [Evil]\r\n\r\n"
              "[Two\r\nKey=2\r\n[Three]\r\nKey=\r\n");
    EXPECT_FALSE(file.permissions().testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
}

TEST(IniFile, DoesNotReplaceWhatItCouldNotRead)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.ini");
    QDir().mkdir(path);
    const TIniFile unreadable(path);
    QDir().rmdir(path);
    EXPECT_FALSE(unreadable.Save());
    EXPECT_FALSE(TIniFile(folder.filePath("missing/a.ini")).Save());
}

TEST(IniFile, ReadsOnlyARegularFileOfTheSizeOfSettings)
{
    const QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.ini");
    const QString full = folder.filePath("full.ini");
    const QString huge = folder.filePath("huge.ini");
    const QString loop = folder.filePath("loop.ini");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit(), 0600), 0);
    QFile::link("/dev/full", full);
    QFile::link(loop, loop);
    QFile sparse(huge);
    sparse.open(QIODevice::WriteOnly);
    sparse.write("[Pribor]\r\nReqCode=5\r\n");
    sparse.resize(qint64{1} << 30);
    sparse.close();

    for (const QString& path : {pipe, full, huge, loop}) {
        SCOPED_TRACE(path.toStdString());
        // would wait for a writer, read without end, fill the memory, or put a file in place of the link
        const TIniFile refused(path);
        EXPECT_FALSE(refused.Readable());
        EXPECT_EQ(refused.Read("Pribor", "ReqCode"), std::nullopt);
        EXPECT_FALSE(refused.Save());
    }
    EXPECT_EQ(QFileInfo(pipe).isFile(), false);
    EXPECT_EQ(QFileInfo(huge).size(), qint64{1} << 30);
    EXPECT_EQ(QFileInfo(loop).symLinkTarget(), loop);

    // A link to settings yet to be made is no refusal: they are made where it leads.
    const QString ahead = folder.filePath("ahead.ini");
    QFile::link(folder.filePath("made.ini"), ahead);
    TIniFile first(ahead);
    EXPECT_TRUE(first.Readable());
    first.Write("Pribor", "ReqCode", "5");
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(TIniFile(folder.filePath("made.ini")).Read("Pribor", "ReqCode"), "5");
    EXPECT_TRUE(QFileInfo(ahead).isSymLink());

    // Links to a few thousand meters.
    QFile large(folder.filePath("large.ini"));
    large.open(QIODevice::WriteOnly);
    for (int meter = 1; meter <= 5000; ++meter)
        large.write(QByteArray("[PPNum-%1-0]\r\n").replace("%1", QByteArray::number(meter)) +
                    QByteArray(400, ';') + "\r\nReqCode=5\r\n");
    large.close();
    EXPECT_EQ(TIniFile(large.fileName()).Read("PPNum-5000-0", "ReqCode"), "5");
}

TEST(IniFile, StaysWholeWhenTheDiskIsFull)
{
    const test::FullDisk disk({{"a.ini", "[PPNum-7-0]\r\nReqCode=5\r\n"}});
    if (!disk.IsMounted())
        GTEST_SKIP() << test::FullDisk::kNotMounted;
    TIniFile ini(disk.Path("a.ini"));
    ini.Write("FormPositions", "MainFormLeft", "10");
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(disk.Content("a.ini"), "[PPNum-7-0]\r\nReqCode=5\r\n");
}

} // namespace
} // namespace tamiq
