#include "flash/media/twofish.h"

#include <bit>
#include <charconv>
#include <numeric>
#include <optional>

namespace tamiq {
namespace {

using Words = std::vector<std::uint32_t>;
using Permutation = std::array<std::uint8_t, 256>;

constexpr unsigned kMdsPolynomial = 0x169;
constexpr std::uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B},
    {0x5B, 0xEF, 0xEF, 0x01},
    {0xEF, 0x5B, 0x01, 0xEF},
    {0xEF, 0x01, 0xEF, 0x5B},
};

constexpr unsigned kReedSolomonPolynomial = 0x14D;
constexpr std::uint8_t kReedSolomon[4][8] = {
    {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
};

/// Builds q0 or q1 from its four 4-bit S-boxes, each spelled as 16 digits with entry 0 first.
constexpr Permutation MakePermutation(const std::array<std::uint64_t, 4>& boxes)
{
    const auto lookUp = [](std::uint64_t box, unsigned at) -> unsigned { return box >> (60 - 4 * at) & 0xF; };
    Permutation permutation{};
    for (unsigned x = 0; x < permutation.size(); ++x) {
        unsigned a = x >> 4;
        unsigned b = x & 0xF;
        for (std::size_t box = 0; box < boxes.size(); box += 2) {
            const unsigned mixed = (a ^ (b >> 1 | b << 3) ^ a << 3) & 0xF;
            a = lookUp(boxes[box], a ^ b);
            b = lookUp(boxes[box + 1], mixed);
        }
        permutation[x] = static_cast<std::uint8_t>(b << 4 | a);
    }
    return permutation;
}

constexpr Permutation kQ[2] = {
    MakePermutation({0x817D6F320B59ECA4, 0xECB81235F4A6709D, 0xBA5E6D90C8F32471, 0xD7F4126E9B3085CA}),
    MakePermutation({0x28BDF76E31940AC5, 0x1E2B4C376DA5F908, 0x4C75169A0ED82B3F, 0xB951C3DE647F208A}),
};

// Which of the two each byte position passes through before key word 0, 1, 2 or 3 is mixed in, and at the
// end.
constexpr int kQBeforeKeyWord[4][4] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {1, 0, 0, 1}};
constexpr int kLastQ[4] = {1, 0, 1, 0};

/// A matrix column times a byte, in GF(256).
template <std::size_t kColumns>
constexpr std::uint32_t MultiplyColumn(const std::uint8_t (&matrix)[4][kColumns], std::size_t column,
                                       unsigned byte, unsigned polynomial)
{
    std::uint32_t product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        for (int row = 0; row < 4; ++row)
            product ^= (matrix[row][column] >> bit & 1) * byte << 8 * row;
        byte = byte << 1 ^ (byte >> 7) * polynomial;
    }
    return product;
}

/// The last permutation of each byte position, times its MDS column. Every row of a report is marked under a
/// key of its own, so a key schedule must be quick.
constexpr auto kMdsOfLastQ = [] {
    std::array<std::array<std::uint32_t, 256>, 4> table{};
    for (std::size_t position = 0; position < table.size(); ++position) {
        for (std::size_t byte = 0; byte < table[position].size(); ++byte)
            table[position][byte] =
                MultiplyColumn(kMds, position, kQ[kLastQ[position]][byte], kMdsPolynomial);
    }
    return table;
}();

/// Each column of the Reed-Solomon matrix times every byte.
constexpr auto kReedSolomonOfByte = [] {
    std::array<std::array<std::uint32_t, 256>, 8> table{};
    for (std::size_t column = 0; column < table.size(); ++column) {
        for (unsigned byte = 0; byte < table[column].size(); ++byte)
            table[column][byte] = MultiplyColumn(kReedSolomon, column, byte, kReedSolomonPolynomial);
    }
    return table;
}();

std::uint32_t TwofishRsMdsEncode(ByteView eightKeyBytes)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < eightKeyBytes.size(); ++i)
        word ^= kReedSolomonOfByte[i][eightKeyBytes[i]];
    return word;
}

/// The cipher's function h under key words: the permutations that each byte position passes through, and the
/// key bytes mixed in after each, taken once for all the bytes that it is asked of.
class KeyedH {
public:
    explicit KeyedH(const Words& keyWords) : words_(keyWords.size())
    {
        for (std::size_t position = 0; position < steps_.size(); ++position) {
            for (std::size_t word = 0; word < words_; ++word) {
                steps_[position][word] = {&kQ[kQBeforeKeyWord[word][position]],
                                          static_cast<std::uint8_t>(keyWords[word] >> 8 * position)};
            }
        }
    }

    /// Of a word whose four bytes are equal.
    std::uint32_t Of(std::size_t byte) const
    {
        std::uint32_t word = 0;
        for (std::size_t position = 0; position < steps_.size(); ++position) {
            std::size_t mixed = byte;
            for (std::size_t step = words_; step-- > 0;)
                mixed = (*steps_[position][step].Q)[mixed] ^ steps_[position][step].Key;
            word ^= kMdsOfLastQ[position][mixed];
        }
        return word;
    }

    /// What one byte position adds to it, for every byte: a permutation at a time.
    void FillSBox(std::size_t position, std::array<std::uint32_t, 256>& box) const
    {
        Permutation bytes;
        std::iota(bytes.begin(), bytes.end(), 0);
        for (std::size_t step = words_; step-- > 0;) {
            const auto [q, key] = steps_[position][step];
            for (std::uint8_t& byte : bytes)
                byte = (*q)[byte] ^ key;
        }
        std::ranges::transform(bytes, box.begin(),
                               [position](std::uint8_t byte) { return kMdsOfLastQ[position][byte]; });
    }

private:
    struct Step {
        const Permutation* Q = nullptr;
        std::uint8_t Key = 0;
    };

    std::size_t words_;
    std::array<std::array<Step, 4>, 4> steps_{}; ///< by byte position, then by key word
};

void TwofishReKey(TwofishKeyInstance& key, ByteReader keyBytes)
{
    Words even;
    Words odd;
    Words sBoxKey;
    for (std::size_t at = 0; at < keyBytes.Size(); at += 8) {
        even.push_back(keyBytes.U32(at));
        odd.push_back(keyBytes.U32(at + 4));
        sBoxKey.insert(sBoxKey.begin(), TwofishRsMdsEncode(keyBytes.View(at, 8)));
    }

    const KeyedH evenH(even);
    const KeyedH oddH(odd);
    for (std::size_t i = 0; i < key.Subkeys.size(); i += 2) {
        const std::uint32_t a = evenH.Of(i);
        const std::uint32_t b = std::rotl(oddH.Of(i + 1), 8);
        key.Subkeys[i] = a + b;
        key.Subkeys[i + 1] = std::rotl(a + 2 * b, 9);
    }
    const KeyedH sBoxH(sBoxKey);
    for (std::size_t position = 0; position < key.SBoxes.size(); ++position)
        sBoxH.FillSBox(position, key.SBoxes[position]);
}

/// The first `count` bytes that a text spells.
std::optional<Bytes> ParseHex(std::string_view text, std::size_t count)
{
    if (text.size() < 2 * count)
        return std::nullopt;
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* const digits = &text[2 * i];
        if (std::from_chars(digits, digits + 2, bytes[i], 16).ptr != digits + 2)
            return std::nullopt;
    }
    return bytes;
}

} // namespace

TwofishStatus TwofishMakeKey(TwofishKeyInstance& key, int keyBits, std::string_view keyText)
{
    if (keyBits != 128 && keyBits != 192 && keyBits != 256)
        return TwofishStatus::BadKeyText;
    const std::optional<Bytes> keyBytes = ParseHex(keyText, keyBits / 8);
    if (!keyBytes)
        return TwofishStatus::BadKeyText;
    TwofishReKey(key, *keyBytes);
    return TwofishStatus::Ok;
}

TwofishStatus TwofishCipherInit(TwofishCipherInstance& cipher, TwofishMode mode, std::string_view vectorText)
{
    if (mode != TwofishMode::Ecb && !vectorText.empty()) {
        const std::optional<Bytes> vector = ParseHex(vectorText, cipher.Vector.size());
        if (!vector)
            return TwofishStatus::BadVectorText;
        CopyBytes(*vector, cipher.Vector);
    }
    cipher.Mode = mode;
    return TwofishStatus::Ok;
}

} // namespace tamiq
