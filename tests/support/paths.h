#pragma once

#include <QString>

namespace tamiq::test {

/// The folder tests/ of the source tree, for the scripts of the third-party peers and the images of data/.
QString TestsDir();

/// The folder that holds the built program.
QString BuildDir();

} // namespace tamiq::test
