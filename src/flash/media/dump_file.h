#pragma once

#include "base/bytes.h"
#include "base/error_code.h"

#include <QFile>

namespace tamiq {

struct sAnswer;
struct sRequest;

/// A raw copy of a flash memory: its pages back to back and nothing else. Destroying it closes the file.
class DumpFile {
public:
    bool Open(const QString& path);
    QString Path() const { return file_.fileName(); }
    /// Why `Open` failed, in Russian.
    QString SystemReason() const;
    std::int64_t Size() const { return file_.size(); }

    /// Leaves in `bytes` what could be read, which is less than a page with `FileShortRead`.
    ErrorCode ReadPage(int page, int pageSize, Bytes& bytes);

private:
    QFile file_;
};

/// Finds the flash type, the geometry and the channel count of `request.DumpFile` from its size.
bool IdentifyBinFile(sRequest& request, sAnswer& answer);

} // namespace tamiq
