#pragma once

#include "app/widgets/grid_view.h"
#include "run/run_grids.h"

#include <QSplitter>
#include <QTabWidget>

namespace tamiq {

/// One diagnostics archive: the transducer's table, then a tab for each ray.
class DiagnosticsPage : public QTabWidget {
public:
    /// The tables are named `gridName` followed by "PP" and "Ray1" to "Ray8".
    DiagnosticsPage(const QString& name, const QString& gridName, DiagnosticsGrids& grids);

    /// Also goes back to the transducer's tab.
    void ShowRayTabs(RaySet rays);

    /// The tab "ПП": the transducer's table, and room beside it.
    QSplitter* const TransducerTab = new QSplitter;
    GridView* const TransducerTable;
};

} // namespace tamiq
