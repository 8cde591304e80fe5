#include "flash/media/fl2_reader.h"

#include "device/flash_service_block.h"
#include "flash/media/fl2_format.h"
#include "flash/media/seal.h"

#include <string>

namespace tamiq {
namespace {

std::int64_t FileSizeOf(FlashGeometry geometry)
{
    return fl2::kHeaderSize + geometry.PageCount * geometry.PageSize / fl2::kDataSize * fl2::kBlockSize;
}

/// Cards of current values and of telemetry keep no second copy of the time.
bool KeepsTimeCopy(int dataType)
{
    return dataType < 1 || dataType > 3;
}

} // namespace

ErrorCode DetectFl2File(ByteReader header, FlFileResult& result)
{
    const ConnectionCode fileType = fl2::FileTypeOf(static_cast<ConnectionCode>(header.I32(0)));
    if (fileType == ConnectionCode::None)
        return ErrorCode::FlBadHeader;

    for (const FlashType type : {FlashType::Type3, FlashType::Type7}) {
        result.KnownSizes.push_back(FileSizeOf(GeometryOf(type)));
        if (result.FileSize != result.KnownSizes.back())
            continue;
        result.FileType = fileType;
        result.Origin =
            fileType == ConnectionCode::Fl2Card ? MemoryLayoutMode::Card : MemoryLayoutMode::Recorder;
        result.FlashType = type;
        result.PageCount = GeometryOf(type).PageCount;
        result.KnownSizes.clear();
        return ErrorCode::Ok;
    }
    return ErrorCode::FileUnknownFlash;
}

Fl2Reader::Fl2Reader(Bytes file, const FlFileResult& detected)
    : PagedImage(std::move(file), {detected.PageCount, detected.PageSize}, fl2::kDataSize)
{
    std::string keyText;
    for (std::size_t index = 0; index < fl2::kKeyBlockCount; ++index) {
        for (const std::uint8_t digit : Block(index).View(fl2::kSpareAt, fl2::kSpareSize))
            keyText.push_back(static_cast<char>(digit));
    }
    hasKey_ = TwofishMakeKey(key_, fl2::kKeyBits, keyText) == TwofishStatus::Ok;
}

ByteReader Fl2Reader::Block(std::size_t index) const
{
    return File().Slice(fl2::kHeaderSize + index * fl2::kBlockSize, fl2::kBlockSize);
}

ErrorCode Fl2Reader::DecipherBlock(std::size_t index, Bytes& plain) const
{
    if (!hasKey_)
        return ErrorCode::DecryptKeyRefused;

    const ByteView data = Block(index).View(0, fl2::kDataSize);
    std::array<std::uint8_t, kTwofishUnitSize> checkUnit;
    TwofishDecryptUnits(key_, Block(index).View(fl2::kDataSize, checkUnit.size()), checkUnit);
    if (!MatchesSeal(data, ByteView(checkUnit).first(kSealSize)))
        return ErrorCode::ImageDamaged;

    TwofishDecryptUnits(key_, data, plain);
    return ErrorCode::Ok;
}

ErrorCode Fl2Reader::CheckFl2File(FlFileResult& result)
{
    if (const ErrorCode code = ReadPage(LastPage(), result.Data); code != ErrorCode::Ok)
        return code;
    result.ServiceBlock.assign(result.Data.begin(), result.Data.begin() + FlashServiceBlock::kSize);

    const FlashServiceBlock block(result.ServiceBlock);
    if (!block.TimeInRange())
        return ErrorCode::ServiceBlockInvalid;

    // Model 6 counts as 3 here: the header reader restores it from the firmware number.
    const int model = block.RecorderModel();
    result.RecorderModel = model == 4 || model == 5 || model == 7 ? model : 3;
    result.Firmware = block.Firmware();
    result.ChannelCount = block.ChannelCount();
    result.DataType = block.DataType();

    if (result.FileType == ConnectionCode::Fl2Card && KeepsTimeCopy(result.DataType) &&
        !block.TimeCopiesAgree())
        return ErrorCode::CardBadlyWritten;
    return ErrorCode::Ok;
}

} // namespace tamiq
