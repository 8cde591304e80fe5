#include "net/replace_files.h"

#include "platform/system_reason.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include <filesystem>

namespace tamiq {
namespace {

QString NewPath(const Replacement& file)
{
    return file.Path + ".new";
}

QString OldPath(const Replacement& file)
{
    return file.Path + ".old";
}

/// Unlike `QFile::rename` it takes the place of an existing file, and never falls back on copying.
std::error_code Rename(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    return error;
}

std::optional<QString> WriteBeside(const Replacement& file)
{
    // Committing also brings the bytes to the disk, before any name points at them. The buffer is flushed
    // first: a full disk met while committing goes unseen, and an empty file would take the program's place.
    QSaveFile fresh(NewPath(file));
    if (fresh.open(QIODevice::WriteOnly) && fresh.setPermissions(QFile::permissions(file.Path)) &&
        fresh.write(file.Content) == file.Content.size() && fresh.flush() && fresh.commit())
        return std::nullopt;
    return QString("Не удалось записать файл %1 (%2)")
        .arg(fresh.fileName(), ReasonInRussian(fresh.errorString()));
}

/// Returns advice on the files that would not go back.
QString PutBack(const std::vector<const Replacement*>& movedAside)
{
    QString advice;
    for (const Replacement* const file : movedAside) {
        if (Rename(OldPath(*file), file->Path))
            advice += QString("\nПереименуйте %1 обратно в %2").arg(OldPath(*file), file->Path);
    }
    return advice;
}

} // namespace

std::optional<QString> ReplaceFiles(const std::vector<Replacement>& files)
{
    const QScopeGuard tidy([&] {
        for (const Replacement& file : files)
            QFile::remove(NewPath(file));
    });
    for (const Replacement& file : files) {
        if (auto failure = WriteBeside(file))
            return failure;
    }

    std::vector<const Replacement*> movedAside;
    for (const Replacement& file : files) {
        std::error_code error = Rename(file.Path, OldPath(file));
        if (!error) {
            movedAside.push_back(&file);
            error = Rename(NewPath(file), file.Path);
        }
        if (error) {
            return QString("Не удалось заменить файл %1 (%2)")
                       .arg(file.Path, ReasonInRussian(error.value())) +
                   PutBack(movedAside);
        }
    }
    for (const Replacement& file : files)
        QFile::remove(OldPath(file));
    return std::nullopt;
}

} // namespace tamiq
