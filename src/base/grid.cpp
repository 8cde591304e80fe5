#include "base/grid.h"

#include <utility>

namespace tamiq {

void Grid::Reset(std::vector<GridColumn> columns, int fixedColumns)
{
    columns_ = std::move(columns);
    fixedColumns_ = fixedColumns;
    ++layout_;
    ClearRows();
}

void Grid::AppendColumn(GridColumn description)
{
    columns_.push_back(std::move(description));
    Changed();
}

void Grid::SetColumn(int column, GridColumn description)
{
    columns_.at(column) = std::move(description);
    Changed();
}

void Grid::SetRowCount(int count)
{
    rows_.resize(count);
    traits_.erase(traits_.lower_bound({count, 0}), traits_.end());
    if (followedRow_ >= count)
        followedRow_.reset();
    Changed();
}

int Grid::AppendRow(GridRow row)
{
    rows_.push_back(std::move(row));
    Changed();
    return RowCount() - 1;
}

void Grid::PrependRow(GridRow row)
{
    rows_.push_front(std::move(row));
    Changed();
}

const QString& Grid::Cell(int row, int column) const
{
    static const QString kEmpty;
    const bool exists = row >= 0 && row < RowCount() && column >= 0 && column < std::ssize(rows_[row]);
    return exists ? rows_[row][column] : kEmpty;
}

QString Grid::PublicText(int row, int column) const
{
    return Traits(row, column).Secret ? "******" : Cell(row, column);
}

void Grid::SetCell(int row, int column, QString text)
{
    GridRow& cells = RowToWrite(row);
    if (column >= std::ssize(cells))
        cells.resize(std::max(column + 1, ColumnCount()));
    cells.at(column) = std::move(text);
    Changed();
}

void Grid::SetRow(int row, GridRow cells)
{
    RowToWrite(row) = std::move(cells);
    Changed();
}

const CellTraits& Grid::Traits(int row, int column) const
{
    static const CellTraits kPlain;
    const auto found = traits_.find({row, column});
    return found == traits_.end() ? kPlain : found->second;
}

void Grid::SetTraits(int row, int column, CellTraits traits)
{
    traits_[{row, column}] = std::move(traits);
    Changed();
}

bool Grid::IsMarkup(int row, int column) const
{
    return Traits(row, column).Markup || (column >= 0 && column < ColumnCount() && columns_[column].Markup);
}

void Grid::Follow(int row)
{
    followedRow_ = row;
    Changed();
}

std::optional<int> Grid::TakeFollowedRow()
{
    return std::exchange(followedRow_, std::nullopt);
}

GridRow& Grid::RowToWrite(int row)
{
    if (row >= RowCount())
        rows_.resize(row + 1);
    return rows_.at(row);
}

void Grid::Changed() const
{
    if (onChange_)
        onChange_();
}

} // namespace tamiq
