#include "app/widgets/grid_model.h"

namespace tamiq {
namespace {

constexpr std::chrono::milliseconds kCatchUpInterval(100);

QStringList TitlesOf(const Grid& grid)
{
    QStringList titles;
    for (const GridColumn& column : grid.Columns())
        titles << column.Title;
    return titles;
}

} // namespace

GridModel::GridModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &GridModel::CatchUp);
    grid_.Watch([this] {
        if (!pending_.isActive())
            pending_.start(kCatchUpInterval);
    });
    CatchUp();
}

GridModel::~GridModel()
{
    grid_.Watch({});
}

void GridModel::CatchUp()
{
    pending_.stop();
    const QStringList titles = TitlesOf(grid_);
    if (layout_ != grid_.Layout() || titles_ != titles) {
        beginResetModel();
        layout_ = grid_.Layout();
        titles_ = titles;
        rows_ = grid_.RowCount();
        endResetModel();
        emit TitlesChanged();
    } else {
        CatchUpRows();
    }
    emit CaughtUp();
}

// Wherever rows came or went, the view is told that they did so at the end, and that any cell may differ.
void GridModel::CatchUpRows()
{
    const int rows = grid_.RowCount();
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    if (rows_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? titles_.value(section) : QVariant();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return grid_.PublicText(index.row(), index.column());
    case Qt::EditRole: return grid_.Cell(index.row(), index.column());
    case Qt::CheckStateRole:
        if (const auto checked = grid_.Traits(index.row(), index.column()).Checked)
            return *checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    const CellTraits& traits = grid_.Traits(index.row(), index.column());
    return QAbstractTableModel::flags(index)
        .setFlag(Qt::ItemIsEditable, traits.Editable && !traits.Checked.has_value())
        .setFlag(Qt::ItemIsUserCheckable, traits.Checked.has_value());
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::EditRole && flags(index).testFlag(Qt::ItemIsEditable)) {
        grid_.SetCell(row, column, value.toString());
    } else if (role == Qt::CheckStateRole && flags(index).testFlag(Qt::ItemIsUserCheckable)) {
        CellTraits traits = grid_.Traits(row, column);
        traits.Checked = value.toInt() == Qt::Checked;
        grid_.SetTraits(row, column, std::move(traits));
    } else {
        return false;
    }
    emit dataChanged(index, index);
    emit CellEdited(row, column);
    return true;
}

} // namespace tamiq
