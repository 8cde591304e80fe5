#include "device/answer.h"
#include "device/flash_service_block.h"
#include "flash/media/fl2_writer.h"
#include "flash/media/fl_file.h"
#include "media_fixture.h"
#include "support/hex.h"

#include <QDir>

#include <nettle/twofish.h>

namespace tamiq::test {
namespace {

using Writers = MediaTest;

TEST_F(Writers, Fl2BlocksHoldCiphertextSealAndKey)
{
    const std::string keyText = "0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF";
    Fl2Writer writer;
    ASSERT_EQ(writer.Create(folder.filePath("a.fl2"), ConnectionCode::Ft4222, keyText), ErrorCode::Ok);
    for (int page = 0; page < 33 * 8 + 3; ++page)
        ASSERT_EQ(writer.WritePage(Bytes(1056)), ErrorCode::Ok);
    ASSERT_EQ(writer.Close(), ErrorCode::Ok);

    const Bytes file = ContentsOf("a.fl2");
    ASSERT_EQ(file.size(), 4u + 33 * 8514);
    EXPECT_EQ(Cut(file, 0, 20), Hex("02000000 37527BE0052334B89F0CFCCAE87CFA20"));
    std::string carried;
    for (int block = 0; block < 32; ++block)
        carried.append(reinterpret_cast<const char*>(&file[4 + block * 8514 + 8512]), 2);
    EXPECT_EQ(carried, keyText);

    twofish_ctx peer;
    twofish256_set_key(&peer, Hex(keyText.c_str()).data());
    Bytes unit(64);
    twofish_decrypt(&peer, unit.size(), unit.data(), &file[4 + 8448]);
    EXPECT_EQ(std::string(unit.begin(), unit.end()),
              "3d65005d4d79b0b40ea09bf10d4d348ee843d4d01fb90ae04b0b97d4d50056d3");
}

TEST_F(Writers, ARecordersImageReadsBack)
{
    const sAnswer recorder{.RecorderModel = 7,
                           .Firmware = 970,
                           .Build = 20,
                           .DeviceType = 23,
                           .DeviceSoftware = 0x105,
                           .FlashType = FlashType::Type3,
                           .ChannelCount = 1};
    const Bytes page = RandomBytes(264);
    FlFile image;
    auto& [context, result] = image;
    context.FileName = folder.filePath("Прибор.fl2");

    Fl2Writer writer;
    ASSERT_EQ(writer.Create(context.FileName, ConnectionCode::TcpDirectRegisters), ErrorCode::Ok);
    for (int i = 0; i < 2047; ++i)
        writer.WritePage(i == 1000 ? page : Bytes(264));
    writer.WritePage(MakeServicePage(recorder, 10431, *MakeDateTime({2024, 3, 7, 14, 5, 9})));
    ASSERT_EQ(writer.Close(), ErrorCode::Ok);

    ASSERT_EQ(_fl_CheckCorrectFile(context, result), ErrorCode::Ok);
    EXPECT_EQ(result.FileType, ConnectionCode::Fl2Recorder);
    EXPECT_EQ(result.ServiceBlock, Hex("09 05 14 05 07 03 24 00  00 00 00 00 00 00 00 00"
                                       "09 05 14 05 07 03 24 00  00 00 00 00 00 00 00 00"
                                       "10 00 BF 28 00 00 00 00  00 00 CA 03 03 01 00 00"
                                       "00 00 00 32 30 07 00 00  17 00 05 00 00 00 00 00"
                                       "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"));
    EXPECT_EQ(_fl2_ReadWholeFlashPage(context, result, 1000), ErrorCode::Ok);
    EXPECT_EQ(result.Data, page);
}

TEST_F(Writers, TheServicePageTellsTheRecordersOwnLayoutFromTheLate970On)
{
    struct Case {
        int Firmware, Build, Model, DataType;
    };
    for (const auto [firmware, build, model, dataType] :
         {Case{970, 19, 7, 0}, Case{970, 20, 7, 16}, Case{970, 21, 6, 16}, Case{970, 35, 5, 0},
          Case{985, 0, 6, 16}, Case{984, 30, 7, 0}}) {
        const sAnswer recorder{
            .RecorderModel = model, .Firmware = firmware, .Build = build, .FlashType = FlashType::Type7};
        const Bytes page = MakeServicePage(recorder, 1, *MakeDateTime({2024, 3, 7, 14, 5, 9}));
        EXPECT_EQ(FlashServiceBlock(page).DataType(), dataType)
            << firmware << '/' << build << " ВД-" << model;
    }
}

TEST_F(Writers, NoImageIsStartedThatCouldNotBeRead)
{
    const QString path = folder.filePath("a.fl2");
    EXPECT_EQ(Fl2Writer().Create(path, ConnectionCode::Rtu), ErrorCode::ConnectionUnsupported);
    EXPECT_EQ(Fl2Writer().Create(path, ConnectionCode::ComAdapter, "key"), ErrorCode{-111});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Writers, AReplacedFileIsNeverLost)
{
    for (const char* contents : {"01", "02", "03"}) {
        ImageOutput output;
        output.Create(folder.filePath("v.1.bin"));
        output.Write(Hex(contents));
        ASSERT_EQ(output.Close(), ErrorCode::Ok);
    }
    EXPECT_EQ(ContentsOf("v.1.bak"), Hex("02"));
    EXPECT_EQ(ContentsOf("v.1.bin"), Hex("03"));

    QFile::remove(folder.filePath("v.1.bak"));
    QDir(folder.path()).mkdir("v.1.bak");
    EXPECT_EQ(ImageOutput().Create(folder.filePath("v.1.bin")), ErrorCode::FileSaveFailed);
    EXPECT_EQ(ContentsOf("v.1.bin"), Hex("03"));
}

TEST_F(Writers, LostBytesAreAFailure)
{
    ImageOutput output;
    EXPECT_EQ(output.Create(folder.filePath("missing/a.bin")), ErrorCode::FileSaveFailed);
    ASSERT_EQ(output.Create("/dev/full"), ErrorCode::Ok);
    output.Write(Bytes(264));
    EXPECT_EQ(output.Close(), ErrorCode::FileSaveFailed);
    EXPECT_FALSE(output.SystemReason().isEmpty());
}

} // namespace
} // namespace tamiq::test
