#pragma once

#include "base/grid.h"
#include "device/common_block.h"

// What the three device-data grids have in common.
namespace tamiq {

constexpr int kValueColumn = 1;

/// Makes `grid` a list of titles, which are markup, and values, which are not.
void ShowNamedValues(Grid& grid, std::vector<GridRow> rows, bool withValues);

QString YesNo(bool yes);
/// "01.02.2024 13:05:09", valid or not.
QString FormatClock(const CivilTime& clock);
/// "1234:5:7"
QString FormatOperatingTime(RunTime time);
QString FormatClockCorrection(std::uint8_t correction);
QString FormatHourlyLosses(std::uint32_t hundredths);

} // namespace tamiq
