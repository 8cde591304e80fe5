#include "app/pages/diagnostics_page.h"

#include "app/widgets/diagnostics_charts.h"

namespace tamiq {

DiagnosticsPage::DiagnosticsPage(const QString& name, const QString& gridName, DiagnosticsGrids& grids,
                                 Values values)
{
    setObjectName(name);
    auto* const table = new GridView(gridName + "PP", grids.PP);
    table->PointToLog(kAddActionLogCaption);
    if (values == Values::Decoded) {
        auto* const charts = new DiagnosticsCharts(grids.PP, table);
        connect(table, &GridView::CellEdited, charts, &DiagnosticsCharts::Rebuild);
        addTab(charts, "ПП");
    } else {
        addTab(table, "ПП");
    }
    for (int ray = 1; ray <= kRayCount; ++ray) {
        const QString number = QString::number(ray);
        addTab(new GridView(gridName + "Ray" + number, grids.Rays[ray - 1]), "Луч " + number);
    }
}

void DiagnosticsPage::ShowRayTabs(RaySet rays)
{
    for (int ray = 1; ray <= kRayCount; ++ray)
        setTabVisible(ray, rays[ray - 1]);
    setCurrentIndex(0);
}

} // namespace tamiq
