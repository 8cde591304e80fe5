#include "platform/text_file.h"

#include "base/code_page.h"
#include "platform/save_file.h"
#include "platform/system_reason.h"

namespace tamiq {
namespace {

QString WithLineEnds(QString line)
{
    return line.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

bool TextFile::Create(const QString& path)
{
    new_.reset();
    file_.close();
    path_ = path;
    failure_.clear();
    file_.setFileName(path);
    intact_ = file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!intact_)
        failure_ = ReasonInRussian(file_.errorString());
    return intact_;
}

bool TextFile::CreateNew(const QString& path)
{
    file_.close();
    path_ = path;
    failure_.clear();
    new_.emplace(path);
    intact_ = new_->Open(&failure_);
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
    if (File().write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)) != std::ssize(bytes))
        Lose();
}

bool TextFile::Flush()
{
    if (IsOpen() && !File().flush())
        Lose();
    return intact_;
}

bool TextFile::Close()
{
    Flush();
    if (!new_) {
        file_.close();
        return intact_;
    }
    const std::optional<QString> name = intact_ ? new_->Keep(&failure_) : std::nullopt;
    new_.reset();
    intact_ = name.has_value();
    path_ = name.value_or(path_);
    return intact_;
}

void TextFile::Lose()
{
    if (intact_)
        failure_ = WriteFailure(File());
    intact_ = false;
}

void TextFile::Discard()
{
    if (new_)
        new_.reset();
    else if (file_.isOpen()) {
        file_.close(); // `remove` keeps a file whose closing failed
        file_.remove();
    }
}

bool SaveTextFile(const QString& path, QString lines)
{
    if (lines.isEmpty())
        return SaveFile(path, {});
    const Bytes bytes = ToCp1251(WithLineEnds(std::move(lines)).append(u"\r\n"));
    return SaveFile(path, {reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)});
}

} // namespace tamiq
