#pragma once

#include "base/bytes.h"
#include "base/error_code.h"

#include <QFile>

namespace tamiq {

/// The file that an image is saved to. Pages written to it as they are make a raw image.
/// Every failure is `FileSaveFailed`; what was written before it stays on disk.
class ImageOutput {
public:
    /// A file of that name first takes the place of its backup, ".bak"; if it cannot, it stays untouched.
    ErrorCode Create(const QString& path);
    ErrorCode Write(ByteView bytes);
    /// Fails when anything written since `Create` was lost.
    ErrorCode Close();

    QString SystemReason() const { return systemReason_; }

private:
    ErrorCode Outcome(bool succeeded);

    QFile file_;
    bool intact_ = false;
    QString systemReason_;
};

} // namespace tamiq
