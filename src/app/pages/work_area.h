#pragma once

#include "app/pages/diagnostics_page.h"
#include "app/pages/exchange_log_page.h"
#include "app/widgets/pager.h"
#include "app/window_state.h"

#include <QProgressBar>
#include <QTextBrowser>

namespace tamiq {

/// The pager that shows what runs have read, and their logs.
class WorkArea : public Pager<WorkPage> {
public:
    explicit WorkArea(WindowState& state);

    void ShowRayTabs(RaySet rays);
    /// The full common block is for service mode.
    void ShowFullCommonBlock(bool shown) { asFullCB->setVisible(shown); }
    /// Makes the progress page repeat the last stage of this log.
    void ShowStagesOf(const Grid& log);

    QWidget* const aopReport = new QWidget;
    ExchangeLogPage* const aopCOMPortLog;
    QProgressBar* const apbAnyProgress = Named("apbAnyProgress", new QProgressBar);
    QTextBrowser* const RichEdit1 = Named("RichEdit1", new QTextBrowser);

private:
    GridView* AddTable(const QString& name, const QString& caption, const QString& gridName, Grid& grid);
    void AddArchivePages(RunGrids& grids);
    void AddDiagnosticsPages(RunGrids& grids);
    QWidget* MakeDeviceDataPage(RunGrids& grids);
    QWidget* MakeProgressPage();

    GridView* const asFullCB;
    QLabel* const lblRTFAnyProgress = MakeLabel({}, "lblRTFAnyProgress");
    std::vector<DiagnosticsPage*> diagnostics_;
    QMetaObject::Connection stages_;
};

} // namespace tamiq
