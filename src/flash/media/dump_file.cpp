#include "flash/media/dump_file.h"

#include "flash/media/card_geometry.h"
#include "flash/media/fl_file.h"
#include "platform/system_reason.h"

namespace tamiq {

bool DumpFile::Open(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

QString DumpFile::SystemReason() const
{
    return ReasonInRussian(file_.errorString());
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
    std::vector<std::int64_t> sizes;
    using enum FlashType;
    for (const FlashType type : {Type1, Type2, Type3, Type4, Type5, Type6, Type7}) {
        const FlashGeometry geometry = GeometryOf(type);
        sizes.push_back(std::int64_t{geometry.PageCount} * geometry.PageSize);
        if (request.DumpFile->Size() != sizes.back())
            continue;
        TakeFlashType(request, answer, type);
        return Succeed(answer);
    }
    return FailOnFile(answer, ErrorCode::FileUnknownFlash, 0, request.DumpFile->Path(),
                      ", " + FileSizeText(request.DumpFile->Size(), sizes));
}

} // namespace tamiq
