#include "app/pages/diagnostics_page.h"

namespace tamiq {

DiagnosticsPage::DiagnosticsPage(const QString& name, const QString& gridName, DiagnosticsGrids& grids)
    : TransducerTable(new GridView(gridName + "PP", grids.PP))
{
    setObjectName(name);
    TransducerTab->addWidget(TransducerTable);
    addTab(TransducerTab, "ПП");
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
