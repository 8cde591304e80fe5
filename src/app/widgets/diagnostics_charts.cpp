#include "app/widgets/diagnostics_charts.h"

#include "archive/tables/layouts.h"

#include <QChartView>
#include <QCommonStyle>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QRubberBand>
#include <QStyleOption>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tamiq {
namespace {

constexpr int kHandleWidth = 4;
constexpr int kLineWidth = 2;
constexpr int kMarkerSize = 3;
constexpr int kMaxTickSteps = 6;

struct Curve {
    QString Title;
    QList<QPointF> Points;
    QMap<int, QString> Labels; ///< by x
};

/// A record's x is its row, so the first one stands at 1.
Curve CurveOf(const Grid& grid, int column)
{
    Curve curve{.Title = grid.Columns()[column].Title};
    for (int row = kDiagnosticsChartRow + 1; row < grid.RowCount(); ++row) {
        bool isInteger = false;
        const int value = grid.Cell(row, column).toInt(&isInteger);
        if (isInteger) {
            curve.Points.emplaceBack(row, value);
            curve.Labels[row] = grid.Cell(row, 0);
        }
    }
    return curve;
}

std::vector<Curve> TickedCurves(const Grid& grid, std::size_t limit)
{
    std::vector<Curve> curves;
    for (int column = kFirstCounterColumn; column < grid.ColumnCount() && curves.size() < limit; ++column) {
        if (grid.Traits(kDiagnosticsChartRow, column).Checked.value_or(false))
            curves.push_back(CurveOf(grid, column));
    }
    return curves;
}

/// One per cent above the highest point of all charts, so that they compare at a glance. Never 0: an axis
/// needs a length.
double SharedTop(const std::vector<Curve>& curves)
{
    double highest = 1;
    for (const Curve& curve : curves) {
        for (const QPointF& point : curve.Points)
            highest = std::max(highest, point.y());
    }
    return highest + std::floor(highest / 100 + 0.5);
}

/// The least of 1, 2, 5, 10, 20 and so on that covers `length` in a few steps.
double RoundStep(double length)
{
    for (double decade = 1;; decade *= 10) {
        for (const int factor : {1, 2, 5}) {
            if (length <= decade * factor * kMaxTickSteps)
                return decade * factor;
        }
    }
}

QValueAxis* WholeNumberAxis(double from, double to)
{
    auto* const axis = new QValueAxis;
    axis->setLabelFormat("%.0f");
    axis->setTruncateLabels(false);
    axis->setTickType(QValueAxis::TicksDynamic);
    QObject::connect(axis, &QValueAxis::rangeChanged, axis,
                     [axis](double min, double max) { axis->setTickInterval(RoundStep(max - min)); });
    axis->setTickInterval(RoundStep(to - from));
    axis->setRange(from, to);
    return axis;
}

QLineSeries* SeriesOf(const Curve& curve)
{
    auto* const series = new QLineSeries;
    series->setName(curve.Title);
    series->setPen(QPen(Qt::blue, kLineWidth));
    series->setPointsVisible(true);
    series->setMarkerSize(kMarkerSize);
    series->replace(curve.Points);
    QObject::connect(
        series, &QLineSeries::hovered, series, [labels = curve.Labels](QPointF at, bool entered) {
            QToolTip::showText(QCursor::pos(), entered ? labels.value(qRound(at.x())) : QString());
        });
    return series;
}

void Clear(QChart& chart)
{
    chart.removeAllSeries();
    for (QAbstractAxis* const axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
}

void Plot(QChart& chart, const Curve& curve, double top, int lastRow)
{
    QLineSeries* const series = SeriesOf(curve);
    chart.addSeries(series);
    const auto attach = [&](QValueAxis* axis, Qt::Alignment side) {
        chart.addAxis(axis, side);
        series->attachAxis(axis);
    };
    attach(WholeNumberAxis(1, std::max(lastRow, 2)), Qt::AlignBottom);
    attach(WholeNumberAxis(0, top), Qt::AlignLeft);
}

class ZoomFrameStyle : public QCommonStyle {
public:
    void drawControl(ControlElement, const QStyleOption* frame, QPainter* painter,
                     const QWidget*) const override
    {
        painter->setPen(QPen(Qt::blue, 1, Qt::DotLine));
        painter->drawRect(frame->rect.adjusted(0, 0, -1, -1));
    }
};

QChartView* NewChartView()
{
    auto* const view = new QChartView;
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::RectangleRubberBand);
    if (auto* const frame = view->findChild<QRubberBand*>()) {
        auto* const style = new ZoomFrameStyle;
        style->setParent(frame);
        frame->setStyle(style);
    }
    view->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    QChart* const chart = view->chart();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins({});
    chart->setBackgroundRoundness(0);
    chart->legend()->layout()->setContentsMargins(0, 0, 0, 0);
    return view;
}

} // namespace

DiagnosticsCharts::DiagnosticsCharts(const Grid& grid, QWidget* table, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), grid_(grid), panel_(new QSplitter(Qt::Vertical))
{
    for (QChartView*& view : views_) {
        view = NewChartView();
        panel_->addWidget(view);
    }
    addWidget(table);
    addWidget(panel_);
    for (QSplitter* const splitter : std::array<QSplitter*, 2>{this, panel_}) {
        splitter->setHandleWidth(kHandleWidth);
        splitter->setChildrenCollapsible(false);
    }
    setStretchFactor(0, 1);
    panel_->hide();
}

void DiagnosticsCharts::Rebuild()
{
    const std::vector<Curve> curves = TickedCurves(grid_, views_.size());
    const double top = SharedTop(curves);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        Clear(*views_[i]->chart());
        views_[i]->setVisible(i < curves.size());
        if (i < curves.size())
            Plot(*views_[i]->chart(), curves[i], top, grid_.RowCount() - 1);
    }

    if (curves.empty())
        panel_->hide();
    else
        OpenPanel(static_cast<int>(curves.size()));
}

void DiagnosticsCharts::OpenPanel(int chartCount)
{
    // Half of what the table has now, which is less than the page while the panel is open.
    const int panelWidth = widget(0)->width() / 2 - kHandleWidth;
    panel_->show();
    setSizes({width() - kHandleWidth - panelWidth, panelWidth});
    panel_->setSizes(QList<int>(chartCount, height() / chartCount));
}

} // namespace tamiq
