#pragma once

#include "base/grid.h"

#include <QSplitter>

#include <array>

class QChartView;

namespace tamiq {

/// A transducer's table of diagnostics and, to its right, a chart for each of the first three counters that
/// are ticked in its row "График".
class DiagnosticsCharts : public QSplitter {
public:
    /// Takes over `table`, the widget that shows `grid`.
    DiagnosticsCharts(const Grid& grid, QWidget* table, QWidget* parent = nullptr);

    /// To be called after every click on a check box. Until the next, the charts stay as they are.
    void Rebuild();

private:
    void OpenPanel(int chartCount);

    const Grid& grid_;
    QSplitter* panel_;
    std::array<QChartView*, 3> views_{};
};

} // namespace tamiq
