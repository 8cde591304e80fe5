#include "app/widgets/grid_view.h"

#include "app/widgets/markup_painter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace tamiq {
namespace {

constexpr int kRowHeight = 22;
constexpr int kNarrowestColumn = 24;
constexpr int kWidestColumn = 480;
constexpr int kNarrowestText = 136; ///< a list scrolls sideways rather than wrap its texts to less
constexpr int kNarrowestValue = 110;
constexpr int kNarrowestTitle = 60; ///< no title is wrapped to less
constexpr int kTitleWrapWidth = 130;
constexpr int kListColumns = 4;
constexpr QMargins kTitlePadding(5, 3, 5, 3);

class MarkupHeader : public QHeaderView {
public:
    explicit MarkupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::Text));
        DrawMarkup(*painter, rect.marginsRemoved(kTitlePadding), Qt::AlignHCenter,
                   model()->headerData(section, Qt::Horizontal).toString());
    }
};

QSize TitleSize(const QString& title, const QFont& font, int columnWidth)
{
    return MeasureMarkup(title, font, columnWidth - kTitlePadding.left() - kTitlePadding.right())
        .grownBy(kTitlePadding);
}

} // namespace

GridView::GridView(const QString& name, Grid& grid, QWidget* parent)
    : QTableView(parent), model_(new GridModel(grid, this)), delegate_(new GridDelegate(grid, this))
{
    setObjectName(name);
    setHorizontalHeader(new MarkupHeader(this));
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(NoFrame);
    setAlternatingRowColors(true);
    setSelectionMode(ContiguousSelection);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    setTabKeyNavigation(false);
    horizontalHeader()->setMinimumSectionSize(kNarrowestColumn);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    connect(model_, &GridModel::TitlesChanged, this, [this] { widest_.clear(); });
    connect(model_, &GridModel::CaughtUp, this, &GridView::Follow);
    connect(model_, &GridModel::CellEdited, this, &GridView::CellEdited);
    // Queued, because what a button starts may rebuild the grid that holds it.
    connect(delegate_, &GridDelegate::ButtonClicked, this, &GridView::ButtonClicked, Qt::QueuedConnection);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::ScheduleFit);
    fitTimer_.setSingleShot(true);
    connect(&fitTimer_, &QTimer::timeout, this, &GridView::FitToSight);
}

QRect GridView::SelectedCells() const
{
    QRect cells;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        cells |= QRect(range.left(), range.top(), range.width(), range.height());
    return cells.size() == QSize(1, 1) ? QRect() : cells;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        emit CopyRequested();
    else
        QTableView::keyPressEvent(event);
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model_->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, EmptyText);
    }
}

void GridView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    CatchUp();
}

// A table on a hidden page costs nothing: it is fitted when it shows.
void GridView::ScheduleFit()
{
    if (isVisible())
        fitTimer_.start();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ScheduleFit();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    ScheduleFit();
}

/// A log or a name/value list fills the view's width and wraps its texts; a table scrolls sideways.
bool GridView::IsList() const
{
    return model_->columnCount() <= kListColumns;
}

void GridView::Follow()
{
    if (const auto row = Source().TakeFollowedRow())
        followedRow_ = row;
    if (isVisible())
        FitToSight();
}

void GridView::FitToSight()
{
    if (model_->columnCount() != Source().ColumnCount())
        return; // the model is about to catch up
    if (widest_.empty())
        LayOutColumns();

    const int rowsInSight = viewport()->height() / kRowHeight + 1;
    const auto followed = std::exchange(followedRow_, std::nullopt);
    const int top = std::max(0, rowAt(0));
    const int first = followed ? std::max(0, *followed - rowsInSight) : top;
    const int end = std::min(model_->rowCount(), (followed ? *followed : top) + rowsInSight);
    FitColumns(first, end);
    FitRows(first, end);
    FitHeader();

    if (followed && *followed < model_->rowCount()) {
        updateGeometries();
        const QModelIndex cell = model_->index(*followed, std::max(0, columnAt(0)));
        selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const int sideways = horizontalScrollBar()->value();
        scrollTo(cell);
        horizontalScrollBar()->setValue(sideways);
    }
}

void GridView::LayOutColumns()
{
    bool hasTitles = false;
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setStretchLastSection(false);
    for (const GridColumn& column : Source().Columns()) {
        const int given = IsList() ? 0 : column.Width;
        const int title =
            TitleSize(column.Title, font(), given > 0 ? std::max(given, kNarrowestTitle) : kTitleWrapWidth)
                .width();
        setColumnWidth(static_cast<int>(widest_.size()), std::max(given, title));
        widest_.push_back(std::max(given, title));
        hasTitles |= !column.Title.isEmpty();
    }
    if (IsList() && !widest_.empty())
        setColumnWidth(model_->columnCount() - 1, kNarrowestValue);
    horizontalHeader()->setStretchLastSection(IsList());
    horizontalHeader()->setVisible(hasTitles);
}

void GridView::FitHeader()
{
    int height = kRowHeight;
    for (int column = std::max(0, columnAt(0)); column < std::ssize(widest_); ++column) {
        if (columnViewportPosition(column) > viewport()->width())
            break;
        height = std::max(height,
                          TitleSize(Source().Columns()[column].Title, font(), columnWidth(column)).height());
    }
    if (height > horizontalHeader()->minimumHeight()) {
        horizontalHeader()->setFixedHeight(height);
        updateGeometries();
    }
}

void GridView::FitColumns(int firstRow, int endRow)
{
    const int columns = model_->columnCount() - (IsList() ? 1 : 0);
    for (int column = std::max(0, columnAt(0)); column < columns; ++column) {
        if (columnViewportPosition(column) > viewport()->width())
            break;
        // In a list, half of what is left stays for the last column.
        const int left = width() - horizontalHeader()->sectionPosition(column);
        const int limit = IsList() ? std::max(left / 2, kNarrowestText) : kWidestColumn;
        if (IsList() && widest_[column] > limit) { // the view has become narrower
            widest_[column] = limit;
            setColumnWidth(column, limit);
        }
        int width = widest_[column];
        for (int row = firstRow; row < endRow; ++row)
            width = std::max(width, delegate_->Measure(row, column, font(), limit - 1).width() + 1);
        width = std::min(width, limit);
        if (width > widest_[column]) {
            widest_[column] = width;
            setColumnWidth(column, std::max(width, columnWidth(column)));
        }
    }
}

void GridView::FitRows(int firstRow, int endRow)
{
    const int firstColumn = std::max(0, columnAt(0));
    const int rightmost = columnAt(viewport()->width() - 1);
    const int endColumn = rightmost < 0 ? model_->columnCount() : rightmost + 1;
    for (int row = firstRow; row < endRow; ++row) {
        int height = kRowHeight;
        for (int column = firstColumn; column < endColumn; ++column)
            height = std::max(height,
                              delegate_->Measure(row, column, font(), columnWidth(column) - 1).height() + 1);
        if (height != rowHeight(row))
            setRowHeight(row, height);
    }
}

} // namespace tamiq
