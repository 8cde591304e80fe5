#pragma once

#include "app/widgets/grid_view.h"
#include "run/run_grids.h"

#include <QTabWidget>

namespace tamiq {

/// The tab of the log that additional operations write.
inline constexpr const char* kAddActionLogCaption = "Процесс выполнения операции";

/// One diagnostics archive: the transducer's table, then a tab for each ray.
class DiagnosticsPage : public QTabWidget {
public:
    enum class Values { Decoded, Source };

    /// Decoded values can be charted. The tables are named `gridName` followed by "PP" and "Ray1" to "Ray8".
    DiagnosticsPage(const QString& name, const QString& gridName, DiagnosticsGrids& grids, Values values);

    /// Also goes back to the transducer's tab.
    void ShowRayTabs(RaySet rays);
};

} // namespace tamiq
