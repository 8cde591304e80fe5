#include "flash/media/image_output.h"

#include "platform/save_file.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace tamiq {
namespace {

std::error_code KeepAsBackup(const QFileInfo& old)
{
    const QString stem = old.suffix() == "bak" ? old.fileName() : old.completeBaseName();
    std::error_code error;
    // Unlike QFile's, this rename replaces the older backup, and in one step.
    std::filesystem::rename(old.filesystemFilePath(),
                            QFileInfo(old.dir(), stem + ".bak").filesystemFilePath(), error);
    return error;
}

} // namespace

ErrorCode ImageOutput::Create(const QString& path)
{
    file_.close();
    const QFileInfo old(path);
    const std::error_code error = old.isFile() ? KeepAsBackup(old) : std::error_code();
    intact_ = !error;
    systemReason_ = error ? ReasonInRussian(error.value()) : QString();
    file_.setFileName(path);
    return Outcome(intact_ && file_.open(QIODevice::WriteOnly));
}

ErrorCode ImageOutput::Write(ByteView bytes)
{
    return Outcome(intact_ && file_.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)) ==
                                  std::ssize(bytes));
}

ErrorCode ImageOutput::Close()
{
    file_.close();
    return Outcome(file_.error() == QFile::NoError);
}

ErrorCode ImageOutput::Outcome(bool succeeded)
{
    if (intact_ && !succeeded) {
        intact_ = false;
        systemReason_ = WriteFailure(file_);
    }
    return intact_ ? ErrorCode::Ok : ErrorCode::FileSaveFailed;
}

} // namespace tamiq
