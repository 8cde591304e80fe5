#include "app/widgets/markup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtMath>

namespace tamiq {
namespace {

constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;

void Typeset(QTextDocument& document, const QString& markup, const QFont& font, Qt::Alignment alignment,
             int width)
{
    static const QRegularExpression kEscapedTag("&lt;(/?su[bp]|br)&gt;", kAnyCase);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(markup.toHtmlEscaped().replace(kEscapedTag, "<\\1>").replace(u'\n', "<br>"));
    document.setTextWidth(width);
}

} // namespace

QString MarkupToPlainText(QString markup)
{
    static const QRegularExpression kBreak(" *(<br>|\n) *", kAnyCase);
    static const QRegularExpression kScript("</?su[bp]>", kAnyCase);
    return markup.replace(kBreak, " ").remove(kScript);
}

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
    painter.translate(rect.left(), rect.top() + std::max(0, rect.height() - qCeil(document.size().height())) / 2);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace tamiq
