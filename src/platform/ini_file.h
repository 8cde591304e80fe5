#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamiq {

/// An INI file in Windows-1251. Names match regardless of case. Every line that is not written to,
/// a comment or a damaged one included, is saved byte for byte as it was read.
class TIniFile {
public:
    /// Reads the file. One that is missing is empty, and so is one that is refused: see `Readable`.
    explicit TIniFile(QString path);
    /// One that is only read, and lies in no file.
    static TIniFile FromContent(const QByteArray& content);

    /// False for a file that is there but was not read: one that could not be, a device, a pipe, a folder or
    /// a link that loops in its place, or a file larger than any settings file. It is never saved.
    bool Readable() const { return !unreadable_; }

    QStringList Sections() const;
    bool SectionExists(const QString& section) const { return FindSection(section).has_value(); }
    QStringList Keys(const QString& section) const;
    std::optional<QString> Read(const QString& section, const QString& key) const;

    void Write(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);

    /// Replaces the file in one step, readable by its owner alone; one that cannot be written whole stays as
    /// it was. Refuses to replace a file that could not be read, whose other keys would be lost. `reason`,
    /// when given, receives the system's reason for a failure, in Russian.
    bool Save(QString* reason = nullptr) const;

private:
    TIniFile() = default;

    struct LineRange {
        qsizetype First = 0;
        qsizetype End = 0;
    };

    /// The lines below the section's heading.
    std::optional<LineRange> FindSection(const QString& section) const;
    std::optional<qsizetype> FindKey(const QString& section, const QString& key) const;

    QString path_;
    QByteArrayList lines_;
    bool unreadable_ = false;
};

} // namespace tamiq
