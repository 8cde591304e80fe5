#include "paths.h"

namespace tamiq::test {

QString TestsDir()
{
    return TAMIQ_TESTS_DIR;
}

QString BuildDir()
{
    return TAMIQ_BUILD_DIR;
}

} // namespace tamiq::test
