#include "flash/media/image_output.h"

#include <QDir>
#include <QFileInfo>

namespace tamiq {

ErrorCode ImageOutput::Create(const QString& path)
{
    file_.close();
    if (const QFileInfo old(path); old.isFile())
        QFile::rename(path, old.dir().filePath(old.completeBaseName() + ".bak"));

    intact_ = true;
    systemReason_.clear();
    file_.setFileName(path);
    return Outcome(file_.open(QIODevice::WriteOnly));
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
        systemReason_ = file_.errorString();
    }
    return intact_ ? ErrorCode::Ok : ErrorCode::FileSaveFailed;
}

} // namespace tamiq
