#include "flash/media/dump_file.h"

#include "flash/media/card_geometry.h"

namespace tamiq {

bool DumpFile::Open(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

ErrorCode DumpFile::ReadPage(int page, int pageSize, Bytes& bytes)
{
    bytes.clear();
    if (page < 0 || !file_.isOpen() || !file_.seek(qint64{page} * pageSize))
        return ErrorCode::FileSeekFailed;

    const QByteArray read = file_.read(pageSize);
    bytes.assign(read.begin(), read.end());
    return read.size() == pageSize ? ErrorCode::Ok : ErrorCode::FileShortRead;
}

bool IdentifyBinFile(sRequest& request, sAnswer& answer)
{
    if (!request.DumpFile)
        return Fail(answer, ErrorCode::FileSeekFailed);

    answer.ChannelCount = 0;
    using enum FlashType;
    for (const FlashType type : {Type1, Type2, Type3, Type4, Type5, Type6, Type7}) {
        const FlashGeometry geometry = GeometryOf(type);
        if (request.DumpFile->Size() != std::int64_t{geometry.PageCount} * geometry.PageSize)
            continue;
        TakeFlashType(request, answer, type);
        return Succeed(answer);
    }
    return Fail(answer, ErrorCode::FileUnknownFlash);
}

} // namespace tamiq
