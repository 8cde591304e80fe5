#include "devicedata/block_texts.h"

#include "base/number_format.h"

namespace tamiq {

void ShowNamedValues(Grid& grid, std::vector<GridRow> rows, bool withValues)
{
    constexpr int kColumnWidth = 200;
    grid.Reset({{.Width = kColumnWidth, .Markup = true}, {.Width = kColumnWidth}}, 1);
    for (GridRow& row : rows) {
        row.resize(withValues ? 2 : 1);
        grid.AppendRow(std::move(row));
    }
}

QString YesNo(bool yes)
{
    return yes ? "Да" : "Нет";
}

QString FormatClock(const CivilTime& clock)
{
    return FormatDate2000(clock.Year - kBaseYear, clock.Month, clock.Day) + ' ' +
           FormatTimeHMS(clock.Hour, clock.Minute, clock.Second);
}

QString FormatOperatingTime(RunTime time)
{
    return QString("%1:%2:%3").arg(time.Hours).arg(time.Minutes).arg(time.Seconds);
}

QString FormatClockCorrection(std::uint8_t correction)
{
    constexpr int kSign = 0x80;
    return (correction & kSign ? "-" : "") + QString::number(correction & ~kSign);
}

QString FormatHourlyLosses(std::uint32_t hundredths)
{
    constexpr int kAllDigits = 10;
    return FormatFixed(hundredths / 100.0, 2, kAllDigits);
}

} // namespace tamiq
