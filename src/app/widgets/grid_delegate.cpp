#include "app/widgets/grid_delegate.h"

#include "app/widgets/markup_painter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tamiq {
namespace {

constexpr QMargins kPadding(6, 3, 6, 3);
constexpr int kCheckBoxRoom = 18;
constexpr int kButtonPadding = 24;
constexpr int kTallestButton = 26;
constexpr QRgb kFixedColumnShade = 0xFFEEF1F5;

/// What a cell's check box, on the left, and its button, on the right, leave to its text.
QMargins TextMargins(const CellTraits& traits, const QFontMetrics& metrics)
{
    const bool hasButton = traits.Button != CellButton::None;
    return kPadding +
           QMargins(traits.Checked ? kCheckBoxRoom : 0, 0,
                    hasButton ? metrics.horizontalAdvance(traits.ButtonCaption) + kButtonPadding : 0, 0);
}

QRect ButtonRect(const QStyleOptionViewItem& option, const CellTraits& traits)
{
    const int spare = std::max(0, option.rect.height() - kTallestButton) / 2;
    QRect rect = option.rect.adjusted(1, 1 + spare, -1, -1 - spare);
    rect.setLeft(rect.right() - option.fontMetrics.horizontalAdvance(traits.ButtonCaption) - kButtonPadding);
    return rect;
}

bool LooksLikeNumber(const QString& text)
{
    return std::ranges::all_of(text,
                               [](QChar c) { return c.isDigit() || QStringView(u",-+E*").contains(c); });
}

/// A word that is too long for its cell is broken, because a figure cut short reads as another figure.
int WrapFlag(const QString& text, const QFontMetrics& metrics, int room)
{
    const bool wordsFit = metrics.horizontalAdvance(text) <= room ||
                          metrics.boundingRect(0, 0, room, 0, Qt::TextWordWrap, text).width() <= room;
    return wordsFit ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

bool HasTags(const Grid& grid, int row, int column)
{
    const QString& text = grid.Cell(row, column);
    return grid.IsMarkup(row, column) && (text.contains(u'<') || text.contains(u'\r'));
}

} // namespace

QSize GridDelegate::Measure(int row, int column, const QFont& font, int width) const
{
    const QFontMetrics metrics(font);
    const QMargins margins = TextMargins(grid_.Traits(row, column), metrics);
    const QString text = grid_.PublicText(row, column);
    const int room = std::max(1, width - margins.left() - margins.right());

    if (HasTags(grid_, row, column))
        return MeasureMarkup(text, font, room).grownBy(margins);
    if (const int advance = metrics.horizontalAdvance(text) + 1; advance <= room && !text.contains(u'\n'))
        return QSize(advance, metrics.height()).grownBy(margins);
    return metrics.boundingRect(0, 0, room, 0, WrapFlag(text, metrics, room), text).size().grownBy(margins);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const CellTraits& traits = grid_.Traits(index.row(), index.column());
    const QStyle& style = *(option.widget ? option.widget->style() : QApplication::style());

    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    if (traits.Warning)
        cell.backgroundBrush = QColor(Qt::yellow);
    else if (index.column() < grid_.FixedColumns())
        cell.backgroundBrush = QColor(kFixedColumnShade);
    style.drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(
        option.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    PaintText(*painter, option.rect.marginsRemoved(TextMargins(traits, option.fontMetrics)), index.row(),
              index.column());
    painter->restore();

    if (traits.Button != CellButton::None) {
        QStyleOptionButton button;
        button.rect = ButtonRect(option, traits);
        button.text = traits.ButtonCaption;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }
}

void GridDelegate::PaintText(QPainter& painter, const QRect& rect, int row, int column) const
{
    const QString text = grid_.PublicText(row, column);
    // Figures line up on the right; the values of a name/value list do not.
    const bool isFigure = grid_.ColumnCount() > 2 && LooksLikeNumber(text);
    const Qt::Alignment alignment = isFigure ? Qt::AlignRight : Qt::AlignLeft;
    if (HasTags(grid_, row, column))
        DrawMarkup(painter, rect, alignment, text);
    else
        painter.drawText(rect,
                         static_cast<int>(alignment | Qt::AlignVCenter) |
                             WrapFlag(text, painter.fontMetrics(), rect.width()),
                         text);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const QStringList& choices = grid_.Traits(index.row(), index.column()).Choices;
    if (choices.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);

    auto* const list = new QComboBox(parent);
    list->addItems(choices);
    // A value outside the list survives a look into the editor.
    if (const QString& current = grid_.Cell(index.row(), index.column()); !choices.contains(current))
        list->addItem(current);
    return list;
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const CellTraits& traits = grid_.Traits(index.row(), index.column());
    if (traits.Button == CellButton::None)
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    const auto* const mouse =
        event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
    const bool clicked =
        mouse && mouse->button() == Qt::LeftButton && ButtonRect(option, traits).contains(mouse->pos());
    const bool pressed =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (clicked || pressed)
        emit ButtonClicked(traits.Button);
    return clicked || pressed;
}

} // namespace tamiq
