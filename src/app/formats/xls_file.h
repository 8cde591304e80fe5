#pragma once

#include "app/formats/table_text.h"
#include "base/bytes.h"

namespace tamiq {

/// An Excel 97 workbook. Figures become numbers that show as many decimals as they had. Rows beyond the
/// 65,536 of a sheet go on in further sheets. Nothing for a table of more than 256 columns.
std::optional<Bytes> MakeXlsFile(const TextTable& table);

} // namespace tamiq
