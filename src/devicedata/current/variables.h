#pragma once

#include "base/bytes.h"
#include "base/grid.h"

#include <vector>

// A transducer's working variables, which a card's records and the transducer's own RAM hold alike.
namespace tamiq {

/// One variable: where it lies in its block, and how its column shows it.
struct Variable {
    enum class Storage { U8, I8, I16, F24, F32, Unknown };

    struct Look {
        enum class Notation { Integer, HexByte, General, Fixed };

        Notation As = Notation::Integer;
        int Decimals = 0;
        double Scale = 1;
    };

    QString Title;
    std::size_t At = 0;
    Storage Stored = Storage::U8;
    Look Shown;
    int Width = 80;
};

using Variables = std::vector<Variable>;

/// "N/A" for what is no number.
QString FixedText(double value, int decimals);

void AppendVariableColumns(Grid& grid, const Variables& variables);
/// A variable that lies beyond `block` shows "N/A", as does one that is no number.
void AppendVariableCells(GridRow& row, const Variables& variables, ByteReader block);

} // namespace tamiq
