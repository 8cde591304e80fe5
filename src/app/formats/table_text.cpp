#include "app/formats/table_text.h"

#include "base/markup.h"

namespace tamiq {
namespace {

QString Quoted(QString cell)
{
    if (!cell.contains(u'\t') && !cell.contains(u'\n') && !cell.contains(u'\r') && !cell.startsWith(u'"'))
        return cell;
    return u'"' + cell.replace(u'"', "\"\"") + u'"';
}

} // namespace

TextTable ExportedTexts(const Grid& grid)
{
    TextTable table = ExportedTexts(grid, {0, 0, grid.ColumnCount(), grid.RowCount()});
    QStringList titles;
    for (const GridColumn& column : grid.Columns())
        titles << StripMarkup(column.Title);
    if (!titles.join("").isEmpty())
        table.insert(table.begin(), titles);
    return table;
}

TextTable ExportedTexts(const Grid& grid, const QRect& cells)
{
    TextTable table;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        QStringList& texts = table.emplace_back();
        for (int column = cells.left(); column <= cells.right(); ++column) {
            const QString text = grid.PublicText(row, column);
            texts << (grid.IsMarkup(row, column) ? StripMarkup(text, u"\n") : text);
        }
    }
    return table;
}

QString ToTabSeparated(const TextTable& table)
{
    QStringList lines;
    for (QStringList cells : table) {
        std::ranges::transform(cells, cells.begin(), Quoted);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

} // namespace tamiq
