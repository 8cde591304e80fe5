#include "report/render/page.h"

#include "report/render/typefaces.h"

#include <QPainter>

#include <span>
#include <utility>

namespace tamiq {
namespace {

constexpr QColor kShade(232, 232, 232);
constexpr QColor kRuleColor(90, 90, 90);
constexpr double kRuleWidth = 1.5;
constexpr QRectF kFooterBox(kPageBody.left(), kPageBody.bottom() + 10, kPageBody.width(), 40);

// As shares of the height of a capital letter
constexpr double kSubscriptDrop = 0.22;
constexpr double kSuperscriptRise = 0.4;

double Indent(Align alignment, double slack)
{
    switch (alignment) {
    case Align::Center: return slack / 2;
    case Align::Right: return slack;
    default: return 0;
    }
}

double BaselineShift(Script script)
{
    switch (script) {
    case Script::Subscript: return kSubscriptDrop;
    case Script::Superscript: return -kSuperscriptRise;
    default: return 0;
    }
}

class TextPainter {
public:
    TextPainter(QPainter& painter, const Typefaces& typefaces) : painter_(painter), typefaces_(typefaces) {}

    void Paint(const PageText& text)
    {
        if (!text.Markup) {
            const MarkupSpan whole[] = {{text.Text}};
            PaintLine(text, whole, text.Box.center().y());
            return;
        }
        const std::vector<MarkupLine> lines = ParseMarkup(text.Text);
        const double height = typefaces_.Of(text.Style).LineHeight;
        double middle = text.Box.center().y() - height * static_cast<double>(lines.size() - 1) / 2;
        for (const MarkupLine& line : lines) {
            PaintLine(text, line, middle);
            middle += height;
        }
    }

private:
    double Width(TextStyle style, const MarkupSpan& span) const
    {
        return typefaces_.Of(style, span.Position).Metrics.horizontalAdvance(span.Text);
    }

    void PaintLine(const PageText& text, std::span<const MarkupSpan> spans, double middle)
    {
        double width = 0;
        for (const MarkupSpan& span : spans)
            width += Width(text.Style, span);

        const double slack = text.Box.width() - width;
        if (slack >= 0) {
            PaintSpans(text.Style, spans, {text.Box.left() + Indent(text.Alignment, slack), middle});
            return;
        }
        const QTransform before = painter_.transform();
        const double shrink = text.Box.width() / width;
        painter_.translate(text.Box.left(), middle);
        painter_.scale(shrink, shrink);
        PaintSpans(text.Style, spans, {});
        painter_.setTransform(before);
    }

    void PaintSpans(TextStyle style, std::span<const MarkupSpan> spans, QPointF start)
    {
        const double capital = typefaces_.Of(style).Metrics.capHeight();
        for (const MarkupSpan& span : spans) {
            Select(typefaces_.Of(style, span.Position));
            painter_.drawText(start + QPointF(0, capital * (0.5 + BaselineShift(span.Position))), span.Text);
            if (&span != &spans.back())
                start.rx() += Width(style, span);
        }
    }

    void Select(const Typeface& typeface)
    {
        if (std::exchange(selected_, &typeface) != &typeface)
            painter_.setFont(typeface.Font);
    }

    QPainter& painter_;
    const Typefaces& typefaces_;
    const Typeface* selected_ = nullptr;
};

} // namespace

void PaintPage(QPainter& painter, const Page& page, const Typefaces& typefaces)
{
    painter.save();
    TextPainter texts(painter, typefaces);
    const QTransform sheet = painter.transform();
    painter.translate(kPageBody.topLeft());
    painter.scale(page.Scale, page.Scale);

    for (const QRectF& shade : page.Shades)
        painter.fillRect(shade, kShade);
    painter.setPen(QPen(kRuleColor, kRuleWidth));
    painter.drawLines(page.Rules);
    painter.setPen(Qt::black);
    for (const PageText& text : page.Texts)
        texts.Paint(text);

    painter.setTransform(sheet);
    texts.Paint({kFooterBox, page.Footer, TextStyle::Small, Align::Right});
    painter.restore();
}

} // namespace tamiq
