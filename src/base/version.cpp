#include "base/version.h"

namespace tamiq {

QString ProgramVersion()
{
    return TAMIQ_VERSION;
}

} // namespace tamiq
