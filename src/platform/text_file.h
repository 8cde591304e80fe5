#pragma once

#include "platform/save_file.h"

#include <QFile>

#include <optional>

namespace tamiq {

/// Writes a text file the way its readers expect it: Windows-1251, lines ended by CR LF.
class TextFile {
public:
    /// Writes in place, replacing a file of that name, so that each line is there as soon as it is flushed.
    bool Create(const QString& path);
    /// Writes beside `path`, and gives the file a name only once `Close` found every line of it written:
    /// `path` or, where anything has that name, the first free one as `SaveNewFile` finds it.
    bool CreateNew(const QString& path);
    bool IsOpen() const { return new_ ? new_->File().isOpen() : file_.isOpen(); }
    /// The file's name: for a new file the one that it asks for until `Close` names it.
    const QString& Path() const { return path_; }
    /// Where the lines are now: a new file's hidden name until it is named.
    QString WrittenPath() const { return new_ ? new_->File().fileName() : file_.fileName(); }

    /// Each "\n" in `line` ends a line too.
    void WriteLine(QString line);
    /// One line whose own line breaks are data, and stay as they are.
    void WriteRecord(QString record);
    /// Both return false when anything written since `Create` was lost: a new file then goes.
    bool Flush();
    bool Close();
    /// Why the file could not be made or was lost, in Russian: "нет места на диске".
    const QString& Failure() const { return failure_; }
    /// The file goes.
    void Discard();

private:
    QFile& File() { return new_ ? new_->File() : file_; }
    /// Remembers the first reason.
    void Lose();

    QString path_;
    QFile file_;
    std::optional<NewFile> new_;
    bool intact_ = true;
    QString failure_;
};

/// Puts the lines in a file whole, as `TextFile::WriteLine` writes them, or leaves an earlier file of that
/// name as it was. No lines make an empty file.
bool SaveTextFile(const QString& path, QString lines);

} // namespace tamiq
