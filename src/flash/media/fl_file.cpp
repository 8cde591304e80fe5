#include "flash/media/fl_file.h"

#include "flash/media/fl1_reader.h"
#include "flash/media/fl2_reader.h"
#include "flash/media/options_file.h"

#include <cerrno>
#include <new>

namespace tamiq {
namespace {

using enum ErrorCode;

/// Enough to tell the formats and their versions apart.
constexpr std::int64_t kHeaderSize = 11;

void Forget(FlFileContext& context)
{
    context.FileType = ConnectionCode::None;
    context.Fl1.reset();
    context.Fl2.reset();
}

/// Ends an operation; a failure closes the file.
ErrorCode Finish(FlFileContext& context, FlFileResult& result, ErrorCode code)
{
    if (code != Ok)
        _fl_CloseFile(context, result);
    return result.ErrorCode = code;
}

ErrorCode ReadFromStart(QFile& file, std::int64_t count, Bytes& bytes, FlFileResult& result)
{
    if (!file.seek(0))
        return FileSeekFailed;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), count);
    result.SystemError = read < 0 ? errno : 0;
    return read == count ? Ok : FileShortRead;
}

ErrorCode Detect(FlFileContext& context, FlFileResult& result)
{
    if (!context.File.isOpen() && _fl_OpenFile(context, result) != Ok)
        return result.ErrorCode;
    Forget(context);
    result = {.FileSize = context.File.size()};

    Bytes header;
    ErrorCode code = ReadFromStart(context.File, kHeaderSize, header, result);
    if (code == Ok)
        code = IsFl1Header(header) ? DetectFl1File(header, result) : DetectFl2File(header, result);
    result.PageSize = GeometryOf(result.FlashType).PageSize;
    result.ChannelCount = ChannelCountOf(result.FlashType);
    context.FileType = result.FileType;
    return code;
}

template <typename Image>
ErrorCode LoadAs(std::shared_ptr<Image>& image, QFile& file, FlFileResult& result)
{
    Bytes content;
    const ErrorCode code = ReadFromStart(file, result.FileSize, content, result);
    if (code == Ok)
        image = std::make_shared<Image>(std::move(content), result);
    return code;
}

/// Brings the whole image into memory, unless it is there.
ErrorCode Load(FlFileContext& context, FlFileResult& result)
{
    if (context.Fl1 || context.Fl2)
        return Ok;
    if (context.FileType == ConnectionCode::None) {
        if (const ErrorCode code = Detect(context, result); code != Ok)
            return code;
    }
    if (context.FileType != ConnectionCode::Fl1)
        return LoadAs(context.Fl2, context.File, result);
    const ErrorCode code = CheckFl1Format(result);
    return code == Ok ? LoadAs(context.Fl1, context.File, result) : code;
}

/// `image` is the context's holder for the format that the caller expects.
template <typename Image>
ErrorCode ReadPage(const std::shared_ptr<Image>& image, FlFileContext& context, FlFileResult& result,
                   int page)
{
    ErrorCode code = Load(context, result);
    if (code == Ok)
        code = image ? image->ReadPage(page, result.Data) : FlBadHeader;
    if (code == FlPageOutOfRange || code == ImageDamaged)
        return result.ErrorCode = code;
    return Finish(context, result, code);
}

} // namespace

QString FileSizeText(std::int64_t size, const std::vector<std::int64_t>& expected)
{
    QStringList sizes;
    for (const std::int64_t each : expected)
        sizes << QString::number(each);
    return QString("размер файла %1 байт, ожидался %2").arg(size).arg(sizes.join(" или "));
}

ErrorCode _fl_OpenFile(FlFileContext& context, FlFileResult& result)
{
    if (context.FileName.isEmpty())
        return result.ErrorCode = FlNoName;

    _fl_CloseFile(context, result);
    result.SystemError = 0;
    context.File.setFileName(context.FileName);
    return result.ErrorCode =
               context.File.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? Ok : FlOpenFailed;
}

ErrorCode _fl_CloseFile(FlFileContext& context, FlFileResult& result)
{
    Forget(context);
    context.File.close();
    return result.ErrorCode = Ok;
}

ErrorCode _fl_DetectFlFileType(FlFileContext& context, FlFileResult& result)
{
    return Finish(context, result, Detect(context, result));
}

ErrorCode _fl_CheckCorrectFile(FlFileContext& context, FlFileResult& result)
{
    ErrorCode code = Load(context, result);
    if (code == Ok)
        code = context.Fl1 ? context.Fl1->CheckFl1File(result) : context.Fl2->CheckFl2File(result);
    return Finish(context, result, code);
}

ErrorCode _fl1_ReadWholeFlashPage(FlFileContext& context, FlFileResult& result, int page)
{
    return ReadPage(context.Fl1, context, result, page);
}

ErrorCode _fl2_ReadWholeFlashPage(FlFileContext& context, FlFileResult& result, int page)
{
    return ReadPage(context.Fl2, context, result, page);
}

ErrorCode _fl1_ReadAllSignificantDataForm0x01Fl1File(FlFileContext& context, FlFileResult& result)
{
    ErrorCode code = Load(context, result);
    if (code == Ok)
        code = context.Fl1 ? context.Fl1->ReadPayload(result.Data) : FlBadHeader;
    return Finish(context, result, code);
}

ErrorCode _fl_DecodeFTPConnOptFile(FlFileContext& context, FlFileResult& result)
{
    if (_fl_OpenFile(context, result) != Ok)
        return result.ErrorCode;
    result.FileSize = context.File.size();

    Bytes file;
    const ErrorCode code = result.FileSize > kMaxOptionsFileSize
                               ? FlBadSize
                               : ReadFromStart(context.File, result.FileSize, file, result);
    _fl_CloseFile(context, result);
    return result.ErrorCode = code == Ok ? DecodeOptionsFile(file, result.Data) : code;
}

} // namespace tamiq
