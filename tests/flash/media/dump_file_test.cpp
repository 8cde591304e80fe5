#include "flash/media/dump_file.h"

#include "device/answer.h"
#include "device/request.h"
#include "media_fixture.h"
#include "sim/image_files.h"

namespace tamiq::test {
namespace {

using Dumps = MediaTest;

TEST_F(Dumps, TheSizeTellsTheGeometry)
{
    const struct {
        int size, flashType, pageCount, pageSize, channels;
    } cases[] = {
        {135'168, 1, 512, 264, 0},     {270'336, 2, 1024, 264, 0},   {540'672, 3, 2048, 264, 1},
        {1'081'344, 4, 4096, 264, 0},  {2'162'688, 5, 4096, 528, 0}, {4'325'376, 6, 8192, 528, 0},
        {8'650'752, 7, 8192, 1056, 4}, {540'673, 0, 0, 0, 0},
    };
    const QString path = sim::SaveFile(folder.filePath("card.bin"), {});
    for (const auto& c : cases) {
        QFile::resize(path, c.size);
        sRequest request;
        sAnswer answer;
        request.DumpFile = std::make_shared<DumpFile>();
        ASSERT_TRUE(request.DumpFile->Open(path));
        EXPECT_EQ(IdentifyBinFile(request, answer), c.flashType != 0);
        EXPECT_EQ(answer.ErrorCode, c.flashType ? ErrorCode::Ok : ErrorCode::FileUnknownFlash);
        EXPECT_EQ(std::tie(request.FlashType, request.PageCount, request.PageSize, answer.ChannelCount),
                  std::tuple(FlashType{c.flashType}, c.pageCount, c.pageSize, c.channels));
        if (c.flashType == 0) {
            EXPECT_EQ(answer.FailedOn,
                      "файл " + path +
                          ", размер файла 540673 байт, ожидался 135168 или 270336 или 540672 "
                          "или 1081344 или 2162688 или 4325376 или 8650752");
        }
    }
}

TEST_F(Dumps, ReadsPagesUpToTheEnd)
{
    const Bytes file = RandomBytes(2 * 264 + 10);
    DumpFile dump;
    ASSERT_TRUE(dump.Open(sim::SaveFile(folder.filePath("card.bin"), file)));
    Bytes page;
    EXPECT_EQ(dump.ReadPage(2, 264, page), ErrorCode::FileShortRead);
    EXPECT_EQ(dump.ReadPage(-1, 264, page), ErrorCode::FileSeekFailed);
    EXPECT_EQ(dump.ReadPage(1, 264, page), ErrorCode::Ok);
    EXPECT_EQ(page, Cut(file, 264, 264));
}

} // namespace
} // namespace tamiq::test
