#pragma once

#include "base/bytes.h"
#include "base/error_code.h"
#include "device/connection_code.h"
#include "device/flash_geometry.h"

#include <QFile>

#include <memory>

// The operations on FL1 and FL2 images and on the FTP options file. An image is opened, detected, checked,
// read page by page and closed; each step takes the earlier ones itself when they are missing.
// Every operation returns its code and leaves it in the result. A failure closes the file, unless it concerns
// one page alone (`FlPageOutOfRange`, or `ImageDamaged` from a page reader).
namespace tamiq {

class Fl1Reader;
class Fl2Reader;

/// The file being read. The caller sets its name; the rest belongs to the operations.
struct FlFileContext {
    QString FileName;

    QFile File;
    ConnectionCode FileType = ConnectionCode::None;
    // The whole file, read once: the one that fits its format.
    std::shared_ptr<Fl1Reader> Fl1;
    std::shared_ptr<Fl2Reader> Fl2;
};

struct FlFileResult {
    tamiq::ErrorCode ErrorCode = tamiq::ErrorCode::Ok;
    int SystemError = 0; ///< the system's number of a failed read; shown as the sub-code

    // From the detection
    std::int64_t FileSize = 0;
    ConnectionCode FileType = ConnectionCode::None; ///< `Fl2Recorder`, `Fl2Card` or `Fl1`
    MemoryLayoutMode Origin = MemoryLayoutMode::Recorder;
    int Fl1Version = 0;
    tamiq::FlashType FlashType = tamiq::FlashType::None;
    int PageCount = 0;
    int PageSize = 0;
    int ChannelCount = 0; ///< by the geometry at first; the check takes it from the service block
    /// The sizes of the format that the header names, when the file has none of them.
    std::vector<std::int64_t> KnownSizes;

    // From the check
    int RecorderModel = 0;
    int Firmware = 0;
    int DataType = 0;
    Bytes ServiceBlock; ///< 80 bytes of an FL2 image, 96 of an FL1 image

    /// A page (all zeros when it is damaged), the payload of a version-1 FL1 file, or the options text.
    Bytes Data;
};

/// What `sRequest::ImageFile` holds. Destroying it closes the file.
struct FlFile {
    FlFileContext Context;
    FlFileResult Result;
};

/// "размер файла 1000 байт, ожидался 544900 или 8718340"
QString FileSizeText(std::int64_t size, const std::vector<std::int64_t>& expected);

ErrorCode _fl_OpenFile(FlFileContext& context, FlFileResult& result);
ErrorCode _fl_CloseFile(FlFileContext& context, FlFileResult& result);
ErrorCode _fl_DetectFlFileType(FlFileContext& context, FlFileResult& result);
ErrorCode _fl_CheckCorrectFile(FlFileContext& context, FlFileResult& result);

// These two also serve an image whose check has failed, for users who choose to ignore that.
ErrorCode _fl1_ReadWholeFlashPage(FlFileContext& context, FlFileResult& result, int page);
ErrorCode _fl2_ReadWholeFlashPage(FlFileContext& context, FlFileResult& result, int page);

ErrorCode _fl1_ReadAllSignificantDataForm0x01Fl1File(FlFileContext& context, FlFileResult& result);

/// Leaves the text, without its terminating zero, in `Data`, and the file closed.
/// The text holds a password: never log it.
ErrorCode _fl_DecodeFTPConnOptFile(FlFileContext& context, FlFileResult& result);

} // namespace tamiq
