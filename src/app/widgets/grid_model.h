#pragma once

#include "base/grid.h"

#include <QAbstractTableModel>
#include <QTimer>

namespace tamiq {

/// Shows a `Grid` to Qt's views. A run may change the grid as often as it likes: the model catches up a few
/// times a second, at a cost that does not depend on the number of changes.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    /// The grid must outlive the model, which becomes its one watcher.
    explicit GridModel(Grid& grid, QObject* parent = nullptr);
    ~GridModel() override;

    Grid& Source() const { return grid_; }
    /// Takes over the pending changes at once.
    void CatchUp();

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void TitlesChanged();
    void CaughtUp();
    /// The user has edited a cell or clicked its check box.
    void CellEdited(int row, int column);

private:
    void CatchUpRows();

    Grid& grid_;
    QTimer pending_;
    QStringList titles_;
    int rows_ = 0;
    int layout_ = -1;
};

} // namespace tamiq
