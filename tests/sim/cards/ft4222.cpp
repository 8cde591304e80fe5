#include "sim/cards/ft4222.h"

#include <QFile>
#include <QLibrary>

#include <stdexcept>

namespace tamiq::sim {

Ft4222::Ft4222(SpiChip& chip, const QString& folder)
    : Chip(chip), socket_(reinterpret_cast<Ft4222**>(QLibrary::resolve(TAMIQ_STAND_IN, "pluggedFt4222")))
{
    if (!socket_)
        throw std::runtime_error("the stand-in library does not load");
    // Links, not copies: the system then loads the library once, with one `pluggedFt4222`.
    for (const char* const name : {"/libftd2xx.so", "/libft4222.so"})
        QFile::link(TAMIQ_STAND_IN, folder + name);
    *socket_ = this;
}

} // namespace tamiq::sim
