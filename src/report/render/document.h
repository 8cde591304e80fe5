#pragma once

#include <QString>

#include <variant>
#include <vector>

// What a report says, before it is broken into pages. Lengths are in tenths of a millimetre.
namespace tamiq {

enum class TextStyle { Body, Strong, Title, Small, Typewriter };
enum class Align { Left, Center, Right };

/// Plain text. It wraps under its own leading blanks; typewritten text never wraps.
struct Paragraph {
    QString Text;
    TextStyle Style = TextStyle::Body;
    Align Alignment = Align::Left;
};

struct Gap {
    double Height = 20;
};

struct TableColumn {
    QString Title;     ///< markup; a table without titles has no heading
    double Weight = 1; ///< its share of the page's width
    Align Alignment = Align::Right;
    bool Markup = false;
};

struct TableRow {
    std::vector<QString> Cells;
    bool Marked = false;
    bool Total = false;
    int LabelSpan = 1; ///< the first cell covers this many columns, whose own cells are not shown
};

struct Table {
    std::vector<TableColumn> Columns;
    std::vector<TableRow> Rows;
};

struct Signature {
    QString Role;
    QString Name;
};

/// Lines to sign on, side by side.
using Signatures = std::vector<Signature>;

using Block = std::variant<Paragraph, Gap, Table, Signatures>;

/// Starts on a new page.
struct Section {
    std::vector<Block> Blocks;
    /// Sets the section a little smaller when that keeps it on one page.
    bool PrefersOnePage = false;
};

using Document = std::vector<Section>;

} // namespace tamiq
