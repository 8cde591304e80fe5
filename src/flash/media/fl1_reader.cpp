#include "flash/media/fl1_reader.h"

#include "base/crc.h"
#include "device/flash_service_block.h"
#include "flash/media/seal.h"

#include <algorithm>
#include <string_view>

namespace tamiq {
namespace {

constexpr std::string_view kSignature = "fl1";
constexpr std::size_t kVersionAt = 3;
constexpr int kPagesVersion = 0;
constexpr int kOneHourVersion = 1;
constexpr int kUnsetVersion = 255; ///< detected, but without a known format

constexpr std::size_t kServiceBlockSize = 96;
constexpr std::size_t kCrcSize = 4;

// Version 0. A record and the trailer have extra bytes after their ciphertext, and then their seal.
constexpr std::size_t kStatedSizeAt = 4;
constexpr std::size_t kRecordsAt = 8;
constexpr std::size_t kExtraSize = 8;
constexpr std::size_t kRecordDataSize = kMaxPageSize;
constexpr std::size_t kRecordSize = kRecordDataSize + kExtraSize + kSealSize;
constexpr std::size_t kTrailerSize = kServiceBlockSize + kExtraSize + kSealSize;
constexpr std::size_t kSmallRecordCount = 512;
constexpr std::size_t kLargeRecordCount = 1289;

// Each record hides a byte of key material in one of two extra bytes; the selector's lowest bit tells which.
constexpr std::size_t kSelectorAt = kRecordDataSize + 5;
constexpr std::size_t kOddKeyByteAt = kRecordDataSize + 3;
constexpr std::size_t kEvenKeyByteAt = kRecordDataSize + 6;
constexpr std::size_t kMaxKeySize = 40;

// Version 1
constexpr std::size_t kOneHourStatedSizeAt = 7;
constexpr std::size_t kPayloadAt = 11;
constexpr std::int64_t kPayloadFrameSize = kPayloadAt + kServiceBlockSize + kCrcSize;

constexpr std::int64_t FileSizeOf(std::size_t recordCount)
{
    return kRecordsAt + recordCount * kRecordSize + kTrailerSize + kCrcSize;
}

ByteReader Record(ByteReader file, std::size_t index)
{
    return file.Slice(kRecordsAt + index * kRecordSize, kRecordSize);
}

/// The bytes just before the CRC.
ByteView Trailer(ByteReader file, std::size_t size)
{
    return file.View(file.Size() - kCrcSize - size, size);
}

/// The first selector names the record that holds the key's length; the key follows in the next records.
Bytes GatherKey(ByteReader file)
{
    const auto keyByte = [&](std::size_t index) {
        const ByteReader record = Record(file, index);
        return record.U8(record.U8(kSelectorAt) & 1 ? kOddKeyByteAt : kEvenKeyByteAt);
    };
    const std::size_t start = Record(file, 0).U8(kSelectorAt);
    const std::size_t size = keyByte(start);
    if (size > kMaxKeySize)
        return {};

    Bytes key;
    for (std::size_t i = 1; i <= size; ++i)
        key.push_back(keyByte(start + i));
    return key;
}

} // namespace

bool IsFl1Header(ByteReader header)
{
    return std::ranges::equal(header.View(0, kSignature.size()), kSignature);
}

ErrorCode DetectFl1File(ByteReader header, FlFileResult& result)
{
    const int version = header.U8(kVersionAt);
    if (header.U32(version == kOneHourVersion ? kOneHourStatedSizeAt : kStatedSizeAt) != result.FileSize)
        return ErrorCode::FlBadSize;

    const bool small = result.FileSize == FileSizeOf(kSmallRecordCount);
    const bool large = result.FileSize == FileSizeOf(kLargeRecordCount);
    if (!small && !large && version != kOneHourVersion && version != kUnsetVersion) {
        result.KnownSizes = {FileSizeOf(kSmallRecordCount), FileSizeOf(kLargeRecordCount)};
        return ErrorCode::FileUnknownFlash;
    }

    result.FileType = ConnectionCode::Fl1;
    result.Fl1Version = version;
    result.FlashType = small ? FlashType::Type3 : FlashType::Type7;
    result.PageCount = small ? GeometryOf(FlashType::Type3).PageCount : large ? kLargeRecordCount : 1;
    return ErrorCode::Ok;
}

ErrorCode CheckFl1Format(const FlFileResult& detected)
{
    if (detected.Fl1Version == kPagesVersion)
        return ErrorCode::Ok;
    if (detected.Fl1Version != kOneHourVersion)
        return ErrorCode::FlBadHeader;
    const std::int64_t payloadSize = detected.FileSize - kPayloadFrameSize;
    return payloadSize >= 0 && payloadSize <= kMaxPageSize ? ErrorCode::Ok : ErrorCode::FlBadSize;
}

Fl1Reader::Fl1Reader(Bytes file, const FlFileResult& detected)
    : PagedImage(std::move(file), {detected.PageCount, detected.PageSize}, kRecordDataSize),
      holdsPages_(detected.Fl1Version == kPagesVersion)
{
    if (!holdsPages_)
        return;
    if (const Bytes key = GatherKey(File()); CBlowFish::IsKey(key))
        cipher_.emplace(key);
}

bool Fl1Reader::CrcMatches() const
{
    const std::size_t crcAt = File().Size() - kCrcSize;
    return Crc32(File().View(0, crcAt)) == File().U32(crcAt);
}

ErrorCode Fl1Reader::DecipherBlock(std::size_t index, Bytes& plain) const
{
    if (!holdsPages_)
        return ErrorCode::FlBadHeader;
    if (!cipher_)
        return ErrorCode::BadKeyLength;

    const ByteReader record = Record(File(), index);
    if (!IsSealed(record.View()))
        return ErrorCode::ImageDamaged;
    plain = cipher_->DecodeBuffer(record.View(0, kRecordDataSize));
    return ErrorCode::Ok;
}

ErrorCode Fl1Reader::ReadServiceBlock(Bytes& block) const
{
    if (!holdsPages_) {
        const ByteView plain = Trailer(File(), kServiceBlockSize);
        block.assign(plain.begin(), plain.end());
        return ErrorCode::Ok;
    }
    if (!cipher_)
        return ErrorCode::BadKeyLength;

    const ByteView trailer = Trailer(File(), kTrailerSize);
    if (!IsSealed(trailer))
        return ErrorCode::ImageDamaged;
    block = cipher_->DecodeBuffer(trailer.first(kServiceBlockSize));
    return ErrorCode::Ok;
}

ErrorCode Fl1Reader::CheckFl1File(FlFileResult& result) const
{
    if (!CrcMatches())
        return ErrorCode::FlDamaged;
    if (const ErrorCode code = ReadServiceBlock(result.ServiceBlock); code != ErrorCode::Ok)
        return code;

    const FlashServiceBlock block(result.ServiceBlock);
    if (!block.TimeCopiesAgree())
        return ErrorCode::CardBadlyWritten;
    if (!block.TimeInRange())
        return ErrorCode::ServiceBlockInvalid;

    result.RecorderModel = block.RecorderModel();
    result.Firmware = block.Firmware();
    result.ChannelCount = block.ChannelCount();
    result.DataType = block.DataType();
    return ErrorCode::Ok;
}

ErrorCode Fl1Reader::ReadPayload(Bytes& payload) const
{
    if (holdsPages_)
        return ErrorCode::FlBadHeader;
    // The payload has no seal of its own, and a failed check may have been ignored.
    if (!CrcMatches())
        return ErrorCode::FlDamaged;

    const ByteView bytes = File().View(kPayloadAt, File().Size() - kPayloadFrameSize);
    payload.assign(bytes.begin(), bytes.end());
    return ErrorCode::Ok;
}

} // namespace tamiq
