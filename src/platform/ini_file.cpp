#include "platform/ini_file.h"

#include "base/code_page.h"
#include "platform/save_file.h"

#include <QFile>
#include <QFileInfo>

namespace tamiq {
namespace {

QString Decode(QByteArrayView bytes)
{
    return FromCp1251({reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())})
        .trimmed();
}

QByteArray EncodeLine(QString text)
{
    const Bytes bytes = ToCp1251(text.replace(u'\r', u' ').replace(u'\n', u' '));
    return {reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)};
}

QByteArrayList LinesOf(QByteArray content)
{
    QByteArrayList lines = content.replace("\r\n", "\n").split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool SameName(const std::optional<QString>& found, const QString& name)
{
    return found && found->compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<QString> HeadingOf(const QByteArray& line)
{
    // An editor may have put its byte order mark before the first heading.
    const QByteArray text = line.mid(line.startsWith("\xEF\xBB\xBF") ? 3 : 0).trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    return Decode(text.left(text.indexOf(']') < 0 ? text.size() : text.indexOf(']')).mid(1));
}

std::optional<QString> KeyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || line.trimmed().startsWith(';'))
        return std::nullopt;
    return Decode(line.left(equals));
}

} // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path))
{
    // A device would be read until memory runs out, and a pipe would keep the program waiting to open it.
    constexpr qint64 kLargestFile = qint64{16} << 20;

    const QFileInfo info(path_);
    QFile file(path_);
    unreadable_ = NameIsTaken(path_);
    if (!info.isFile() || info.size() > kLargestFile || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.read(kLargestFile + 1);
    if (file.error() != QFile::NoError || content.size() > kLargestFile)
        return;
    lines_ = LinesOf(content);
    unreadable_ = false;
}

TIniFile TIniFile::FromContent(const QByteArray& content)
{
    TIniFile file;
    file.lines_ = LinesOf(content);
    return file;
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const QByteArray& line : lines_) {
        if (const auto heading = HeadingOf(line))
            names << *heading;
    }
    return names;
}

QStringList TIniFile::Keys(const QString& section) const
{
    QStringList names;
    const LineRange range = FindSection(section).value_or(LineRange{});
    for (qsizetype line = range.First; line < range.End; ++line) {
        if (const auto key = KeyOf(lines_[line]))
            names << *key;
    }
    return names;
}

std::optional<QString> TIniFile::Read(const QString& section, const QString& key) const
{
    const auto found = FindKey(section, key);
    if (!found)
        return std::nullopt;
    const QByteArray& line = lines_[*found];
    return Decode(line.mid(line.indexOf('=') + 1));
}

void TIniFile::Write(const QString& section, const QString& key, const QString& value)
{
    const QByteArray line = EncodeLine(key + '=' + value);
    if (const auto found = FindKey(section, key)) {
        lines_[*found] = line;
    } else if (auto range = FindSection(section)) {
        while (range->End > range->First && lines_[range->End - 1].trimmed().isEmpty())
            --range->End;
        lines_.insert(range->End, line);
    } else {
        lines_ << EncodeLine('[' + section + ']') << line;
    }
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    while (const auto found = FindKey(section, key))
        lines_.removeAt(*found);
}

bool TIniFile::Save(QString* reason) const
{
    return !unreadable_ &&
           SaveFile(path_, lines_.join("\r\n") + "\r\n", QFile::ReadOwner | QFile::WriteOwner, reason);
}

std::optional<TIniFile::LineRange> TIniFile::FindSection(const QString& section) const
{
    for (qsizetype heading = 0; heading < lines_.size(); ++heading) {
        if (!SameName(HeadingOf(lines_[heading]), section))
            continue;
        LineRange range{heading + 1, heading + 1};
        while (range.End < lines_.size() && !HeadingOf(lines_[range.End]))
            ++range.End;
        return range;
    }
    return std::nullopt;
}

std::optional<qsizetype> TIniFile::FindKey(const QString& section, const QString& key) const
{
    const LineRange range = FindSection(section).value_or(LineRange{});
    for (qsizetype line = range.First; line < range.End; ++line) {
        if (SameName(KeyOf(lines_[line]), key))
            return line;
    }
    return std::nullopt;
}

} // namespace tamiq
