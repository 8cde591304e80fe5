#include "flash/media/fl_file.h"

#include "base/crc.h"
#include "base/md5.h"
#include "media_fixture.h"
#include "sim/image_files.h"
#include "support/hex.h"

namespace tamiq::test {
namespace {

using enum ErrorCode;

constexpr std::size_t Fl2BlockAt(std::size_t index)
{
    return 4 + 8514 * index;
}

constexpr std::size_t Fl1RecordAt(std::size_t index)
{
    return 8 + 1096 * index;
}

/// Firmware 850, data type 16, two channels, model 6.
Bytes ServiceBlock()
{
    Bytes block(96);
    CopyBytes(Hex("59 59 24 07 31 12 99"), block, 0);
    CopyBytes(Hex("59 59 24 07 31 12 99"), block, 16);
    CopyBytes(Hex("10 00 BF 28 00 00 00 00 00 00 52 03 03 02"), block, 32);
    block[53] = 6;
    return block;
}

Bytes Patched(Bytes bytes, std::size_t at, const char* hex)
{
    CopyBytes(Hex(hex), bytes, at);
    return bytes;
}

Bytes Flipped(Bytes bytes, std::size_t at)
{
    bytes.at(at) ^= 0x10;
    return bytes;
}

Bytes WithFreshCrc(Bytes file)
{
    const std::size_t at = file.size() - 4;
    CopyBytes(ByteWriter().U32(Crc32(ByteView(file).first(at))).View(), file, at);
    return file;
}

Bytes OneHourFile(const Bytes& payload, const Bytes& serviceBlock = ServiceBlock())
{
    return WithFreshCrc(ByteWriter()
                            .Append(Hex("66 6C 31 01 00 00 00"))
                            .U32(payload.size() + 111)
                            .Append(payload)
                            .Append(serviceBlock)
                            .U32(0)
                            .Take());
}

class FlFiles : public MediaTest {
protected:
    sim::Memory MakeMemory(int flashType, const Bytes& serviceBlock = ServiceBlock(),
                           sim::Layout layout = sim::Layout::Recorder)
    {
        sim::Memory memory(flashType, layout);
        for (const int page : kFilledPages)
            memory.Poke(page, 0, RandomBytes(memory.PageSize()));
        memory.Poke(memory.PageCount() - 1, 0, serviceBlock);
        return memory;
    }

    void Open(const Bytes& file)
    {
        context.FileName = sim::SaveFile(folder.filePath("Образ"), file);
        ASSERT_EQ(_fl_OpenFile(context, result), Ok);
    }

    /// Also holds every operation to its rule: the code is in the result, and a failure closes the file.
    ErrorCode Run(ErrorCode (&operation)(FlFileContext&, FlFileResult&), const Bytes& file)
    {
        Open(file);
        const ErrorCode code = operation(context, result);
        EXPECT_EQ(result.ErrorCode, code);
        EXPECT_EQ(context.File.isOpen(), code == Ok && operation != _fl_DecodeFTPConnOptFile);
        return code;
    }

    ErrorCode Check(const Bytes& file) { return Run(_fl_CheckCorrectFile, file); }

    ErrorCode Read(int page)
    {
        const auto reader =
            result.FileType == ConnectionCode::Fl1 ? _fl1_ReadWholeFlashPage : _fl2_ReadWholeFlashPage;
        return reader(context, result, page);
    }

    void ExpectPage(int page, const Bytes& expected, ErrorCode code = Ok)
    {
        EXPECT_EQ(Read(page), code) << page;
        EXPECT_EQ(result.Data, expected) << page;
    }

    static constexpr int kFilledPages[] = {0, 5, 7, 8, 31, 32, 64, 1288, 6};
    FlFileContext context;
    FlFileResult result;
};

TEST_F(FlFiles, ReadsEveryFormatAndGeometry)
{
    const struct {
        Bytes (&write)(const sim::Memory&);
        int flashType;
        sim::Layout layout;
        int fileType, origin, pageCount, pageSize, channelsByGeometry, model;
    } cases[] = {
        {sim::Fl2Image, 3, sim::Layout::Card, 32, 2, 2048, 264, 1, 3},
        {sim::Fl2Image, 7, sim::Layout::Recorder, 31, 0, 8192, 1056, 4, 3},
        {sim::Fl1Image, 3, sim::Layout::Recorder, 71, 0, 2048, 264, 1, 6},
        {sim::Fl1Image, 7, sim::Layout::Recorder, 71, 0, 1289, 1056, 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const sim::Memory memory = MakeMemory(c.flashType, ServiceBlock(), c.layout);
        ASSERT_EQ(Run(_fl_DetectFlFileType, c.write(memory)), Ok);
        EXPECT_EQ(std::tie(result.FileType, result.Origin, result.FlashType),
                  std::tuple(ConnectionCode{c.fileType}, MemoryLayoutMode{c.origin}, FlashType{c.flashType}));
        EXPECT_EQ(std::tie(result.PageCount, result.PageSize, result.ChannelCount),
                  std::tie(c.pageCount, c.pageSize, c.channelsByGeometry));

        ASSERT_EQ(_fl_CheckCorrectFile(context, result), Ok);
        EXPECT_EQ(std::tie(result.Firmware, result.DataType, result.ChannelCount, result.RecorderModel),
                  std::tuple(850, 16, 2, c.model));
        EXPECT_EQ(result.ServiceBlock, Cut(ServiceBlock(), 0, c.fileType == 71 ? 96 : 80));

        EXPECT_EQ(Read(c.pageCount), FlPageOutOfRange);
        EXPECT_EQ(Read(-1), FlPageOutOfRange);
        EXPECT_TRUE(context.File.isOpen());
        for (const int page : kFilledPages)
            ExpectPage(page, memory.Page(page));
        ExpectPage(c.pageCount - 1, memory.Page(c.pageCount - 1));
    }
}

TEST_F(FlFiles, RefusesWhatIsNoImage)
{
    EXPECT_EQ(_fl_OpenFile(context, result), FlNoName);
    context.FileName = folder.filePath("missing.fl2");
    EXPECT_EQ(_fl_CheckCorrectFile(context, result), FlOpenFailed);
    EXPECT_EQ(_fl_CloseFile(context, result), Ok);

    const struct {
        const char* header;
        std::size_t size;
        ErrorCode detection, check;
        const char* sizes = ""; ///< of the format, which a size of none of them is told against
    } cases[] = {
        {"02000000", 10, FileShortRead, FileShortRead},
        {"34000000", 544'900, FlBadHeader, FlBadHeader},
        {"3D000000", 544'901, FileUnknownFlash, FileUnknownFlash, "544900 или 8718340"},
        {"16000000", 544'900, Ok, ErrorCode{-126}},
        {"666C3100 93900800", 561'300, FlBadSize, FlBadSize},
        {"666C3100 00010000", 256, FileUnknownFlash, FileUnknownFlash, "561300 или 1412892"},
        {"666C3100 94900800", 561'300, Ok, FlDamaged},
        {"666C3102 94900800", 561'300, Ok, FlBadHeader},
        {"666C31FF 00010000", 256, Ok, FlBadHeader},
        {"666C3101 000000 6E000000", 110, Ok, FlBadSize},
        {"666C3101 000000 90040000", 1168, Ok, FlBadSize},
    };
    for (const auto& c : cases) {
        const Bytes file = Patched(Bytes(c.size), 0, c.header);
        EXPECT_EQ(Run(_fl_DetectFlFileType, file), c.detection) << c.header;
        if (c.detection == FileUnknownFlash) {
            EXPECT_EQ(FileSizeText(result.FileSize, result.KnownSizes),
                      QString("размер файла %1 байт, ожидался %2").arg(c.size).arg(c.sizes));
        }
        EXPECT_EQ(Check(file), c.check) << c.header;
    }
}

TEST_F(FlFiles, JudgesTheServiceBlock)
{
    const Bytes torn = Patched(ServiceBlock(), 16, "58");
    const struct {
        Bytes block;
        ErrorCode card, recorder, fl1;
    } cases[] = {
        {torn, CardBadlyWritten, Ok, CardBadlyWritten},
        {Patched(torn, 32, "02"), Ok, Ok, CardBadlyWritten},
        {Patched(torn, 2, "25"), ServiceBlockInvalid, ServiceBlockInvalid, CardBadlyWritten},
        {Patched(Patched(ServiceBlock(), 5, "13"), 21, "13"), ServiceBlockInvalid, ServiceBlockInvalid,
         ServiceBlockInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Check(OneHourFile({}, c.block)), c.fl1);
        const sim::Memory memory = MakeMemory(3, c.block);
        const Bytes file = sim::Fl2Image(memory);
        EXPECT_EQ(Check(file), c.recorder);
        EXPECT_EQ(Check(Patched(file, 0, "02")), c.card);
        // The user may choose to ignore the check.
        ExpectPage(5, memory.Page(5));
    }
}

TEST_F(FlFiles, DamageCostsOneBlockAlone)
{
    const sim::Memory memory = MakeMemory(3);
    for (const Bytes& file : {Flipped(sim::Fl2Image(memory), Fl2BlockAt(1) + 8000),
                              WithFreshCrc(Flipped(sim::Fl1Image(memory), Fl1RecordAt(8) + 1000))}) {
        ASSERT_EQ(Check(file), Ok);
        ExpectPage(31, memory.Page(31));
        ExpectPage(32, Bytes(264), ImageDamaged);
        ExpectPage(33, Bytes(264), ImageDamaged);
        EXPECT_TRUE(context.File.isOpen());
        ExpectPage(64, memory.Page(64));
    }
}

TEST_F(FlFiles, Fl1NeedsItsKeyAndItsTrailer)
{
    const Bytes file = sim::Fl1Image(MakeMemory(3));
    EXPECT_EQ(Check(WithFreshCrc(Flipped(file, file.size() - 40))), ImageDamaged);

    const std::size_t lengthRecord = Fl1RecordAt(file[1069]);
    const std::size_t lengthAt = lengthRecord + 1056 + (file[lengthRecord + 1061] & 1 ? 3 : 6);
    for (const char* length : {"00", "29"}) {
        EXPECT_EQ(Check(WithFreshCrc(Patched(file, lengthAt, length))), BadKeyLength);
        EXPECT_EQ(Read(0), BadKeyLength);
    }
}

TEST_F(FlFiles, EachReaderTakesItsOwnFormatOnly)
{
    const Bytes payload = RandomBytes(1056);
    const auto& readPayload = _fl1_ReadAllSignificantDataForm0x01Fl1File;
    ASSERT_EQ(Check(OneHourFile(payload)), Ok);
    EXPECT_EQ(std::tie(result.Fl1Version, result.PageCount, result.Firmware), std::tuple(1, 1, 850));
    EXPECT_EQ(readPayload(context, result), Ok);
    EXPECT_EQ(result.Data, payload);

    EXPECT_EQ(_fl1_ReadWholeFlashPage(context, result, 0), FlBadHeader);
    EXPECT_EQ(_fl2_ReadWholeFlashPage(context, result, 0), FlBadHeader);
    EXPECT_EQ(Run(readPayload, Flipped(OneHourFile(payload), 40)), FlDamaged);
    EXPECT_EQ(Run(readPayload, sim::Fl1Image(MakeMemory(3))), FlBadHeader);
}

TEST_F(FlFiles, DecodesTheOptionsFile)
{
    using namespace std::string_literals;
    const std::string text = "Data Source=a;Port=21;ID=b;Password=c";
    const struct {
        sim::OptionsFile file;
        ErrorCode code;
    } cases[] = {
        {{.Text = text, .LooseBytes = 4}, Ok},
        {{.Text = text, .Key = "eight ch\0unused"s}, Ok},
        {{.Text = text, .GroupCount = 50, .KeyPlace = 169, .StatedKeySize = 9}, Ok},
        {{.Text = text, .Key = std::string(29, 'k'), .GroupCount = 50, .KeyPlace = 169}, Ok},
        {{.Text = text, .GroupCount = 50, .KeyPlace = 169, .StatedKeySize = 30}, BadKeyLength},
        {{.Text = text, .StatedKeySize = 0}, BadKeyLength},
        {{.Text = text, .GroupCount = 205}, FlBadSize},
        {{.GroupCount = 7, .KeyPlace = 3}, FlBadSize},
        {{.Text = std::string(200, 'x')}, FlBadSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        result.Data.clear();
        EXPECT_EQ(Run(_fl_DecodeFTPConnOptFile, c.file.Contents()), c.code);
        EXPECT_EQ(std::string(result.Data.begin(), result.Data.end()), c.code == Ok ? text : "");
    }
    for (const std::size_t at : {0, 1023, 1055})
        EXPECT_EQ(Run(_fl_DecodeFTPConnOptFile, Flipped(cases[0].file.Contents(), at)), ImageDamaged);
}

TEST_F(FlFiles, AnyBytesGiveAKnownCode)
{
    const sim::Memory memory = MakeMemory(3);
    const Bytes seeds[] = {sim::Fl2Image(memory), sim::Fl1Image(memory), OneHourFile(RandomBytes(384)),
                           sim::OptionsFile{.Text = "text"}.Contents()};
    const auto knownCode =
        testing::AnyOfArray({0, -8, -21, -22, -126, -130, -131, -308, -804, -805, -806, -809});

    for (int round = 0; round < 160; ++round) {
        SCOPED_TRACE(round);
        Bytes file = seeds[round % std::size(seeds)];
        if (random() % 3 == 0)
            file.resize(random() % 1200);
        // The header, the bytes that hide an FL1 key's place and length, the first digits of an FL2 key, and
        // anywhere.
        for (const std::size_t at : {random() % 44, Fl1RecordAt(0) + 1056 + random() % 8,
                                     Fl2BlockAt(0) + 8512 + random() % 2, random() % (file.size() + 1)}) {
            if (at < file.size() && random() % 2)
                file[at] = static_cast<std::uint8_t>(random());
        }
        // Mended checksums let the damage reach what lies behind them.
        if (round % 4 == 3 && file.size() >= 32)
            std::ranges::copy(MD5HexOf(ByteView(file).first(file.size() - 32)), file.end() - 32);
        else if (round % 4 != 0 && file.size() >= 4)
            file = WithFreshCrc(std::move(file));

        for (const ErrorCode code :
             {Check(file), Read(random() % 2100), _fl1_ReadAllSignificantDataForm0x01Fl1File(context, result),
              _fl_DecodeFTPConnOptFile(context, result)})
            EXPECT_THAT(static_cast<int>(code), knownCode);
    }
}

} // namespace
} // namespace tamiq::test
