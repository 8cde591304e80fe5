#include "platform/system_reason.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

namespace tamiq {
namespace {

// What a file, a folder or a port meets.
constexpr std::pair<int, const char*> kReasons[] = {
    {EPERM, "операция не разрешена"},
    {ENOENT, "нет такого файла или папки"},
    {EIO, "ошибка ввода-вывода"},
    {ENXIO, "нет такого устройства или адреса"},
    {EAGAIN, "ресурс временно недоступен"},
    {ENOMEM, "не хватает памяти"},
    {EACCES, "нет прав доступа"},
    {EBUSY, "устройство занято"},
    {EEXIST, "такой файл уже есть"},
    {EXDEV, "другая файловая система"},
    {ENODEV, "нет такого устройства"},
    {ENOTDIR, "часть пути не папка"},
    {EISDIR, "это папка"},
    {EINVAL, "недопустимый аргумент"},
    {ENFILE, "в системе открыто слишком много файлов"},
    {EMFILE, "открыто слишком много файлов"},
    {ENOTTY, "не терминал и не последовательный порт"},
    {ETXTBSY, "файл занят"},
    {EFBIG, "файл слишком велик"},
    {ENOSPC, "нет места на диске"},
    {EROFS, "файловая система только для чтения"},
    {EMLINK, "слишком много ссылок"},
    {EPIPE, "канал закрыт"},
    {ENAMETOOLONG, "слишком длинное имя"},
    {ELOOP, "ссылки замкнуты в кольцо"},
    {ENOTSUP, "операция не поддерживается"},
    {EDQUOT, "превышена дисковая квота"},
};

} // namespace

QString ReasonInRussian(int error)
{
    const auto known = std::ranges::find(kReasons, error, &std::pair<int, const char*>::first);
    return known != std::end(kReasons) ? QString(known->second) : QString("системная ошибка № %1").arg(error);
}

QString ReasonInRussian(const QString& systemText)
{
    const auto known = std::ranges::find_if(
        kReasons, [&](const auto& reason) { return qt_error_string(reason.first) == systemText; });
    return known != std::end(kReasons) ? QString(known->second) : systemText;
}

} // namespace tamiq
