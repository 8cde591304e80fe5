#pragma once

#include "base/grid.h"

#include <QStyledItemDelegate>

namespace tamiq {

/// Paints, measures and edits the cells of a `Grid`.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    GridDelegate(const Grid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    /// The room that a cell takes when its column may be `width` wide.
    QSize Measure(int row, int column, const QFont& font, int width) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void ButtonClicked(tamiq::CellButton button);

private:
    void PaintText(QPainter& painter, const QRect& rect, int row, int column) const;

    const Grid& grid_;
};

} // namespace tamiq
