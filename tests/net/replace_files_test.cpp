#include "net/replace_files.h"

#include "support/full_disk.h"

#include <gmock/gmock.h>

namespace tamiq::test {
namespace {

using testing::ElementsAre;

// Files as small as these wait in a buffer until the last moment, and that is when the disk refuses them.
TEST(ReplaceFiles, LeavesEveryFileAsItWasOnAFullDisk)
{
    const FullDisk disk({{"Morkan.dll", "old library"}, {"Tamiq", "old program"}});
    if (!disk.IsMounted())
        GTEST_SKIP() << FullDisk::kNotMounted;

    const std::optional<QString> failure =
        ReplaceFiles({{disk.Path("Tamiq"), "new program"}, {disk.Path("Morkan.dll"), "new library"}});
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith("Не удалось записать файл " + disk.Path("Tamiq.new")))
        << failure->toStdString();
    EXPECT_EQ(disk.Content("Tamiq"), "old program");
    EXPECT_EQ(disk.Content("Morkan.dll"), "old library");
    EXPECT_THAT(disk.Files(), ElementsAre("Morkan.dll", "Tamiq"));
}

} // namespace
} // namespace tamiq::test
