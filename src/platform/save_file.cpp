#include "platform/save_file.h"

#include "platform/system_reason.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamiq {
namespace {

bool Failed(const QFileDevice& file, QString* reason)
{
    if (reason)
        *reason = ReasonInRussian(file.errorString());
    return false;
}

bool NotWritten(QFileDevice& file, QString* reason)
{
    if (reason)
        *reason = WriteFailure(file);
    return false;
}

bool FailedWith(int error, QString* reason)
{
    if (reason)
        *reason = ReasonInRussian(error);
    return false;
}

bool WriteInto(const QString& path, QByteArrayView bytes, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(file, reason);
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return NotWritten(file, reason);
    return true;
}

/// The `number`th name for a file at `path`: the first is `path` itself, the second "name_2.ext".
QString NumberedName(const QString& path, int number)
{
    if (number == 1)
        return path;
    const QFileInfo file(path);
    const QString numbered = file.completeBaseName() + '_' + QString::number(number);
    return file.dir().filePath(file.suffix().isEmpty() ? numbered : numbered + '.' + file.suffix());
}

/// Gives the file `written` the name `name` unless anything has that name already. The system's error, or 0.
int TakeName(const QString& written, const QString& name)
{
    const QByteArray from = QFile::encodeName(written);
    const QByteArray to = QFile::encodeName(name);
    // A link is made only under a name that nothing has, in one step, so that no other program can slip in
    // between. A file system without links, such as a memory card's, renames without replacing instead.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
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
        NotWritten(file, reason);
        file.cancelWriting();
        return false;
    }
    return file.commit() || Failed(file, reason);
}

std::optional<QString> SaveNewFile(const QString& path, QByteArrayView bytes, QString* reason)
{
    NewFile file(path);
    if (!file.Open(reason))
        return std::nullopt;
    if (file.File().write(bytes.data(), bytes.size()) != bytes.size()) {
        NotWritten(file.File(), reason);
        return std::nullopt;
    }
    return file.Keep(reason);
}

bool NewFile::Open(QString* reason)
{
    constexpr int kMostTries = 100;
    const QFileInfo target(path_);
    for (int tries = 1; !file_.isOpen(); ++tries) {
        const quint32 random = QRandomGenerator::global()->generate();
        file_.setFileName(
            target.dir().filePath(QString(".%1.%2").arg(target.fileName()).arg(random, 8, 16, QChar('0'))));
        // Another file of that name is left alone, and another name tried.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
            (!file_.exists() || tries == kMostTries)) {
            Failed(file_, reason);
            file_.setFileName({}); // the name may be another's
            return false;
        }
    }
    return true;
}

std::optional<QString> NewFile::Keep(QString* reason)
{
    constexpr int kMostNames = 9999;
    if (!file_.isOpen())
        return std::nullopt;
    const bool written = file_.flush();
    const bool stored = written && fsync(file_.handle()) == 0;
    int error = errno;
    if (!stored) {
        written ? FailedWith(error, reason) : NotWritten(file_, reason);
        Discard();
        return std::nullopt;
    }
    file_.close();
    error = EEXIST;
    for (int number = 1; number <= kMostNames && error == EEXIST; ++number) {
        const QString name = NumberedName(path_, number);
        error = TakeName(file_.fileName(), name);
        if (error == 0) {
            file_.setFileName({});
            return name;
        }
    }
    Discard();
    FailedWith(error, reason);
    return std::nullopt;
}

void NewFile::Discard()
{
    // `remove` keeps a file whose closing failed, as it does where the disk is full.
    file_.close();
    if (!file_.fileName().isEmpty())
        file_.remove();
    file_.setFileName({});
}

QString WriteFailure(QFileDevice& file)
{
    // A write that the disk cut short gives no reason; the next one, of what is left, meets it.
    if (file.isOpen())
        file.flush();
    return ReasonInRussian(file.errorString());
}

bool NameIsTaken(const QString& path)
{
    struct stat status {};
    // Else nothing is there, or a link leads to nothing.
    return stat(QFile::encodeName(path), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace tamiq
