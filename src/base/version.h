#pragma once

#include <QString>

namespace tamiq {

/// The version that the caption, the reports and the names of saved images carry.
QString ProgramVersion();

} // namespace tamiq
