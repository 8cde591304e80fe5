#include "platform/save_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace tamiq {
namespace {

bool Failed(const QFileDevice& file, QString* reason)
{
    if (reason)
        *reason = file.errorString();
    return false;
}

bool WriteInto(const QString& path, QByteArrayView bytes, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() ||
        !file.flush())
        return Failed(file, reason);
    return true;
}

} // namespace

bool SaveFile(const QString& path, QByteArrayView bytes, std::optional<QFileDevice::Permissions> permissions,
              QString* reason)
{
    if (const QFileInfo target(path); target.exists() && !target.isFile())
        return WriteInto(path, bytes, reason);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(file, reason);
    if (permissions)
        file.setPermissions(*permissions);
    // The bytes that wait in the buffer must reach the file here: an error met while `commit` flushes them
    // goes unseen, and an empty file would take the place of the old one.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        Failed(file, reason);
        file.cancelWriting();
        return false;
    }
    return file.commit() || Failed(file, reason);
}

bool NameIsTaken(const QString& path)
{
    struct stat status {};
    // Else nothing is there, or a link leads to nothing.
    return stat(QFile::encodeName(path), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace tamiq
