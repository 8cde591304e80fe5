#include "devicedata/current/variables.h"

#include "base/number_format.h"

#include <cmath>
#include <limits>

namespace tamiq {
namespace {

constexpr const char* kNoValue = "N/A";

/// NaN for a variable that the block does not hold.
double ValueOf(const Variable& variable, ByteReader block)
{
    const std::size_t at = variable.At;
    const auto holds = [&](std::size_t size) { return at + size <= block.Size(); };
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

    using enum Variable::Storage;
    switch (variable.Stored) {
    case U8: return holds(1) ? block.U8(at) : kAbsent;
    case I8: return holds(1) ? block.I8(at) : kAbsent;
    case I16: return holds(2) ? block.I16(at) : kAbsent;
    case F24: return holds(3) ? block.F24(at) : kAbsent;
    case F32: return holds(4) ? block.F32(at) : kAbsent;
    case Unknown: break;
    }
    return kAbsent;
}

QString TextOf(double stored, const Variable::Look& look)
{
    const double value = stored * look.Scale;
    if (!std::isfinite(value))
        return kNoValue;

    using enum Variable::Look::Notation;
    switch (look.As) {
    case Integer: return QString::number(static_cast<int>(value));
    case HexByte: return "0x" + FormatHex(static_cast<std::uint32_t>(value), 2);
    case General: return FormatGeneral(value);
    case Fixed: return FormatFixed(value, look.Decimals);
    }
    return kNoValue;
}

} // namespace

QString FixedText(double value, int decimals)
{
    return TextOf(value, {Variable::Look::Notation::Fixed, decimals});
}

void AppendVariableColumns(Grid& grid, const Variables& variables)
{
    for (const Variable& variable : variables)
        grid.AppendColumn({variable.Title, variable.Width});
}

void AppendVariableCells(GridRow& row, const Variables& variables, ByteReader block)
{
    row.reserve(row.size() + variables.size());
    for (const Variable& variable : variables)
        row.push_back(TextOf(ValueOf(variable, block), variable.Shown));
}

} // namespace tamiq
