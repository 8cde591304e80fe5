#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <sys/mount.h>
#include <unistd.h>

namespace tamiq::test {

/// A small file system of its own, full to the last byte or to the room left. Mounting one takes root:
/// elsewhere it is not mounted, and the test skips.
///
///     const FullDisk disk({{"a.ini", "[Old]\r\n"}});
///     if (!disk.IsMounted())
///         GTEST_SKIP() << FullDisk::kNotMounted;
class FullDisk {
public:
    static constexpr const char* kNotMounted = "mounting a small file system takes root";

    /// One that takes no writes at all, whatever room it has: a card with its switch at "lock", say.
    struct ReadOnly {};
    explicit FullDisk(ReadOnly) : FullDisk({}, kSize)
    {
        const QByteArray path = QFile::encodeName(folder_.path());
        if (mounted_ && mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            umount2(path.constData(), MNT_DETACH);
            mounted_ = false;
        }
    }

    /// The files are written before the rest is filled up, all but `room` bytes of it.
    explicit FullDisk(std::initializer_list<std::pair<QString, QByteArray>> files = {}, qint64 room = 0)
    {
        mounted_ = geteuid() == 0 &&
                   mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_)
            return;
        for (const auto& [name, content] : files)
            Write(name, content);
        QFile filler(Path(kFiller));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        QFile::resize(Path(kFiller), std::max<qint64>(0, QFileInfo(Path(kFiller)).size() - room));
    }

    FullDisk(const FullDisk&) = delete;

    ~FullDisk()
    {
        if (mounted_)
            umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }

    bool IsMounted() const { return mounted_; }
    QString Path(const QString& name = {}) const { return folder_.filePath(name); }

    QByteArray Content(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// Every name but the filler's.
    QStringList Files() const
    {
        QStringList names =
            QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeOne(kFiller);
        return names;
    }

private:
    static constexpr const char* kFiller = "filler";
    static constexpr qint64 kSize = 64 * 1024;

    void Write(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
};

} // namespace tamiq::test
