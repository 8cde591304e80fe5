#pragma once

#include <QFile>

namespace tamiq {

/// Writes a text file the way its readers expect it: Windows-1251, lines ended by CR LF.
class TextFile {
public:
    /// Replaces a file of that name.
    bool Create(const QString& path);
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }

    /// Each "\n" in `line` ends a line too.
    void WriteLine(QString line);
    /// One line whose own line breaks are data, and stay as they are.
    void WriteRecord(QString record);
    /// Both return false when anything written since `Create` was lost.
    bool Flush();
    bool Close();

private:
    QFile file_;
    bool intact_ = true;
};

/// Puts the lines in a file whole, as `TextFile::WriteLine` writes them, or leaves an earlier file of that
/// name as it was. No lines make an empty file.
bool SaveTextFile(const QString& path, QString lines);

} // namespace tamiq
