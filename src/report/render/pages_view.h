#pragma once

#include "report/render/page.h"
#include "report/render/typefaces.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>

namespace tamiq {

/// Shows pages one below another, and paints only those in sight. Ctrl with the wheel zooms.
class PagesView : public QAbstractScrollArea {
public:
    explicit PagesView(QWidget* parent = nullptr);

    void SetDocument(const Document& document);
    const std::vector<Page>& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// The page in the middle of the view, from 0.
    int CurrentPage() const;

    /// 1 is the size of the paper.
    double Zoom() const;
    void ZoomBy(int steps);
    void FitWidth();

    /// Called when the current page or the zoom may have changed.
    std::function<void()> OnMoved = [] {};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double PixelsPerUnit() const;
    double Pitch() const;
    void UpdateScrollBars();

    Typefaces typefaces_;
    std::vector<Page> pages_;
    std::optional<double> chosenZoom_; ///< none while the pages follow the view's width
    double laidOutPitch_ = 1;
};

} // namespace tamiq
