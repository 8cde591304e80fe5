#include "flash/media/fl2_writer.h"

#include "base/md5.h"
#include "flash/media/fl2_format.h"

#include <QRandomGenerator>

namespace tamiq {
namespace {

ConnectionCode OriginOf(ConnectionCode source)
{
    return IsUsbAdapter(source) ? ConnectionCode::ComAdapter : source;
}

} // namespace

Fl2KeyText RandomFl2KeyText()
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    Fl2KeyText text(fl2::kKeyTextSize, '0');
    for (char& digit : text)
        digit = kDigits[QRandomGenerator::global()->generate() % kDigits.size()];
    return text;
}

bool Fl2Writer::Accepts(ConnectionCode source)
{
    return fl2::FileTypeOf(OriginOf(source)) != ConnectionCode::None;
}

ErrorCode Fl2Writer::Create(const QString& path, ConnectionCode source, Fl2KeyText keyText)
{
    if (!Accepts(source))
        return ErrorCode::ConnectionUnsupported;
    if (TwofishMakeKey(key_, fl2::kKeyBits, keyText) != TwofishStatus::Ok)
        return ErrorCode::EncryptKeyRefused;

    keyText_ = std::move(keyText);
    pending_.clear();
    blockCount_ = 0;
    if (const ErrorCode code = output_.Create(path); code != ErrorCode::Ok)
        return code;
    return output_.Write(ByteWriter().U32(static_cast<std::uint32_t>(OriginOf(source))).View());
}

ErrorCode Fl2Writer::WritePage(ByteView page)
{
    pending_.insert(pending_.end(), page.begin(), page.end());
    while (pending_.size() >= fl2::kDataSize) {
        if (const ErrorCode code = WriteBlock(ByteView(pending_).first(fl2::kDataSize));
            code != ErrorCode::Ok)
            return code;
        pending_.erase(pending_.begin(), pending_.begin() + fl2::kDataSize);
    }
    return ErrorCode::Ok;
}

ErrorCode Fl2Writer::WriteBlock(ByteView plain)
{
    std::array<std::uint8_t, fl2::kBlockSize> block;
    const std::span data = std::span(block).first(fl2::kDataSize);
    if (!TwofishEncryptUnits(key_, plain, data))
        return ErrorCode::EncryptedDataWrong;

    const std::string seal = MD5HexOf(data);
    Bytes checkUnit(seal.begin(), seal.end());
    checkUnit.insert(checkUnit.end(), seal.rbegin(), seal.rend());
    if (!TwofishEncryptUnits(key_, checkUnit, std::span(block).subspan(fl2::kDataSize)))
        return ErrorCode::EncryptedCheckUnitWrong;

    CopyBytes(SpareBytes(), block, fl2::kSpareAt);
    ++blockCount_;
    return output_.Write(block);
}

/// The next digits of the key, and noise once the key is spelled out.
Bytes Fl2Writer::SpareBytes() const
{
    if (blockCount_ >= fl2::kKeyBlockCount)
        return ByteWriter().U16(QRandomGenerator::global()->bounded(0xFFFFu)).Take();
    const std::string digits = keyText_.substr(blockCount_ * fl2::kSpareSize, fl2::kSpareSize);
    return {digits.begin(), digits.end()};
}

} // namespace tamiq
