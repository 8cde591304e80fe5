#pragma once

#include "base/grid.h"
#include "base/number_format.h"
#include "device/record_stamp.h"
#include "run/run_options.h"

namespace tamiq {

/// What a record of the constants or the gas-change archive says.
struct ChangeText {
    QString Subject;
    QString Description; ///< markup
};

/// The five cells that the tables of those two archives have in common.
template <typename Record>
GridRow ChangeRow(int number, const Record& record, ChangeText text, const Precision& digits)
{
    return {QString::number(number), std::move(text.Subject), FormatStamp(record.Stamp),
            FormatFixed(TimeToHours(record.Tnar), digits.TimeRuntimeDotDigits), std::move(text.Description)};
}

/// "0,680 кг/м³" in markup.
inline QString FormatDensity(float density, const Precision& digits)
{
    return FormatFixed(density, digits.DensityDotDigits) + " кг/м<sup>3</sup>";
}

/// "1,20%"
inline QString FormatPercent(float percent, const Precision& digits)
{
    return FormatFixed(percent, digits.GasPercentDotDigits) + '%';
}

} // namespace tamiq
