#include "platform/ftdi_libraries.h"

#include <QDir>
#include <QLibrary>

#include <optional>

namespace tamiq {
namespace {

std::optional<FtdiFunctions> bound;

template <typename Function>
bool Bind(QLibrary& library, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(library.resolve(name));
    return function != nullptr;
}

} // namespace

ErrorCode LoadFtdiLibraries(const QString& folder)
{
    bound.reset();
    // By full paths, so that the system searches no other folder.
    QLibrary d2xx(QDir(folder).absoluteFilePath("libftd2xx.so"));
    if (!d2xx.load())
        return ErrorCode::D2xxMissing;
    QLibrary ft4222(QDir(folder).absoluteFilePath("libft4222.so"));
    if (!ft4222.load())
        return ErrorCode::Ft4222LibraryMissing;

    FtdiFunctions f{};
    const bool complete =
        Bind(d2xx, "FT_CreateDeviceInfoList", f.FT_CreateDeviceInfoList) &&
        Bind(d2xx, "FT_GetDeviceInfoList", f.FT_GetDeviceInfoList) && Bind(d2xx, "FT_Open", f.FT_Open) &&
        Bind(d2xx, "FT_Close", f.FT_Close) && Bind(ft4222, "FT4222_SetClock", f.FT4222_SetClock) &&
        Bind(ft4222, "FT4222_SPIMaster_Init", f.FT4222_SPIMaster_Init) &&
        Bind(ft4222, "FT4222_GetMaxTransferSize", f.FT4222_GetMaxTransferSize) &&
        Bind(ft4222, "FT4222_SPIMaster_SetCS", f.FT4222_SPIMaster_SetCS) &&
        Bind(ft4222, "FT4222_SPIMaster_SingleReadWrite", f.FT4222_SPIMaster_SingleReadWrite);
    if (!complete)
        return ErrorCode::Ft4222FunctionMissing;
    bound = f;
    return ErrorCode::Ok;
}

const FtdiFunctions* Ftdi()
{
    return bound ? &*bound : nullptr;
}

} // namespace tamiq
