#include "platform/text_file.h"

#include "base/code_page.h"
#include "platform/save_file.h"

namespace tamiq {
namespace {

QString WithLineEnds(QString line)
{
    return line.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

bool TextFile::Create(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    intact_ = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return intact_;
}

void TextFile::WriteLine(QString line)
{
    WriteRecord(WithLineEnds(std::move(line)));
}

void TextFile::WriteRecord(QString record)
{
    if (!IsOpen())
        return;
    const Bytes bytes = ToCp1251(record.append(u"\r\n"));
    if (file_.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)) != std::ssize(bytes))
        intact_ = false;
}

bool TextFile::Flush()
{
    if (IsOpen() && !file_.flush())
        intact_ = false;
    return intact_;
}

bool TextFile::Close()
{
    Flush();
    file_.close();
    return intact_;
}

bool SaveTextFile(const QString& path, QString lines)
{
    if (lines.isEmpty())
        return SaveFile(path, {});
    const Bytes bytes = ToCp1251(WithLineEnds(std::move(lines)).append(u"\r\n"));
    return SaveFile(path, {reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)});
}

} // namespace tamiq
