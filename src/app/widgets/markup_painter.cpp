#include "app/widgets/markup_painter.h"

#include "base/markup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

namespace tamiq {
namespace {

QTextCharFormat FormatOf(Script position)
{
    QTextCharFormat format;
    if (position == Script::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (position == Script::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    return format;
}

void Typeset(QTextDocument& document, const QString& markup, const QFont& font, Qt::Alignment alignment,
             int width)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);

    QTextCursor cursor(&document);
    bool first = true;
    for (const MarkupLine& line : ParseMarkup(markup)) {
        if (!std::exchange(first, false))
            cursor.insertBlock();
        for (const MarkupSpan& span : line)
            cursor.insertText(span.Text, FormatOf(span.Position));
    }
    document.setTextWidth(width);
}

} // namespace

QSize MeasureMarkup(const QString& markup, const QFont& font, int width)
{
    QTextDocument document;
    Typeset(document, markup, font, Qt::AlignLeft, width);
    return {qCeil(document.idealWidth()), qCeil(document.size().height())};
}

void DrawMarkup(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& markup)
{
    QTextDocument document;
    Typeset(document, markup, painter.font(), alignment, rect.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, painter.pen().color());

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const int indent = std::max(0, rect.height() - qCeil(document.size().height())) / 2;
    painter.translate(rect.left(), rect.top() + indent);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace tamiq
