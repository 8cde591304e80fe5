#pragma once

#include <QByteArrayView>
#include <QFile>

#include <optional>

namespace tamiq {

/// Puts `bytes` in the file at `path` whole, or leaves an earlier file of that name as it was. A new file
/// takes the place of the old one only once every byte of it was written. A device or a pipe is written to
/// and never replaced. `reason`, when given, receives the system's reason for a failure, in Russian.
bool SaveFile(const QString& path, QByteArrayView bytes,
              std::optional<QFileDevice::Permissions> permissions = std::nullopt, QString* reason = nullptr);

/// Puts `bytes` whole in a file that was not there before: at `path`, or where anything has that name, at
/// the first free one of "name_2.ext", "name_3.ext" and so on beside it. Nothing that is there is replaced,
/// and programs that save at once under one name each get a name of their own. Returns the path written;
/// none, and no file, when the bytes could not all be written.
std::optional<QString> SaveNewFile(const QString& path, QByteArrayView bytes, QString* reason = nullptr);

/// A new file that is written bit by bit under a hidden name beside `path`, and takes a name of its own, as
/// `SaveNewFile` gives one, only once every byte of it was written: nobody meets it cut short under that
/// name. One that is not kept goes.
class NewFile {
public:
    explicit NewFile(QString path) : path_(std::move(path)) {}
    NewFile(const NewFile&) = delete;
    ~NewFile() { Discard(); }

    /// `reason`, when given, receives the system's reason for a failure, in Russian.
    bool Open(QString* reason = nullptr);
    /// The hidden file, open for writing once `Open` made it.
    QFile& File() { return file_; }
    const QFile& File() const { return file_; }
    /// The path that the file asks for.
    const QString& Path() const { return path_; }
    /// Hands the file to the disk and names it. Returns the path taken; none, and no file, where the bytes
    /// did not all reach the disk or no name was free.
    std::optional<QString> Keep(QString* reason = nullptr);
    void Discard();

private:
    QString path_;
    QFile file_;
};

/// Why the bytes given to `file` did not all reach the disk, in Russian: "нет места на диске".
QString WriteFailure(QFileDevice& file);

/// True when `path` names anything, also what cannot be reached: a link that loops, say. A link that leads
/// to nothing names nothing: whatever is written there is made where it leads.
bool NameIsTaken(const QString& path);

} // namespace tamiq
