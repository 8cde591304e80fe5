#include "platform/text_file.h"

#include "base/code_page.h"

namespace tamiq {

bool TextFile::Create(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    intact_ = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return intact_;
}

void TextFile::WriteLine(QString line)
{
    WriteRecord(line.replace(u'\n', QStringLiteral("\r\n")));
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

} // namespace tamiq
