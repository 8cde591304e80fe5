#include "report/render/pages_view.h"

#include "report/render/pagination.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tamiq {
namespace {

constexpr double kPixelsPerUnitAtPaperSize = 96.0 / 254;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4;
constexpr double kMaxFittedZoom = 1.5;
constexpr double kZoomStep = 1.2;
constexpr int kMargin = 12;
constexpr int kScrollStep = 30;
constexpr QColor kDesk(128, 132, 138);

} // namespace

PagesView::PagesView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

void PagesView::SetDocument(const Document& document)
{
    pages_ = Paginate(document, typefaces_);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
}

int PagesView::CurrentPage() const
{
    const double middle = verticalScrollBar()->value() + std::min<double>(viewport()->height(), Pitch()) / 2;
    return std::min(static_cast<int>(middle / Pitch()), PageCount() - 1);
}

double PagesView::Zoom() const
{
    const double fitted =
        (viewport()->width() - 2 * kMargin) / (kPageSize.width() * kPixelsPerUnitAtPaperSize);
    return chosenZoom_.value_or(std::clamp(fitted, kMinZoom, kMaxFittedZoom));
}

void PagesView::ZoomBy(int steps)
{
    chosenZoom_ = std::clamp(Zoom() * std::pow(kZoomStep, steps), kMinZoom, kMaxZoom);
    UpdateScrollBars();
}

void PagesView::FitWidth()
{
    chosenZoom_.reset();
    UpdateScrollBars();
}

void PagesView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kDesk);
    painter.setRenderHint(QPainter::Antialiasing);

    const double scale = PixelsPerUnit();
    const double left = std::max<double>(kMargin, (viewport()->width() - kPageSize.width() * scale) / 2) -
                        horizontalScrollBar()->value();
    const int scrolled = verticalScrollBar()->value();
    for (int index = static_cast<int>(scrolled / Pitch()); index < PageCount(); ++index) {
        const double top = kMargin + index * Pitch() - scrolled;
        if (top > viewport()->height())
            break;
        painter.setTransform(QTransform(scale, 0, 0, scale, std::round(left), std::round(top)));
        painter.fillRect(QRectF({}, kPageSize), Qt::white);
        PaintPage(painter, pages_[index], typefaces_);
    }
}

void PagesView::resizeEvent(QResizeEvent*)
{
    UpdateScrollBars();
}

void PagesView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        QAbstractScrollArea::wheelEvent(event);
    else if (const int turned = event->angleDelta().y(); turned != 0)
        ZoomBy(turned > 0 ? 1 : -1);
}

void PagesView::scrollContentsBy(int, int)
{
    viewport()->update();
    OnMoved();
}

double PagesView::PixelsPerUnit() const
{
    return Zoom() * kPixelsPerUnitAtPaperSize;
}

double PagesView::Pitch() const
{
    return kPageSize.height() * PixelsPerUnit() + kMargin;
}

void PagesView::UpdateScrollBars()
{
    const auto fit = [](QScrollBar* bar, double content, int visible) {
        bar->setRange(0, std::max(0, qRound(content) - visible));
        bar->setPageStep(visible);
    };
    const double pagesScrolled = verticalScrollBar()->value() / std::exchange(laidOutPitch_, Pitch());
    fit(horizontalScrollBar(), kPageSize.width() * PixelsPerUnit() + 2 * kMargin, viewport()->width());
    fit(verticalScrollBar(), PageCount() * Pitch() + kMargin, viewport()->height());
    verticalScrollBar()->setValue(qRound(pagesScrolled * Pitch()));
    viewport()->update();
    OnMoved();
}

} // namespace tamiq
