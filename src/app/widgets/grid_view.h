#pragma once

#include "app/widgets/grid_delegate.h"
#include "app/widgets/grid_model.h"

#include <QTableView>

namespace tamiq {

/// The table that shows any `Grid`. Columns widen and rows grow to what comes into sight, so the cost of
/// fitting does not depend on the number of rows.
class GridView : public QTableView {
    Q_OBJECT

public:
    GridView(const QString& name, Grid& grid, QWidget* parent = nullptr);

    /// Stands in the table while it has no rows.
    QString EmptyText = "Нет данных";
    /// For a table whose page comes to the front even when its run fails: says where to read why.
    void PointToLog(const QString& logCaption)
    {
        EmptyText = "Нет данных.\nПричина указана на вкладке «" + logCaption + "».";
    }

    Grid& Source() const { return model_->Source(); }
    /// Shows the grid's pending changes at once.
    void CatchUp() { model_->CatchUp(); }
    /// The selected cells as columns and rows; empty when at most one is selected.
    QRect SelectedCells() const;

signals:
    /// The user has edited a cell or clicked its check box.
    void CellEdited(int row, int column);
    void ButtonClicked(tamiq::CellButton button);
    void CopyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool IsList() const;
    void LayOutColumns();
    void FitHeader();
    void Follow();
    void ScheduleFit();
    void FitToSight();
    void FitColumns(int firstRow, int endRow);
    void FitRows(int firstRow, int endRow);

    GridModel* const model_;
    GridDelegate* const delegate_;
    /// The widest content seen so far. A column that the user narrows stays so until a wider one comes.
    std::vector<int> widest_;
    std::optional<int> followedRow_;
    QTimer fitTimer_;
};

} // namespace tamiq
