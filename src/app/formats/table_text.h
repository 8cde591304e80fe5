#pragma once

#include "base/grid.h"

#include <QRect>

namespace tamiq {

using TextTable = std::vector<QStringList>;

/// The titles, if there are any, and every row, as they may leave the program: no markup and no secrets.
TextTable ExportedTexts(const Grid& grid);
/// The same for some cells alone; x counts columns and y rows.
TextTable ExportedTexts(const Grid& grid, const QRect& cells);

/// Lines of tab-separated cells. A cell that a spreadsheet would take apart is quoted.
QString ToTabSeparated(const TextTable& table);

} // namespace tamiq
