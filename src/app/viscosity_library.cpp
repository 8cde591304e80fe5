#include "app/viscosity_library.h"

#include "base/crc.h"
#include "base/number_format.h"
#include "morkan/released_digests.h"

#include <QFile>
#include <QLibrary>

namespace tamiq {
namespace {

/// Runs the library's code, so only after its check.
QString VersionOf(const QString& path)
{
    QLibrary library(path);
    const auto version = reinterpret_cast<const char* (*)()>(library.resolve("MorkanVersion"));
    QString text = version ? version() : "";
    library.unload();
    return text;
}

} // namespace

std::optional<ViscosityLibrary> ViscosityLibraryCheck(const Environment& environment)
{
    const auto refuse = [&](MessageIcon icon, const QString& caption, const QString& text) {
        environment.Dialogs.ShowMessage(icon, caption, text);
        return std::nullopt;
    };

    QFile file(environment.BesideProgram(kViscosityLibraryName));
    if (!file.exists())
        return refuse(MessageIcon::Error, "Нет нужной библиотеки!", "Не найден файл Morkan.dll");
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        return refuse(MessageIcon::None, "File Error",
                      "Не удалось прочитать файл Morkan.dll для подсчета контрольной суммы!");

    const Bytes bytes(content.begin(), content.end());
    const ObscuredDigests digests = ObscuredDigestsOf(bytes);
    if (digests.Md5 != kReleasedDigests.Md5)
        return refuse(MessageIcon::Warning, "MD5 Error", "Не совпадает контрольная сумма MD5 Morkan.dll");
    if (digests.Crc != kReleasedDigests.Crc)
        return refuse(MessageIcon::Warning, "CRC32 Error", "Не совпадает контрольная сумма CRC32 Morkan.dll");
    return ViscosityLibrary{QString::fromStdString(MD5HexOf(bytes)), FormatHex(Crc32(bytes), 8),
                            VersionOf(file.fileName())};
}

} // namespace tamiq
