#include "base/bytes.h"
#include "base/code_page.h"
#include "base/conversions.h"
#include "base/crc.h"
#include "base/md5.h"
#include "support/hex.h"

#include <nettle/md5.h>

#include <cmath>
#include <random>

namespace tamiq {
namespace {

using test::Hex;

TEST(ByteReader, ReadsFieldsAndStaysInsideItsBuffer)
{
    const Bytes bytes = Hex("7B 14 2E 3F 00 A0 80 9A");
    const ByteReader reader(bytes);
    EXPECT_EQ(reader.U16(0), 0x147B);
    EXPECT_EQ(reader.U16Be(0), 0x7B14);
    EXPECT_EQ(reader.F32(0), 0.68F);
    EXPECT_EQ(reader.F24(4), -2.5F);
    EXPECT_EQ(reader.Bcd(7), 100);

    EXPECT_THROW(reader.U16(7), ShortBuffer);
    EXPECT_THROW(reader.From(9), ShortBuffer);
    EXPECT_THROW(reader.Slice(2, 2).U8(2), ShortBuffer);
    EXPECT_THROW(reader.View(1, SIZE_MAX), ShortBuffer);
}

TEST(Conversions, DigitsAndTruncation)
{
    Bytes digits(4);
    UInt32ToDecimalDigits(123456, digits);
    EXPECT_EQ(digits, (Bytes{6, 5, 4, 3}));
    EXPECT_EQ(ByteToBcd(59), 0x59);
    EXPECT_EQ(BcdToByte(0x9A), 100);
    for (const auto& [stored, value] : {std::pair("00 00 7F", 1.0F),
                                        {"00 80 7F", -1.0F},
                                        {"00 40 80", 3.0F},
                                        {"00 00 00", 0.0F},
                                        {"12 34 56", 0x1.6824p-41F}}) {
        const Bytes bytes = Hex(stored);
        EXPECT_EQ(Float24ToFloat(std::span<const std::uint8_t, 3>(bytes.data(), 3)), value) << stored;
    }
    EXPECT_EQ(Truncate(-2.9), -2);
    EXPECT_EQ(Truncate(NAN), 0);
    EXPECT_EQ(Truncate(1e30), 0);
}

TEST(Crc, GivesTheCatalogueCheckValues)
{
    const Bytes digits = ToCp1251(u"123456789");
    EXPECT_EQ(Crc16ModBus(digits), 0x4B37);
    EXPECT_EQ(Crc32(digits), 0xCBF43926);
    EXPECT_EQ(Crc16ModBus(Hex("01 11 C0 2C")), 0);
}

TEST(Md5, AgreesWithNettleAroundEveryPaddingBoundary)
{
    EXPECT_EQ(MD5HexOf({}), "d41d8cd98f00b204e9800998ecf8427e");

    std::mt19937 random(1);
    for (Bytes bytes{0}; bytes.size() < 200; bytes.push_back(static_cast<std::uint8_t>(random()))) {
        md5_ctx context;
        Md5Digest expected;
        md5_init(&context);
        md5_update(&context, bytes.size(), bytes.data());
        md5_digest(&context, expected.size(), expected.data());
        EXPECT_EQ(MD5Of(bytes), expected) << bytes.size();
    }
}

TEST(CodePage, ConvertsCyrillicBothWays)
{
    const QString text = "AАпряЁё№";
    EXPECT_EQ(ToCp866(text), Hex("41 80 AF E0 EF F0 F1 FC"));
    EXPECT_EQ(ToCp1251(text), Hex("41 C0 EF F0 FF A8 B8 B9"));
    EXPECT_EQ(FromCp866(ToCp866(text)), text);
    EXPECT_EQ(FromCp1251(ToCp1251(text)), text);
    EXPECT_EQ(ToCp1251(u"³"), Bytes{'?'});
}

} // namespace
} // namespace tamiq
