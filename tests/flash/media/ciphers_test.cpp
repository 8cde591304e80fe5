#include "flash/media/blowfish.h"
#include "flash/media/twofish.h"
#include "media_fixture.h"
#include "support/hex.h"

#include <nettle/blowfish.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>
#include <nettle/twofish.h>

namespace tamiq::test {
namespace {

std::string HexText(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).toHex().toStdString();
}

class Twofish : public MediaTest {
protected:
    void SetRandomKey(int bits)
    {
        const Bytes bytes = RandomBytes(bits / 8);
        twofish_set_key(&peer, bytes.size(), bytes.data());
        ASSERT_EQ(TwofishMakeKey(key, bits, HexText(bytes)), TwofishStatus::Ok);
    }

    twofish_ctx peer;
    TwofishKeyInstance key;
    TwofishCipherInstance cipher;
};

TEST_F(Twofish, AgreesWithNettleForEveryKeySize)
{
    for (int i = 0; i < 30; ++i) {
        SetRandomKey(128 + i % 3 * 64);
        const Bytes plain = RandomBytes(640);
        Bytes expected(plain.size());
        twofish_encrypt(&peer, plain.size(), expected.data(), plain.data());

        Bytes bytes(plain.size());
        ASSERT_TRUE(TwofishEncryptUnits(key, plain, bytes));
        ASSERT_EQ(bytes, expected);
        TwofishDecryptUnits(key, expected, bytes);
        ASSERT_EQ(bytes, plain);
    }
}

TEST_F(Twofish, ChainsBlocksAcrossCallsAndInPlace)
{
    SetRandomKey(256);
    Bytes vector = RandomBytes(16);
    const std::string vectorText = HexText(vector);
    const Bytes plain = RandomBytes(48);
    Bytes expected(plain.size());
    cbc_encrypt(&peer, nettle_twofish256.encrypt, 16, vector.data(), plain.size(), expected.data(),
                plain.data());

    Bytes bytes = plain;
    const std::span rest = std::span(bytes).subspan(16);
    TwofishCipherInit(cipher, TwofishMode::Cbc, vectorText);
    EXPECT_EQ(TwofishBlockEncrypt(cipher, key, bytes, 128, bytes), 128u);
    EXPECT_EQ(TwofishBlockEncrypt(cipher, key, rest, 256, rest), 256u);
    EXPECT_EQ(bytes, expected);

    TwofishCipherInit(cipher, TwofishMode::Cbc, vectorText);
    TwofishBlockDecrypt(cipher, key, bytes, 384, bytes);
    EXPECT_EQ(bytes, plain);
}

TEST_F(Twofish, Cfb1FeedsEachCipherBitBack)
{
    SetRandomKey(256);
    const Bytes vector = RandomBytes(16);
    const Bytes plain = RandomBytes(6);
    Bytes bytes = plain;
    TwofishCipherInit(cipher, TwofishMode::Cfb1, HexText(vector));
    EXPECT_EQ(TwofishBlockEncrypt(cipher, key, bytes, 43, bytes), 43u);
    EXPECT_EQ(bytes[5] & 0x1F, plain[5] & 0x1F);

    // At a byte's first bit the register is a window on the vector followed by the ciphertext.
    const Bytes stream = ByteWriter().Append(vector).Append(bytes).Take();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t pad[16];
        twofish_encrypt(&peer, 16, pad, &stream[i]);
        EXPECT_EQ((bytes[i] ^ plain[i]) >> 7, pad[0] >> 7);
    }

    TwofishCipherInit(cipher, TwofishMode::Cfb1, HexText(vector));
    TwofishBlockDecrypt(cipher, key, bytes, 43, bytes);
    EXPECT_EQ(bytes, plain);
}

TEST_F(Twofish, RefusesTextsThatAreNotHexadecimal)
{
    for (const std::string& text :
         {std::string(), std::string(63, 'A'), std::string(63, 'A') + "G", "-" + std::string(63, '0')})
        EXPECT_EQ(TwofishMakeKey(key, 256, text), TwofishStatus::BadKeyText) << text;
    EXPECT_EQ(TwofishCipherInit(cipher, TwofishMode::Cbc, std::string(32, 'x')),
              TwofishStatus::BadVectorText);
    EXPECT_EQ(cipher.Mode, TwofishMode::Ecb);
    EXPECT_EQ(TwofishCipherInit(cipher, TwofishMode::Ecb, "x"), TwofishStatus::Ok);
}

using Blowfish = MediaTest;

TEST_F(Blowfish, AgreesWithNettleOnKeysOfAnyLength)
{
    for (std::size_t size = 1; size <= 80; ++size) {
        Bytes key = RandomBytes(size);
        std::ranges::replace(key, 0, 1);
        const CBlowFish cipher(key);
        // The schedule repeats a key over 72 bytes and uses no more.
        Bytes repeated(72);
        for (std::size_t i = 0; i < repeated.size(); ++i)
            repeated[i] = key[i % size];
        blowfish_ctx peer;
        blowfish_set_key(&peer, repeated.size(), repeated.data());

        // Reversing a block exchanges its halves and the byte order of each.
        const Bytes block = RandomBytes(8);
        Bytes expected(block.rbegin(), block.rend());
        std::rotate(expected.begin(), expected.begin() + 4, expected.end());
        blowfish_decrypt(&peer, 8, expected.data(), expected.data());
        std::ranges::reverse(expected);
        std::rotate(expected.begin(), expected.begin() + 4, expected.end());
        ASSERT_EQ(cipher.DecodeBuffer(block), expected) << size;
    }
}

TEST_F(Blowfish, AZeroByteEndsTheKey)
{
    std::uint32_t left = 0x11111111;
    std::uint32_t right = 0x11111111;
    CBlowFish(Hex("0123456789ABCDEF 00 77")).EncipherBlock(left, right);
    EXPECT_EQ(left, 0x61F9C380u);
    EXPECT_EQ(right, 0x2281B096u);
    EXPECT_THROW(CBlowFish(Hex("00 77")), std::invalid_argument);
}

} // namespace
} // namespace tamiq::test
