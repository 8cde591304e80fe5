#include "flash/media/options_file.h"

#include "flash/media/blowfish.h"
#include "flash/media/seal.h"

#include <algorithm>

namespace tamiq {
namespace {

// The file is a run of groups, each with key material and then one byte of ciphertext, and a seal.
constexpr std::size_t kMaterialPerGroup = 4;
constexpr std::size_t kGroupSize = kMaterialPerGroup + 1;

constexpr std::size_t kKeyPlaceAt = 2;
/// The key's place moves down until this much material lies from it on.
constexpr std::size_t kKeyRoom = 31;
constexpr std::size_t kMinFileSize =
    (kKeyRoom + kMaterialPerGroup - 1) / kMaterialPerGroup * kGroupSize + kSealSize;

/// The key's length follows its place, and the key follows that. Empty when it would leave the material.
ByteView FindKey(ByteView material)
{
    const std::size_t place = std::min<std::size_t>(material[kKeyPlaceAt], material.size() - kKeyRoom);
    const std::size_t size = material[place + 1];
    const ByteView rest = material.subspan(place + 2);
    return size <= rest.size() ? rest.first(size) : ByteView();
}

} // namespace

ErrorCode DecodeOptionsFile(ByteView file, Bytes& text)
{
    if (file.size() < kMinFileSize)
        return ErrorCode::FlBadSize;
    if (!IsSealed(file))
        return ErrorCode::ImageDamaged;

    ByteWriter material;
    ByteWriter ciphertext;
    for (std::size_t at = 0; at + kGroupSize <= file.size() - kSealSize; at += kGroupSize) {
        material.Append(file.subspan(at, kMaterialPerGroup));
        ciphertext.U8(file[at + kMaterialPerGroup]);
    }

    const ByteView key = FindKey(material.View());
    if (!CBlowFish::IsKey(key))
        return ErrorCode::BadKeyLength;

    const Bytes plain = CBlowFish(key).DecodeBuffer(ciphertext.View());
    const auto end = std::ranges::find(plain, 0);
    if (end == plain.end())
        return ErrorCode::FlBadSize;
    text.assign(plain.begin(), end);
    return ErrorCode::Ok;
}

} // namespace tamiq
